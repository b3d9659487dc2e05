#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/system.h"
#include "platform/input/touch.h"

namespace qv {

class Run;

// What a menu does with a direction or a confirm from the keys, the d-pad or
// the left stick.
enum class MenuCommand : unsigned char { None, Up, Down, Left, Right, Confirm };

// A scripted press or pointer command, carried out by the UI at the start of
// the frame it is given for.
struct PointerCommand {
  // PressBound: a key or controller button's action; the first of `paths`
  // that is active is pressed, and none being there is no fault. The button
  // also sees a pointer going down, and going up at its ReleaseBound.
  enum Kind { Press, Down, Up, PressBound, ReleaseBound };
  Kind kind = Press;
  std::string path;
  std::vector<std::string> paths;
  // PressBound: what the same key does instead while a menu is open.
  MenuCommand menu = MenuCommand::None;
};

// The player's layout of the touch controls, from the settings page. A
// negative dead zone keeps each joystick's own.
struct TouchLayout {
  bool leftHanded = false;  // the stick on the right half, look on the left
  float stickDeadZone = -1;
  float stickSize = 1;      // factor on the stick's reach and drawing
  float stickOpacity = 1;   // factor on the stick's drawn alpha
  bool stickFixed = false;  // centred where it is drawn, not under the finger
};

// The touch list and the screen, rebuilt at the start of every frame from
// what the sources (SDL, the input script) fed in since the previous one.
// A finger that ends is listed once with phase Ended (or Cancelled) and is
// gone the frame after; the fingers behind it then move up one index.
// Fingers listed at once; a landing past them is ignored (and reported once).
inline constexpr std::size_t kMaxTouches = 32;

class InputSystem : public System {
 public:
  // Fingers from kMouseFinger up are the devices' stand-ins, not a hand on
  // the screen: the mouse, a pointer like a finger, then the look fingers
  // of the sticks and of the captured mouse, which point at nothing.
  static constexpr int kMouseFinger = kMouseFingerId;
  static constexpr int kFirstLookFinger = kStickLookFingerId;

  explicit InputSystem(int screenWidth = 1920, int screenHeight = 1080);

  const std::vector<Touch>& touches() const { return touches_; }
  int touchCount() const { return static_cast<int>(touches_.size()); }
  const Touch& touch(int index) const { return touches_[static_cast<std::size_t>(index)]; }

  int screenWidth() const { return screenWidth_; }
  int screenHeight() const { return screenHeight_; }
  Vec2 screenSize() const { return {float(screenWidth_), float(screenHeight_)}; }
  void setScreenSize(int width, int height);

  const TouchLayout& layout() const { return layout_; }
  // Counts the changes, so the controls can follow at once.
  std::uint32_t layoutGeneration() const { return layoutGeneration_; }
  void setLayout(const TouchLayout& layout);
  // The half of the screen that looks: the right one (from half the width
  // on), or the left one below it for a left-handed player.
  bool inLookHalf(Vec2 position) const;
  // Where a made-up look finger (mouse, right stick) lands.
  Vec2 lookLanding() const;

  // A settings page waiting for the next key or controller button to bind:
  // the sources hand over its name instead of acting on it.
  enum class Capture { None, Key, Button };
  void awaitBinding(Capture what) {
    capture_ = what;
    captured_.clear();
  }
  Capture awaitedBinding() const { return capture_; }
  void bindingPressed(std::string name) {
    captured_ = std::move(name);
    capture_ = Capture::None;
  }
  // The name pressed since awaitBinding, once; empty until then.
  std::string takeBindingPressed() { return std::exchange(captured_, {}); }
  // The player's binding table changed: the window's source reads it again.
  void noteBindingsChanged() { bindingsChanged_ = true; }
  bool takeBindingsChanged() { return std::exchange(bindingsChanged_, false); }

  // The on-screen joystick's input when no finger holds it: the script's
  // value while it is not zero, else the keys' and game controller's.
  Vec2 stick() const;
  void setDeviceStick(Vec2 value) { deviceStick_ = value; }

  // The HUD's touch-only controls show until a key, the mouse or a
  // controller is used, and again from the next finger that lands.
  bool touchControlsShown() const { return touchControlsShown_; }
  void deviceUsed() { touchControlsShown_ = false; }
  // A menu that opens shows its focus while the keys or a controller were
  // the last to be used, not a finger or the mouse's button.
  bool navigatingByKeys() const { return navigatingByKeys_; }
  void keysUsed() { navigatingByKeys_ = true; }

  // Raw finger events from a source; they take effect at the next frame.
  void fingerDown(int id, Vec2 position);
  void fingerMove(int id, Vec2 position);
  void fingerUp(int id, Vec2 position);
  void fingerCancel(int id);

  // The input script's commands, called before the frame they are for.
  void scriptJoystick(float x, float y) { scriptStick_ = {x, y}; }
  void scriptTouch(int id, TouchAction action, float x, float y);
  void scriptPress(std::string path);
  void scriptPointer(std::string path, bool down);
  // A bound key or button's press of the first active of `paths`, or its
  // `menu` command while a menu is open.
  void pressBound(const std::vector<std::string>& paths, MenuCommand menu = MenuCommand::None);
  // The same key or button let go: the button it pressed sees the pointer go up.
  void releaseBound(const std::vector<std::string>& paths);
  // This frame's scripted press and pointer commands, in the order given.
  const std::vector<PointerCommand>& pointerCommands() const { return commands_; }

  void beginFrame(Run&) override;

 private:
  struct Event {
    enum Kind { Down, Move, Up, Cancel };
    Kind kind;
    int id;
    Vec2 position;
  };
  struct Record {
    Touch touch;
    Vec2 previous;  // position as listed last frame
  };

  void push(Event::Kind kind, int id, Vec2 position);
  // False when the event has to wait for the next frame.
  bool apply(const Event& e);
  Record* live(int id);
  bool endedThisFrame(int id) const;
  bool isDeferred(int id) const;

  int screenWidth_;
  int screenHeight_;
  TouchLayout layout_;
  Capture capture_ = Capture::None;
  std::string captured_;
  bool bindingsChanged_ = false;
  std::uint32_t layoutGeneration_ = 0;
  Vec2 scriptStick_;
  Vec2 deviceStick_;
  std::vector<Event> events_;
  std::vector<Event> deferred_;
  std::vector<int> deferredIds_;
  std::vector<Record> records_;
  std::vector<Touch> touches_;
  int droppedTouches_ = 0;
  bool reportedDrop_ = false;
  std::vector<PointerCommand> pendingCommands_;
  std::vector<PointerCommand> commands_;
  bool touchControlsShown_ = true;
  bool navigatingByKeys_ = false;
};

// The run's input system, added if it has none yet.
InputSystem& installInput(Run& run, int screenWidth = 1920, int screenHeight = 1080);

}  // namespace qv
