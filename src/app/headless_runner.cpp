/*
 * Plays one whole run of the game from parsed options and turns the outcome into an exit code. The
 * entry point settles content, input script, watches and save seed before it builds a Run, then
 * adds systems in an order that decides who acts first within a frame. With the start scene loaded
 * it hands the Run to a headless loop or to the window code, and both fill the same optional
 * statistics. Afterwards the watcher and the layout report get a last look, the trace is closed
 * and a summary goes to stderr. Fatal problems during set-up print a message and return before any
 * frame is played.
 */
#include "app/headless_runner.h"

#include <charconv>
#include <cstdio>
#include <system_error>

#include "app/desktop_controls.h"
#include "app/engine_setup.h"
#include "app/game_registry.h"
#include "app/input_script.h"
#include "app/layout_report.h"
#include "app/run_stats.h"
#include "app/seeding.h"
#include "app/watch.h"
#include "app/windowed_game.h"
#include "flow/save_flag.h"
#include "platform/audio/detail/openal_backend.h"
#include "platform/audio/loopback_recorder.h"
#include "platform/core/content_files.h"
#include "platform/core/run.h"
#include "platform/core/stopwatch.h"
#include "platform/input/input_system.h"
#include "platform/scene/content_library.h"
#include "platform/scene/scene_manager.h"
#include "platform/storage/user_folders.h"

namespace qv {

// The first entry depends on the working directory, the others on where the binary lies, read from
// the Linux link /proc/self/exe. If that link cannot be read, "content" is the sole candidate.
// lexically_normal folds the ".." parts as text: a binary in /usr/games gives
// /usr/share/games/quorvale.
std::vector<std::filesystem::path> contentCandidates() {
  std::vector<std::filesystem::path> candidates{"content"};
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    std::filesystem::path bin = exe.parent_path();
    candidates.push_back((bin / ".." / "share" / "games" / "quorvale").lexically_normal());
    candidates.push_back((bin / ".." / "share" / "quorvale").lexically_normal());
    // Three levels up: from /src/build/dev/bin this gives /src/content.
    candidates.push_back((bin / ".." / ".." / ".." / "content").lexically_normal());
  }
  return candidates;
}

// List order is precedence. The error_code overload keeps an unreadable candidate from throwing,
// so the search just moves on; the empty path is what runGame tests for.
std::filesystem::path defaultContentDir() {
  std::error_code ec;
  for (const std::filesystem::path& dir : contentCandidates()) {
    if (std::filesystem::is_regular_file(dir / "project.json", ec))
      return dir;
  }
  return {};
}

