#pragma once
// A run with input and UI installed, one screen-overlay canvas laid out for
// the screen it runs on, and a component whose actions and pointer calls
// write into a journal.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/run.h"
#include "platform/input/input_system.h"
#include "platform/ui/canvas.h"
#include "platform/ui/pointer_event.h"
#include "platform/ui/rect.h"
#include "platform/ui/register_types.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_system.h"

namespace qv::test {

class Journal : public Component {
  QV_TYPE(Journal)
 public:
  std::vector<std::string>* lines = nullptr;
  std::string label;

  void a() { note("a"); }
  void b() { note("b"); }
  void onPointerDown(const PointerEvent&) override { note("down"); }
  void onPointerUp(const PointerEvent&) override { note("up"); }

 private:
  void note(const char* what) {
    if (lines)
      lines->push_back(label + "." + what);
  }
};

inline const Registry& uiTestRegistry() {
  static const Registry registry = [] {
    Registry r;
    registerUiTypes(r);
    r.add<Journal>();
    return r;
  }();
  return registry;
}

class UiTest : public ::testing::Test {
 protected:
  qv::Run run{uiTestRegistry(), RunOptions{.echoLog = false}};
  UiSystem& ui = installUi(run);
  InputSystem& input = *run.system<InputSystem>();
  std::vector<std::string> lines;
  Canvas& canvas = makeCanvas();

  Canvas& makeCanvas() {
    input.setScreenSize(800, 600);
    return addCanvas("画布", 0);
  }
  // Laid out for the screen it first meets, so it starts unscaled.
  Canvas& addCanvas(const std::string& name, int sortOrder) {
    GameObject& o = run.createObject(name);
    // Built inactive: a canvas takes its scale when it goes live.
    o.setActive(false);
    auto& c = o.addComponent<Canvas>();
    c.sortOrder = sortOrder;
    c.referenceWidth = c.referenceHeight = 0;
    o.setActive(true);
    return c;
  }
  void frame() { run.frame(1.0f / 60); }

  // An element with its lower-left corner at `min`, under `parent` (the canvas by default).
  GameObject& element(const std::string& name, Vec2 min, Vec2 size, Transform* parent = nullptr) {
    GameObject& o = run.createObject(name, parent ? parent : &canvas.transform());
    auto& r = o.addComponent<Rect>();
    r.pivot = {0, 0};
    r.size = size;
    o.transform().setPosition({min.x, min.y, 0});
    return o;
  }
  Journal& journal(GameObject& o, std::string label) {
    auto& j = o.addComponent<Journal>();
    j.lines = &lines;
    j.label = std::move(label);
    return j;
  }
  void tap(int id, Vec2 at) {
    input.fingerDown(id, at);
    frame();
    input.fingerUp(id, at);
    frame();
  }
};

}  // namespace qv::test
