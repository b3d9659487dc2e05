#include "app/headless_runner.h"

#include <charconv>
#include <cstdio>
#include <system_error>

#include "app/engine_setup.h"
#include "app/game_registry.h"
#include "app/input_script.h"
#include "app/windowed_game.h"
#include "flow/save_flag.h"
#include "platform/audio/openal_backend.h"
#include "platform/core/content_files.h"
#include "platform/core/run.h"
#include "platform/input/input_system.h"
#include "platform/scene/content_library.h"
#include "platform/scene/scene_manager.h"

namespace qv {

std::filesystem::path defaultContentDir() {
  std::error_code ec;
  if (std::filesystem::is_regular_file("content/project.json", ec))
    return "content";
  // build/<preset>/bin/quorvale -> content/
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    std::filesystem::path beside = exe.parent_path() / ".." / ".." / ".." / "content";
    if (std::filesystem::is_regular_file(beside / "project.json", ec))
      return beside.lexically_normal();
  }
  return "content";
}

namespace {

// Scene roots first, then the path below: inactive objects are watched too.
GameObject* findIncludingInactive(Run& run, std::string_view path) {
  std::size_t slash = path.find('/');
  std::string_view rootName = path.substr(0, slash);
  for (const auto& root : run.activeScene().roots()) {
    if (root->isDestroyed() || root->name() != rootName)
      continue;
    if (slash == std::string_view::npos)
      return root.get();
    if (Transform* t = root->transform().find(path.substr(slash + 1)))
      return &t->gameObject();
  }
  return nullptr;
}

void emitState(Run& run, const std::string& path) {
  GameObject* o = findIncludingInactive(run, path);
  if (!o || o->isDestroyed()) {
    run.trace().emit("state", {{"path", path}, {"found", false}});
    return;
  }
  Vec3 p = o->transform().position();
  std::string position;
  for (float c : {p.x, p.y, p.z}) {
    position += position.empty() ? "[" : ",";
    TraceValue(c).appendJson(position);
  }
  position += "]";
  run.trace().emit("state", {{"path", path},
                             {"found", true},
                             {"position", TraceValue::raw(position)},
                             {"active", o->activeInHierarchy()}});
}

int startIndex(const RunnerOptions& options, const ContentLibrary& content) {
  if (options.scene.empty())
    return 0;
  int index = -1;
  const std::string& s = options.scene;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), index);
  if (ec == std::errc() && end == s.data() + s.size())
    return content.buildList().contains(index) ? index : -1;
  return content.buildList().indexOf(s);
}

int playHeadless(Run& run, const RunnerOptions& options, const std::filesystem::path& content) {
  for (long long i = 0; !options.frames || i < *options.frames; ++i) {
    run.frame(options.dt);
    if (run.quitRequested())
      break;
  }
  if (options.screenshot.empty())
    return 0;
  std::string error;
  if (!saveHeadlessScreenshot(run, options.screenshot, options.width, options.height,
                              content.string(), error)) {
    std::fprintf(stderr, "warning: no screenshot: %s\n", error.c_str());
  }
  return 0;
}

int playWindowed(Run& run, const RunnerOptions& options, const std::filesystem::path& content) {
  WindowOptions window;
  if (options.width > 0 && options.height > 0) {
    window.width = options.width;
    window.height = options.height;
  }
  window.fullscreen = options.fullscreen && !options.windowed;
  window.contentDir = content.string();
  window.frames = options.frames;
  window.screenshot = options.screenshot;
  return runWindowed(run, window);
}

}  // namespace

int runGame(const RunnerOptions& options, const Registry& registry) {
  std::filesystem::path dir =
      options.contentDir.empty() ? defaultContentDir() : std::filesystem::path(options.contentDir);
  ContentLibrary content;
  ContentErrors errors;
  if (!content.open(dir, errors)) {
    for (const ContentError& e : errors)
      std::fprintf(stderr, "error: %s/%s\n", dir.string().c_str(), e.text().c_str());
    return 1;
  }

  std::vector<InputCommand> commands;
  if (!options.inputFile.empty()) {
    std::string text;
    std::vector<std::string> scriptErrors;
    if (!readTextFile(options.inputFile, text)) {
      std::fprintf(stderr, "error: cannot read the input script %s\n", options.inputFile.c_str());
      return 2;
    }
    if (!parseInputScript(text, options.inputFile, commands, scriptErrors)) {
      for (const std::string& e : scriptErrors)
        std::fprintf(stderr, "error: %s\n", e.c_str());
      return 2;
    }
  }

  Run run(registry, RunOptions{.seed = options.seed,
                               .fixedDeltaTime = content.project().fixedDeltaTime,
                               .echoLog = true});
  run.trace().setKeep(false);
  if (!options.traceFile.empty() && !run.trace().open(options.traceFile)) {
    std::fprintf(stderr, "error: cannot write the trace to %s\n", options.traceFile.c_str());
    return 2;
  }
  // The game's own debug lines are part of what a run did.
  Trace& trace = run.trace();
  run.log().addSink([&trace](LogLevel level, std::string_view line) {
    if (level == LogLevel::Debug)
      trace.emit("log", {{"text", line}});
  });

  // First of the systems: the commands of a frame come before its input is read.
  ScriptedInputSink& sink = installScriptedInput(run);
  run.addSystem(std::make_unique<InputScriptPlayer>(std::move(commands), sink));
  addGameSceneChecks(content);
  std::unique_ptr<AudioBackend> speakers;
  if (!options.headless) {
    // Opened with the default layout; the player's own settings follow with
    // the preferences store.
    auto device = std::make_unique<OpenAlBackend>();
    if (device->open(run.log(), OutputSettings{}, true))
      speakers = std::move(device);
  }
  SceneManager& scenes =
      installEngineSystems(run, std::move(content), options.dataDir, std::move(speakers));
  scenes.setDeterministic(options.headless);
  // The window reports its own size; a headless run takes --size as its screen.
  if (options.headless && options.width > 0 && options.height > 0) {
    if (InputSystem* input = run.system<InputSystem>())
      input->setScreenSize(options.width, options.height);
  }

  ContentErrors shared;
  scenes.loadShared(shared);
  int start = startIndex(options, scenes.content());
  if (start < 0) {
    std::fprintf(stderr, "error: the scene \"%s\" is not in the build list\n",
                 options.scene.c_str());
    return 1;
  }
  // The save on disk decides whether this run offers to continue.
  primeSaveFlag(run);
  if (!scenes.loadSceneNow(start))
    return 1;

  int code = options.headless ? playHeadless(run, options, dir) : playWindowed(run, options, dir);
  for (const std::string& path : options.watch)
    emitState(run, path);
  std::fprintf(stderr, "%s: %lld frames in \"%s\", %.3f s of game time, targetFrameRate %d\n",
               options.headless ? "headless" : "windowed", run.time().frameCount,
               scenes.activeSceneName().c_str(), run.time().time, run.time().targetFrameRate);
  return code;
}

}  // namespace qv
