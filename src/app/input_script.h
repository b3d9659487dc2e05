#pragma once
// Input scripts: one command a line, `#` comments.
//   at FRAME joystick X Y
//   at FRAME touch ID down|move|up PX PY
//   at FRAME press PATH
//   at FRAME pointer PATH down|up
//   at FRAME call PATH TYPE ACTION      a registered action
//   at FRAME set PATH TYPE FIELD VALUE  a registered field, VALUE as in a scene file
//   at FRAME active PATH true|false     switch an object (inactive ones are found)
//   scene NAME                          frames below count from NAME's arrival
// A word with spaces is written in double quotes. The scene is loaded at
// frame 0; the commands of frame N run at the start of frame N, before its
// input is read and before the first-frame set-up (`start`) of what begins
// in it, so `at 1 set ...` is seen by every component's `start`.
// After `scene NAME`, up to the next `scene` line, `at N` is N frames after
// the frame NAME became active (its `scene` event): the same frames as an
// absolute script run with `--scene NAME`. The script waits at the line,
// once everything above it has run, until NAME is the scene that last
// became active since the segment above began, so segments chain whatever
// a load took. Each segment starts as such a run does: the joystick let
// go, and whatever the segment above still had for a scene that has been
// left for NAME dropped.

#include <string>
#include <string_view>
#include <vector>
#include "platform/input/touch.h"

#include "platform/core/run.h"
#include "platform/core/system.h"

namespace qv {

struct InputCommand {
  enum class Kind { Joystick, Touch, Press, Pointer, Call, Set, Active, Scene };
  long long frame = 0;
  int line = 0;
  Kind kind = Kind::Call;
  float x = 0, y = 0;
  int touchId = 0;
  TouchAction phase = TouchAction::Down;
  bool down = false;
  bool active = false;
  std::string path;  // the scene's name for a `scene` line
  std::string type;
  std::string action;  // the action of a call, the field of a set
  std::string value;
};

// The commands in the order they run: `scene` lines in their place, the
// commands between them by frame, then by line. False with one message per
// bad line in `errors`.
bool parseInputScript(std::string_view text, const std::string& file,
                      std::vector<InputCommand>& out, std::vector<std::string>& errors);

// What the scripted commands drive on the input side: the input module's
// scripted source implements it.
class ScriptedInputSink {
 public:
  virtual ~ScriptedInputSink() = default;
  // The on-screen joystick's axes, each in [-1, 1], held until the next command.
  virtual void joystick(float x, float y) = 0;
  // A finger in screen pixels (origin lower left).
  virtual void touch(int id, TouchAction phase, float x, float y) = 0;
  // A button's click on the object at `path`; false when there is no button there.
  virtual bool press(std::string_view path) = 0;
  // Pointer down or up on the UI element at `path`; false when there is none.
  virtual bool pointer(std::string_view path, bool down) = 0;
};

// The scripted input source of the run.
ScriptedInputSink& installScriptedInput(Run& run);

// Plays a script into the run at the start of each frame, before input is
// read, so the commands of frame N act in frame N.
class InputScriptPlayer : public System {
 public:
  InputScriptPlayer(std::vector<InputCommand> commands, ScriptedInputSink& sink);

  void beginFrame(Run& run) override;
  void sceneActivated(Run& run, Scene& scene) override;
  // Runs one command now; false (with a log line) when it found no target.
  bool execute(Run& run, const InputCommand& command);

  // The `scene` line the script is held at, or null when it is not waiting.
  const InputCommand* waitingFor() const;

 private:
  struct Arrival {
    std::string scene;
    long long frame = 0;
  };
  // Anchors the `scene` line at `next_` on the latest arrival of its scene
  // since the previous anchor; false while it has not come.
  bool anchor();
  // The scene of the next segment has arrived: this one is over.
  bool overtaken() const;

  std::vector<InputCommand> commands_;
  std::size_t next_ = 0;
  ScriptedInputSink& sink_;
  // Scenes in the order they became active; a handful in a whole road.
  std::vector<Arrival> arrivals_;
  std::size_t unclaimed_ = 0;  // the first arrival no `scene` line has taken
  long long origin_ = 0;       // the frame `at` counts from
  std::size_t end_ = 0;        // the `scene` line that ends this segment
};

// `call PATH TYPE ACTION` on the run: the action registered under ACTION on
// the first TYPE component of the active object at PATH.
bool callAction(Run& run, std::string_view path, std::string_view type, std::string_view action,
                std::string& error);

// `set PATH TYPE FIELD VALUE` on the first TYPE component of the object at
// PATH, active or not; `enabled` switches the component.
bool setField(Run& run, std::string_view path, std::string_view type, std::string_view field,
              std::string_view value, std::string& error);

}  // namespace qv