namespace {

// Turns the scene option into a build index, with -1 or another negative value for "not found". No
// scene means index 0. Text that is a number from end to end counts as an index, so "3" picks
// scene 3 if the list has it and is not tried as a name; "3rd" leaves characters unparsed and is
// looked up by name.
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

// Without a frame count the loop runs until the game asks to quit. The result is 0 even when the
// screenshot fails, which is reported as a warning.
int playHeadless(Run& run, const RunnerOptions& options, const std::filesystem::path& content,
                 RunStats* stats) {
  // Room is made before the first lap so that growing the buffer does not fall inside the measured
  // part of the run; an open-ended run reserves nothing.
  if (stats)
    stats->reserve(options.frames.value_or(0));
  for (long long i = 0; !options.frames || i < *options.frames; ++i) {
    Stopwatch clock;
    run.frame(options.dt);
    if (stats)
      stats->addFrame(clock.lap());
    // Tested after the frame, so the frame that asks to quit is still completed and counted in the
    // statistics.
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

// Window settings are layered: the defaults of WindowOptions, then the remembered window, then the
// flags. Keep that order, since each layer overwrites the one before.
int playWindowed(Run& run, const RunnerOptions& options, const std::filesystem::path& content,
                 RunStats* stats) {
  WindowOptions window;
  // The window the player left last time, unless the flags say otherwise.
  if (std::optional<WindowMemory> last = recallWindow(run)) {
    window.width = last->width;
    window.height = last->height;
    window.fullscreen = last->fullscreen;
  }
  // The size flags count only as a pair; with one of them missing the remembered or default size
  // stays.
  if (options.width > 0 && options.height > 0) {
    window.width = options.width;
    window.height = options.height;
  }
  // With neither flag the remembered mode stands. With both, windowed wins: true && !true is
  // false.
  if (options.fullscreen || options.windowed)
    window.fullscreen = options.fullscreen && !options.windowed;
  window.gles = options.gles;
  window.contentDir = content.string();
  window.frames = options.frames;
  window.screenshot = options.screenshot;
  window.stats = stats;
  // A window without --frames: ten minutes of frames before recording grows.
  if (stats)
    stats->reserve(options.frames.value_or(36'000));
  return runWindowed(run, window);
}

}  // namespace

// Exit code 1 stands for content, start scene or window trouble, 2 for files and values named by
// the options: script, watches, save, trace, layout, recording and preferences.
int runGame(const RunnerOptions& options, const Registry& registry) {
  // A directory given explicitly is not checked against the candidates; if it holds no usable
  // project, content.open below reports it.
  std::filesystem::path dir =
      options.contentDir.empty() ? defaultContentDir() : std::filesystem::path(options.contentDir);
  if (dir.empty()) {
    std::fprintf(stderr, "error: no game content found; looked in:\n");
    // Printed as absolute paths, because the relative "content" would not tell the player which
    // directory was searched.
    for (const std::filesystem::path& looked : contentCandidates())
      std::fprintf(stderr, "  %s\n", std::filesystem::absolute(looked).string().c_str());
    std::fprintf(stderr, "point the game at its content with --content DIR\n");
    return 1;
  }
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
    // A misspelt scene would hold the script for the whole run.
    bool known = true;
    // Goes through the whole script before giving up, so several unknown scenes are reported in
    // one run.
    for (const InputCommand& c : commands) {
      if (c.kind == InputCommand::Kind::Scene && content.buildList().indexOf(c.path) < 0) {
        std::fprintf(stderr, "error: %s:%d: the scene \"%s\" is not in the build list\n",
                     options.inputFile.c_str(), c.line, c.path.c_str());
        known = false;
      }
    }
    if (!known)
      return 2;
  }

  std::vector<WatchExpression> watches;
  for (const std::string& text : options.watch) {
    std::string error;
    // The new element is filled in place. On failure the function returns, so a half-parsed watch
    // is never used.
    if (!parseWatch(text, registry, watches.emplace_back(), error)) {
      std::fprintf(stderr, "error: %s\n", error.c_str());
      return 2;
    }
  }
  warnIfUntraced(options);
  // The headless loop hands options.dt to each frame, while the windowed path gets no frame time
  // from the options; hence the test for headless.
  if (options.headless && options.dt > Time::kMaxFrameTime) {
    std::fprintf(stderr, "warning: --dt %g is longer than the longest frame; frames run %g s\n",
                 double(options.dt), double(Time::kMaxFrameTime));
  }
  // The seed has to be in the data folder before primeSaveFlag looks at the disk further down.
  if (!options.saveFile.empty()) {
    std::string error;
    if (!seedSave(options.saveFile, UserFolders::resolve(options.dataDir), error)) {
      std::fprintf(stderr, "error: %s\n", error.c_str());
      return 2;
    }
  }

  // The fixed time step comes from the project, so the content must be open by now and not yet
  // moved into the engine systems. After that move, go through scenes.content() instead.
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
  // The run owns the player. The reference is kept to ask, once the frames are over, whether the
  // script was still waiting.
  InputScriptPlayer& player =
      run.addSystem(std::make_unique<InputScriptPlayer>(std::move(commands), sink));
  // Before the scene manager: a frame's sample sees the scene the frame ran.
  Watcher* watcher =
      watches.empty()
          ? nullptr
          : &run.addSystem(std::make_unique<Watcher>(std::move(watches), options.watchAt));
  LayoutReport* layout = nullptr;
  if (!options.layoutFile.empty()) {
    // A "-" selects stdout. The report is then told not to close the stream, since the process
    // still owns it; a file opened here is the report's to close.
    bool toStdout = options.layoutFile == "-";
    std::FILE* out = toStdout ? stdout : std::fopen(options.layoutFile.c_str(), "w");
    if (!out) {
      std::fprintf(stderr, "error: cannot write the layout to %s\n", options.layoutFile.c_str());
      return 2;
    }
    layout = &run.addSystem(std::make_unique<LayoutReport>(out, !toStdout, options.watchAt));
    std::string error;
    if (!layout->openFont({}, error))
      std::fprintf(stderr, "warning: the layout report has no font to measure with: %s\n",
                   error.c_str());
  }
  addGameSceneChecks(content);
  std::unique_ptr<AudioBackend> speakers;
  OpenAlBackend* heard = nullptr;
  // A headless run needs a device only when its sound is to be recorded. If the device does not
  // open, both pointers stay null and the run continues without this backend and without a
  // recorder.
  if (!options.headless || !options.audioFile.empty()) {
    // Opened with the default layout; the player's own settings follow with
    // the preferences store.
    auto device = std::make_unique<OpenAlBackend>();
    if (device->open(run.log(), OutputSettings{}, !options.headless)) {
      // Taken before the unique_ptr is moved. The move hands over ownership but leaves the backend
      // at the same address, so the recorder can still be opened on it below.
      heard = options.headless ? device.get() : nullptr;
      speakers = std::move(device);
    }
  }
  SceneManager& scenes =
      installEngineSystems(run, std::move(content), options.dataDir, std::move(speakers));
  if (heard) {
    std::string error;
    auto recorder = LoopbackRecorder::open(*heard, options.audioFile, error);
    if (!recorder) {
      std::fprintf(stderr, "error: %s\n", error.c_str());
      return 2;
    }
    run.addSystem(std::move(recorder));
  }
  scenes.setDeterministic(options.headless);
  // Before the game's systems apply the settings a run starts with.
  if (Preferences* preferences = run.system<Preferences>()) {
    std::string error;
    if (!seedPreferences(*preferences, options.prefs, error)) {
      std::fprintf(stderr, "error: %s\n", error.c_str());
      return 2;
    }
  }
  installGameSystems(run);
  // The window reports its own size; a headless run takes --size as its screen.
  if (options.headless && options.width > 0 && options.height > 0) {
    if (InputSystem* input = run.system<InputSystem>())
      input->setScreenSize(options.width, options.height);
  }

  ContentErrors shared;
  scenes.loadShared(shared);
  // The local content was moved from above, so the build list is read from the scene manager.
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
  // Gives the watches a look at the loaded scene before the first frame runs.
  if (watcher)
    watcher->afterLoad(run);

  RunStats stats;
  stats.setLoad(scenes.lastLoadTimes());
  // The load times are stored either way; a null pointer is what tells the loops not to record
  // frames.
  RunStats* recorded = options.stats ? &stats : nullptr;
  int code = options.headless ? playHeadless(run, options, dir, recorded)
                              : playWindowed(run, options, dir, recorded);
  if (watcher)
    watcher->finish(run);
  if (layout)
    layout->finish(run);
  std::string traceError;
  // A write failure may surface only on closing, so this can still turn a successful run into exit
  // code 2. The summary below is printed all the same.
  if (!run.trace().close(traceError)) {
    std::fprintf(stderr, "error: the trace could not be written to %s: %s\n",
                 options.traceFile.c_str(), traceError.c_str());
    code = 2;
  }
  std::fprintf(stderr, "%s: %lld frames in \"%s\", %.3f s of game time, targetFrameRate %d\n",
               options.headless ? "headless" : "windowed", run.time().frameCount,
               scenes.activeSceneName().c_str(), run.time().time, run.time().targetFrameRate);
  // A script held at a scene line gives a warning and leaves the exit code alone.
  if (const InputCommand* held = player.waitingFor()) {
    std::fprintf(stderr,
                 "warning: %s:%d: the input script was still waiting for the scene \"%s\"\n",
                 options.inputFile.c_str(), held->line, held->path.c_str());
  }
  if (options.stats)
    stats.print(stderr);
  return code;
}

}  // namespace qv
