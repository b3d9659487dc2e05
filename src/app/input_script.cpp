/*
 * Turns the text of an input script into commands and plays them into a running game. Parsing
 * splits each line into words, checks them into an InputCommand and sorts the commands by frame
 * between two scene lines. At the start of each frame the player runs what is due, sending
 * joystick, touch, press and pointer commands to the sink and applying the others to objects
 * directly. Recorded scene arrivals connect the two halves: a scene line claims one, and the frame
 * of that arrival becomes the zero point for the commands below it. Bad lines are gathered as
 * messages while parsing, whereas a command without a target is logged during play and the script
 * goes on.
 */
#include "app/input_script.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/scene/field_values.h"
#include "platform/scene/scene_manager.h"

namespace qv {

namespace {

// Quotes and # have a meaning only where a word starts: a#b is one word, while a # after a space
// ends the line. Carriage returns count as blanks, so files with Windows line ends parse the same.
bool splitWords(std::string_view line, std::vector<std::string>& words, std::string& error) {
  words.clear();
  std::size_t i = 0;
  while (i < line.size()) {
    if (line[i] == ' ' || line[i] == '\t' || line[i] == '\r') {
      ++i;
      continue;
    }
    if (line[i] == '#')
      break;
    std::string w;
    if (line[i] == '"') {
      std::size_t close = line.find('"', i + 1);
      if (close == std::string_view::npos) {
        error = "a quote is not closed";
        return false;
      }
      // The closing quote ends the word even without a blank after it, and "" gives an empty word
      // rather than none.
      w = std::string(line.substr(i + 1, close - i - 1));
      i = close + 1;
    } else {
      std::size_t end = line.find_first_of(" \t\r", i);
      if (end == std::string_view::npos)
        end = line.size();
      w = std::string(line.substr(i, end - i));
      i = end;
    }
    words.push_back(std::move(w));
  }
  return true;
}

// The whole word must be used up, so "1.5x" fails, and infinities and NaN, which strtof accepts,
// are refused. Note that out is written even on failure.
bool toFloat(const std::string& s, float& out) {
  char* end = nullptr;
  out = std::strtof(s.c_str(), &end);
  return !s.empty() && end == s.c_str() + s.size() && std::isfinite(out);
}

// About 580 years at 60 frames a second.
constexpr long long kMaxScriptFrame = 1LL << 40;

// Accepts a number only if it fills the whole word and fits T; from_chars takes neither a leading
// blank nor a plus sign.
template <class T>
bool toInt(const std::string& s, T& out) {
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && end == s.data() + s.size();
}

// Empty on success, else what is wrong with the line.
std::string parseCommand(const std::vector<std::string>& w, InputCommand& c) {
  // Scene lines carry no frame, so they are handled before the "at" form is required.
  if (!w.empty() && w[0] == "scene") {
    c.kind = InputCommand::Kind::Scene;
    if (w.size() != 2 || w[1].empty())
      return "expected: scene NAME";
    c.path = w[1];
    return {};
  }
  if (w.size() < 3 || w[0] != "at" || !toInt(w[1], c.frame) || c.frame < 0)
    return "expected: at FRAME COMMAND ...";
  // Counted from a scene's arrival, a larger frame would overflow; no run is this long.
  if (c.frame > kMaxScriptFrame)
    return "frame " + w[1] + " is out of range (at most " + std::to_string(kMaxScriptFrame) + ")";
  const std::string& verb = w[2];
  // Words after the verb. The first one is w[3], so each branch must check n before it reads
  // further.
  std::size_t n = w.size() - 3;
  if (verb == "joystick") {
    c.kind = InputCommand::Kind::Joystick;
    if (n != 2 || !toFloat(w[3], c.x) || !toFloat(w[4], c.y))
      return "expected: joystick X Y";
    // The sink expects axes in [-1, 1]; a scripted 1.5 becomes 1. Touch positions are pixels and
    // stay as written.
    c.x = std::clamp(c.x, -1.0f, 1.0f);
    c.y = std::clamp(c.y, -1.0f, 1.0f);
  } else if (verb == "touch") {
    c.kind = InputCommand::Kind::Touch;
    if (n != 4 || !toInt(w[3], c.touchId) || !toFloat(w[5], c.x) || !toFloat(w[6], c.y))
      return "expected: touch ID down|move|up PX PY";
    if (w[4] == "down")
      c.phase = TouchAction::Down;
    else if (w[4] == "move")
      c.phase = TouchAction::Move;
    else if (w[4] == "up")
      c.phase = TouchAction::Up;
    else
      return "a touch is down, move or up";
  } else if (verb == "press") {
    c.kind = InputCommand::Kind::Press;
    if (n != 1)
      return "expected: press PATH";
    c.path = w[3];
  } else if (verb == "pointer") {
    c.kind = InputCommand::Kind::Pointer;
    if (n != 2 || (w[4] != "down" && w[4] != "up"))
      return "expected: pointer PATH down|up";
    c.path = w[3];
    c.down = w[4] == "down";
  } else if (verb == "call") {
    c.kind = InputCommand::Kind::Call;
    if (n != 3)
      return "expected: call PATH TYPE ACTION";
    c.path = w[3];
    c.type = w[4];
    c.action = w[5];
  } else if (verb == "set") {
    c.kind = InputCommand::Kind::Set;
    if (n != 4)
      return "expected: set PATH TYPE FIELD VALUE";
    c.path = w[3];
    c.type = w[4];
    c.action = w[5];
    c.value = w[6];
  } else if (verb == "active") {
    c.kind = InputCommand::Kind::Active;
    if (n != 2 || (w[4] != "true" && w[4] != "false"))
      return "expected: active PATH true|false";
    c.path = w[3];
    c.active = w[4] == "true";
  } else {
    return "unknown command \"" + verb + "\"";
  }
  return {};
}

}  // namespace

bool parseInputScript(std::string_view text, const std::string& file,
                      std::vector<InputCommand>& out, std::vector<std::string>& errors) {
  std::size_t before = errors.size();
  // Old commands are dropped, but old errors stay; comparing with the earlier count makes the
  // result speak for this text alone.
  out.clear();
  std::vector<std::string> words;
  int lineNumber = 0;
  std::size_t start = 0;
  // The <= lets the text after the last newline through as a line of its own. For "a\n" the second
  // pass starts at 2, the size, and finds an empty line; start then becomes 3 and the loop ends.
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos)
      end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    ++lineNumber;
    std::string error;
    if (!splitWords(line, words, error)) {
      errors.push_back(file + ":" + std::to_string(lineNumber) + ": " + error);
      // Parsing goes on after a bad line so that one call reports every bad line.
      continue;
    }
    if (words.empty())
      continue;
    InputCommand c;
    c.line = lineNumber;
    error = parseCommand(words, c);
    if (!error.empty()) {
      errors.push_back(file + ":" + std::to_string(lineNumber) + ": " + error);
      continue;
    }
    out.push_back(std::move(c));
  }
  // Each segment in frame order; the `scene` lines stay where they stand.
  auto byFrame = [](const InputCommand& a, const InputCommand& b) { return a.frame < b.frame; };
  // Sorting stops at each scene line because frames on either side count from different origins.
  // For at 30, at 10, scene B, at 5 the result is 10, 30, scene B, 5. The stable sort keeps
  // commands of the same frame in script order, which the player relies on.
  auto from = out.begin();
  while (from != out.end()) {
    auto to = std::find_if(
        from, out.end(), [](const InputCommand& c) { return c.kind == InputCommand::Kind::Scene; });
    std::stable_sort(from, to, byFrame);
    from = to == out.end() ? to : to + 1;
  }
  return errors.size() == before;
}

