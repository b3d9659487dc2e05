#pragma once
// The layout report (`--layout FILE|-`): at the watched frames, one JSON line
// per drawn UI element, with its kind, its rectangle in drawable pixels (from
// the top-left corner) and, for texts and labelled controls, the lines as
// they wrap on this screen, in this language and at this text size.

#include <cstdio>
#include <string>
#include <vector>

#include "app/runner_options.h"
#include "platform/core/system.h"
#include "platform/render/font_face.h"
#include "platform/ui/rect.h"

namespace qv {

class Run;
class GameObject;

enum class LayoutKind { Text, Button, Slider, Image, Marker, Joystick };

const char* layoutKindName(LayoutKind kind);

struct LayoutElement {
  const GameObject* object = nullptr;
  std::string path;
  LayoutKind kind = LayoutKind::Image;
  // Screen pixels, origin at the lower left like the UI's own.
  ScreenRect rect;
  std::vector<std::string> lines;
  // Texts: whether the text stays inside its box, whether a word was cut,
  // where its lines' ink lies, and whether it is drawn over a shadow.
  bool fits = true;
  bool brokeWord = false;
  ScreenRect ink;
  bool shadow = false;
  // Images: the alpha they are drawn with.
  float opacity = 0;
  // Takes a finger: a button, an interactable slider, a marker, a joystick.
  bool interactive = false;
};

// Every element the UI draws this frame, in drawing order.
void collectLayout(Run& run, const FontFace& face, std::vector<LayoutElement>& out);

// One `layout` event line for `element`, on a screen `screenHeight` tall.
std::string layoutLine(long long frame, const LayoutElement& element, float screenHeight);

class LayoutReport : public System {
 public:
  LayoutReport(std::FILE* out, bool closeOut, WatchSchedule schedule)
      : out_(out), closeOut_(closeOut), schedule_(std::move(schedule)) {}
  ~LayoutReport() override;
  // False with `error` when no font can be read to measure the texts with.
  bool openFont(const std::string& file, std::string& error) { return face_.open(file, error); }

  void endFrame(Run& run) override;
  // The end of the run, unless this frame's report was already written.
  void finish(Run& run);

 private:
  void write(Run& run);

  std::FILE* out_;
  bool closeOut_;
  WatchSchedule schedule_;
  FontFace face_;
  std::vector<LayoutElement> elements_;
  long long lastWritten_ = -1;
};

}  // namespace qv
