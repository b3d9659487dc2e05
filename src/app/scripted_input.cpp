#include "app/input_script.h"
#include "platform/input/input_system.h"

namespace qv {

namespace {

// The runner's commands fed to the input system as if from a device; press
// and pointer reach the UI through the same queue, in the frame they name.
// The input system is looked up at each command: the script player runs
// before it in the frame, so it is installed after this sink.
class InputSystemSink final : public ScriptedInputSink {
 public:
  explicit InputSystemSink(Run& run) : run_(run) {}

  void joystick(float x, float y) override {
    if (InputSystem* input = run_.system<InputSystem>())
      input->scriptJoystick(x, y);
  }
  void touch(int id, TouchAction action, float x, float y) override {
    if (InputSystem* input = run_.system<InputSystem>())
      input->scriptTouch(id, action, x, y);
  }
  bool press(std::string_view path) override {
    InputSystem* input = run_.system<InputSystem>();
    if (input)
      input->scriptPress(std::string(path));
    return input != nullptr;
  }
  bool pointer(std::string_view path, bool down) override {
    InputSystem* input = run_.system<InputSystem>();
    if (input)
      input->scriptPointer(std::string(path), down);
    return input != nullptr;
  }

 private:
  Run& run_;
};

class ScriptedInputHolder final : public System {
 public:
  explicit ScriptedInputHolder(Run& run) : sink(run) {}
  InputSystemSink sink;
};

}  // namespace

ScriptedInputSink& installScriptedInput(Run& run) {
  return run.addSystem(std::make_unique<ScriptedInputHolder>(run)).sink;
}

}  // namespace qv