// Fails at the first step that finds nothing: type, action, object, component. The error text says
// which one, and nothing has been invoked by then.
bool callAction(Run& run, std::string_view path, std::string_view typeName,
                std::string_view actionName, std::string& error) {
  const TypeInfo* type = run.registry().find(typeName);
  if (!type) {
    error = "unknown type \"" + std::string(typeName) + "\"";
    return false;
  }
  const ActionInfo* action = type->action(actionName);
  if (!action) {
    error = type->name + " has no action \"" + std::string(actionName) + "\"";
    return false;
  }
  GameObject* object = run.find(path);
  if (!object) {
    error = "no active object at \"" + std::string(path) + "\"";
    return false;
  }
  // isA also accepts types derived from the named one, and components already marked destroyed are
  // passed over.
  for (const auto& c : object->components()) {
    if (!c->isDestroyed() && c->type().isA(*type)) {
      action->invoke(*c);
      return true;
    }
  }
  error = "the object \"" + std::string(path) + "\" has no " + type->name;
  return false;
}

// Unlike callAction it also reaches inactive objects, so a script can prepare something before
// switching it on. Nothing is changed unless type, field, object and component have all been
// found.
bool setField(Run& run, std::string_view path, std::string_view typeName,
              std::string_view fieldName, std::string_view value, std::string& error) {
  const TypeInfo* type = run.registry().find(typeName);
  if (!type || type->isAsset) {
    error = "unknown component type \"" + std::string(typeName) + "\"";
    return false;
  }
  const FieldInfo* field = type->field(fieldName);
  // The word enabled is allowed without being a registered field. Where a type does register one
  // by that name, the registered field is used and the switch below is skipped.
  if (!field && fieldName != "enabled") {
    error = type->name + " has no field \"" + std::string(fieldName) + "\"";
    return false;
  }
  GameObject* object = findIncludingInactive(run, path);
  if (!object) {
    error = "no object at \"" + std::string(path) + "\"";
    return false;
  }
  Component* c = findComponent(*object, *type);
  if (!c) {
    error = "the object \"" + std::string(path) + "\" has no " + type->name;
    return false;
  }
  if (!field) {
    if (value != "true" && value != "false") {
      error = "enabled is true or false";
      return false;
    }
    c->setEnabled(value == "true");
    return true;
  }
  const SceneManager* scenes = run.system<SceneManager>();
  std::string why;
  if (assignField(run, *c, *field, value, scenes ? &scenes->content().project() : nullptr, why))
    return true;
  error = type->name + "." + field->name + ": " + why;
  return false;
}

