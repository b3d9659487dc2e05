/*
 * Checks which object a touch reaches when elements overlap, and when a touch counts as a click.
 * Journals on the elements record down and up, so the order of lines shows the routing. The later
 * tests add a button with a label over it, and drive it by finger and by scripted commands.
 */
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "ui_fixture.h"

namespace qv::test {
namespace {

class PointerRoutingTest : public UiTest {
 protected:
  void SetUp() override {
    GameObject& back = element("back", {0, 0}, {400, 400});
    back.addComponent<UiImage>();
    journal(back, "back");
    // Lies wholly inside "back" and is created after it, so it is on top where both cover the
    // finger.
    GameObject& front = element("front", {100, 100}, {100, 100});
    front.addComponent<UiImage>();
    journal(front, "front");
  }
};

TEST_F(PointerRoutingTest, TheTopmostElementUnderTheFingerGetsDownAndUp) {
  tap(0, {150, 150});
  tap(0, {50, 50});
  tap(0, {600, 500});  // on no element
  EXPECT_EQ(lines, (std::vector<std::string>{"front.down", "front.up", "back.down", "back.up"}));
}

TEST_F(PointerRoutingTest, AHigherCanvasCoversLowerOnesOnlyWhereItsElementsAreActive) {
  Canvas& top = addCanvas("top", 1);
  GameObject& panel = element("panel", {0, 0}, {800, 600}, &top.transform());
  // The panel fills the screen above everything, but must let touches through because it is not a
  // raycast target.
  panel.addComponent<UiImage>().raycastTarget = false;
  GameObject& cover = element("cover", {0, 0}, {800, 600}, &panel.transform());
  cover.addComponent<UiImage>();
  journal(cover, "cover");
  cover.setActive(false);
  tap(0, {150, 150});
  cover.setActive(true);
  tap(0, {150, 150});
  EXPECT_EQ(lines, (std::vector<std::string>{"front.down", "front.up", "cover.down", "cover.up"}));
}

class ButtonClickTest : public UiTest {
 protected:
  Button* button = nullptr;
  void SetUp() override {
    GameObject& b = element("按钮", {300, 300}, {100, 50});
    b.addComponent<UiImage>();
    button = &b.addComponent<Button>();
    GameObject& label = element("label", {300, 300}, {100, 50}, &b.transform());
    // The label covers the whole button and takes raycasts, so a finger cannot reach the button
    // directly.
    label.addComponent<Text>().raycastTarget = true;
    button->addBinding(journal(run.createObject("target"), "t").gameObject(), "Journal", "a");
  }
};

// The label is hit first; the touch goes to the button behind it.
TEST_F(ButtonClickTest, AClickNeedsTheFingerLiftedOverTheButtonItPressed) {
  tap(0, {310, 310});
  EXPECT_EQ(lines, (std::vector<std::string>{"t.a"}));

  lines.clear();
  input.fingerDown(1, {310, 310});
  frame();
  // Finger 1 lifts away from the button, and finger 2 is cancelled while still over it; neither
  // may click.
  input.fingerMove(1, {700, 100});
  frame();
  input.fingerUp(1, {700, 100});
  frame();
  input.fingerDown(2, {310, 310});
  frame();
  input.fingerCancel(2);
  frame();
  EXPECT_TRUE(lines.empty());
}

TEST_F(ButtonClickTest, ScriptedPressAndPointerCommandsReachTheObjectAtThePath) {
  journal(button->gameObject(), "btn");
  input.scriptPress("画布/按钮");
  input.scriptPointer("画布/按钮", true);
  input.scriptPointer("画布/按钮", false);
  frame();
  // Pressing calls the binding without pointer events, and the pointer commands send events
  // without a second click.
  EXPECT_EQ(lines, (std::vector<std::string>{"t.a", "btn.down", "btn.up"}));

  // The first path names no object; the second names one that has no button. Both end up in the
  // log.
  input.scriptPress("画布/没有");
  input.scriptPress("target");
  frame();
  EXPECT_TRUE(run.log().contains("画布/没有"));
  EXPECT_TRUE(run.log().contains("target has no Button"));
}

}  // namespace
}  // namespace qv::test