namespace {

// Returns the size of the list when no scene line follows; end_ then means that the segment runs
// to the end of the script.
std::size_t nextSceneLine(const std::vector<InputCommand>& commands, std::size_t from) {
  while (from < commands.size() && commands[from].kind != InputCommand::Kind::Scene)
    ++from;
  return from;
}

}  // namespace

// end_ must be computed from commands_, because the parameter has been moved from. This works
// since commands_ is declared before end_ and is therefore initialised first.
InputScriptPlayer::InputScriptPlayer(std::vector<InputCommand> commands, ScriptedInputSink& sink)
    : commands_(std::move(commands)), sink_(sink), end_(nextSceneLine(commands_, 0)) {}

// Runs everything due in this frame and stops at the first command that must wait. With a scene
// anchored at frame 120, at 5 becomes due at 125. The test is <=, so commands whose frame has
// already passed when the anchor is found run at once, in order. A command that fails is passed
// over too.
void InputScriptPlayer::beginFrame(Run& run) {
  while (next_ < commands_.size()) {
    const InputCommand& c = commands_[next_];
    if (c.kind == InputCommand::Kind::Scene) {
      if (!anchor())
        return;
    } else if (overtaken()) {
      run.log().info("input script line " + std::to_string(c.line) +
                     " and what follows up to line " + std::to_string(commands_[end_].line) +
                     " not run: \"" + commands_[end_].path + "\" came first");
      // Jumps to the scene line, not past it: the continue skips the increment so that the next
      // turn can anchor it. overtaken() returned true, so end_ is a valid index here.
      next_ = end_;
      continue;
    } else if (origin_ + c.frame <= run.time().frameCount) {
      execute(run, c);
    } else {
      return;
    }
    ++next_;
  }
}

void InputScriptPlayer::sceneActivated(Run& run, Scene& scene) {
  arrivals_.push_back({scene.name(), run.time().frameCount});
}

// Searches from the newest arrival back to the first unclaimed one. With arrivals A, B, A and
// unclaimed_ at 1, scene A takes index 2 and unclaimed_ becomes 3, so nothing up to there can be
// claimed again.
bool InputScriptPlayer::anchor() {
  const std::string& name = commands_[next_].path;
  for (std::size_t i = arrivals_.size(); i > unclaimed_; --i) {
    if (arrivals_[i - 1].scene == name) {
      origin_ = arrivals_[i - 1].frame;
      unclaimed_ = i;
      end_ = nextSceneLine(commands_, next_ + 1);
      // Axes are held until the next command, so the previous segment's last direction would
      // otherwise carry on into this one.
      sink_.joystick(0, 0);
      return true;
    }
  }
  return false;
}

bool InputScriptPlayer::overtaken() const {
  // Also guards the read of commands_[end_] below: the last segment has no scene line after it and
  // cannot be overtaken.
  if (end_ >= commands_.size())
    return false;
  // Before the first `scene` line the run's first scene is the segment's own.
  for (std::size_t i = std::max<std::size_t>(unclaimed_, 1); i < arrivals_.size(); ++i) {
    if (arrivals_[i].scene == commands_[end_].path)
      return true;
  }
  return false;
}

// Null also when the script stopped before a timed command, so commands whose frame was never
// reached are not reported here.
const InputCommand* InputScriptPlayer::waitingFor() const {
  if (next_ < commands_.size() && commands_[next_].kind == InputCommand::Kind::Scene)
    return &commands_[next_];
  return nullptr;
}

bool InputScriptPlayer::execute(Run& run, const InputCommand& c) {
  std::string where = "input script line " + std::to_string(c.line) + ": ";
  switch (c.kind) {
    case InputCommand::Kind::Call: {
      std::string error;
      if (callAction(run, c.path, c.type, c.action, error))
        return true;
      run.log().error(where + "call: " + error);
      return false;
    }
    case InputCommand::Kind::Set: {
      std::string error;
      if (setField(run, c.path, c.type, c.action, c.value, error))
        return true;
      run.log().error(where + "set: " + error);
      return false;
    }
    case InputCommand::Kind::Active:
      // The lookup must include inactive objects, or active PATH true could not find the object it
      // is meant to switch on.
      if (GameObject* object = findIncludingInactive(run, c.path)) {
        object->setActive(c.active);
        return true;
      }
      run.log().error(where + "active: no object at \"" + c.path + "\"");
      return false;
    case InputCommand::Kind::Joystick:
      sink_.joystick(c.x, c.y);
      return true;
    case InputCommand::Kind::Touch:
      sink_.touch(c.touchId, c.phase, c.x, c.y);
      return true;
    case InputCommand::Kind::Press:
      if (sink_.press(c.path))
        return true;
      run.log().error(where + "press: no button at \"" + c.path + "\"");
      return false;
    case InputCommand::Kind::Pointer:
      if (sink_.pointer(c.path, c.down))
        return true;
      run.log().error(where + "pointer: no UI element at \"" + c.path + "\"");
      return false;
    // Nothing to do: beginFrame handles scene lines through anchor() and does not pass them here.
    case InputCommand::Kind::Scene:
      return true;
  }
  return false;
}

}  // namespace qv
