/*
 * Runs the game loop in an SDL window, normally on the offscreen driver, and checks exit codes,
 * clocks, input and the pixels of saved screenshots. Small components act from inside the frames:
 * they quit, stall or push key events for the loop to pick up. WindowedTest gives each test its
 * own run with a camera that clears to green, so the colour of a pixel tells whether something was
 * drawn over it. Tests that need a GL context are skipped where none can be opened.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "app/game_registry.h"
#include "app/headless_runner.h"
#include "app/run_stats.h"
#include "app/windowed_game.h"
#include "platform/core/run.h"
#include "platform/input/input_system.h"
#include "platform/render/camera.h"
#include "platform/render/detail/gl_window.h"
#include "platform/render/image.h"
#include "platform/render/register_types.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/joystick.h"
#include "platform/ui/rect.h"
#include "platform/ui/register_types.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_system.h"
#include "temp_folder.h"

#include <SDL2/SDL.h>

namespace qv {
namespace {

// Counts the frames played and ends the game on the fourth. Tests with a lower frame limit stop
// before that, and those without one rely on it to end the loop.
class Quitter : public Component {
  QV_TYPE(Quitter)
 public:
  int frames = 0;
  void update() override {
    if (++frames == 4)
      run().quit();
  }
};
QV_DEFINE_TYPE(Quitter, "Quitter", Component)
void Quitter::reflect(TypeBuilder<Quitter>&) {}

// Stalls its first frame for longer than a frame may count.
class Staller : public Component {
  QV_TYPE(Staller)
 public:
  void update() override {
    // Only the first update sleeps. 500 ms is more than the third of a second that game time
    // accepts for one frame, so the two clocks must drift apart.
    if (!stalled_)
      std::this_thread::sleep_for(std::chrono::milliseconds(500));
    stalled_ = true;
  }

 private:
  bool stalled_ = false;
};
QV_DEFINE_TYPE(Staller, "Staller", Component)
void Staller::reflect(TypeBuilder<Staller>&) {}

class KeyPresser : public Component {
  QV_TYPE(KeyPresser)
 public:
  void start() override {
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_F3;
    // SDL copies the event into its queue, so the local may go out of scope before the loop reads
    // it.
    SDL_PushEvent(&key);
  }
};
QV_DEFINE_TYPE(KeyPresser, "KeyPresser", Component)
void KeyPresser::reflect(TypeBuilder<KeyPresser>&) {}

// F11 on its first frame and its second; the input system's screen after each.
class FullscreenToggler : public Component {
  QV_TYPE(FullscreenToggler)
 public:
  Vec2 display, afterFirst, afterSecond;
  void update() override {
    // Frame 1 notes the display's size and presses F11; frame 2 reads the screen that press led to
    // and presses again; frame 3 reads the screen after the second press. Each reading comes a
    // frame after its key because the loop handles the event in between.
    ++frames_;
    SDL_DisplayMode mode{};
    if (frames_ == 1 && SDL_GetDesktopDisplayMode(0, &mode) == 0)
      display = {float(mode.w), float(mode.h)};
    if (frames_ == 2)
      afterFirst = run().system<InputSystem>()->screenSize();
    if (frames_ == 3)
      afterSecond = run().system<InputSystem>()->screenSize();
    if (frames_ <= 2) {
      SDL_Event key{};
      key.type = SDL_KEYDOWN;
      key.key.keysym.sym = SDLK_F11;
      SDL_PushEvent(&key);
    }
  }

 private:
  int frames_ = 0;
};
QV_DEFINE_TYPE(FullscreenToggler, "FullscreenToggler", Component)
void FullscreenToggler::reflect(TypeBuilder<FullscreenToggler>&) {}

// Built once and shared by every test's run. A component added with addComponent in this file has
// its type registered here or by the two register calls.
Registry& registry() {
  static Registry r = [] {
    Registry reg;
    registerRenderTypes(reg);
    registerUiTypes(reg);
    reg.add<Quitter>();
    reg.add<Staller>();

    reg.add<KeyPresser>();
    reg.add<FullscreenToggler>();
    return reg;
  }();
  return r;
}

TEST(WindowSizeTest, ParsesWidthByHeight) {
  struct Case {
    const char* text;
    bool ok;
    int w, h;
  } cases[] = {{"1280x720", true, 1280, 720}, {"64x48", true, 64, 48}, {"1280", false, 0, 0},
               {"0x720", false, 0, 0},        {"12x-3", false, 0, 0},  {"1280x720x2", false, 0, 0},
               {"x720", false, 0, 0}};
  for (const Case& c : cases) {
    int w = 0, h = 0;
    EXPECT_EQ(parseWindowSize(c.text, w, h), c.ok) << c.text;
    // The sizes are compared only for accepted texts; what a refused one leaves in w and h is not
    // tested.
    if (c.ok) {
      EXPECT_EQ(w, c.w) << c.text;
      EXPECT_EQ(h, c.h) << c.text;
    }
  }
}

class WindowedTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The last argument 0 keeps a driver that the environment already names.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    std::string error;
    // A tiny hidden window tries out whether a GL context can be had at all. Skipping here keeps
    // the test body from running, so no test sees quitter while it is still null.
    if (!GlWindow::open({.width = 8, .height = 8, .hidden = true, .vsync = false}, error))
      GTEST_SKIP() << "no GL context on this machine: " << error;
    GameObject& cam = run.createObject("cam");
    cam.addComponent<Camera>().clearColor = {0, 1, 0, 1};
    quitter = &cam.addComponent<Quitter>();
    // The input system starts with a 96 by 64 screen; a run in a window of another size replaces
    // that.
    installInput(run, 96, 64);
  }
  // The process id keeps test processes running side by side from writing to the same picture.
  std::filesystem::path shot = std::filesystem::temp_directory_path() /
                               ("quorvale-shot-" + std::to_string(::getpid()) + ".png");
  // Removing a file that was never written is no error, so tests without a screenshot need nothing
  // special.
  void TearDown() override { std::filesystem::remove(shot); }
  qv::Run run{registry(), RunOptions{.echoLog = false}};
  Quitter* quitter = nullptr;
};

TEST_F(WindowedTest, RunsUntilTheGameQuitsAndWritesTheLastFrame) {
  WindowOptions o;
  o.width = 96;
  o.height = 64;
  o.contentDir = "";
  o.screenshot = shot.string();
  EXPECT_EQ(runWindowed(run, o), 0);
  // No frame limit is set here, so the loop can only end through Quitter.
  EXPECT_EQ(quitter->frames, 4) << "the loop ends on the frame that asked to quit";
  Image image;
  std::string error;
  ASSERT_TRUE(loadImage(shot.string(), image, error)) << error;
  EXPECT_EQ(image.width, 96);
  EXPECT_EQ(image.height, 64);
  // The middle of the 96 by 64 picture, where nothing covers the clear colour.
  EXPECT_GT(image.pixel(48, 32).g, 0.9f) << "the camera's clear colour";
}

// With no display SDL falls back to the offscreen driver on its own: the
// window would never be seen, so the run fails at once and says why. In a
// child process, so SDL's state stays the other tests' own.
TEST_F(WindowedTest, WithoutADisplayTheRunFailsAndSaysWhy) {
  if (std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY"))
    GTEST_SKIP() << "this machine has a display";
  int out[2];
  ASSERT_EQ(::pipe(out), 0);
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // The child sends its stderr into the pipe and drops the driver SetUp chose. It leaves through
  // _exit so that the test program's exit handlers do not run a second time, and turns the
  // expected result 1 into its own exit code 0.
  if (child == 0) {
    ::dup2(out[1], 2);
    unsetenv("SDL_VIDEODRIVER");
    WindowOptions o;
    o.width = 32;
    o.height = 32;
    o.contentDir = "";
    ::_exit(runWindowed(run, o) == 1 ? 0 : 1);
  }
  ::close(out[1]);
  std::string said;
  char buffer[512];
  // The parent has closed its own writing end, so read returns 0 once the child is gone. Reading
  // before waitpid matters: a child blocked on a full pipe would never exit.
  for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;)
    said.append(buffer, std::size_t(n));
  ::close(out[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "exit code 1 expected";
  EXPECT_NE(said.find("--windowed: no display"), std::string::npos) << said;
}

TEST_F(WindowedTest, StopsAfterTheGivenFramesAndShootsHeadlessToo) {
  WindowOptions o;
  o.width = 32;
  o.height = 32;
  o.contentDir = "";
  // Below Quitter's four, so it is this limit that ends the loop.
  o.frames = 2;
  EXPECT_EQ(runWindowed(run, o), 0);
  EXPECT_EQ(quitter->frames, 2);

  std::string error;
  // With 0 by 0 as the size, the picture takes the input system's screen: 32 wide after the
  // window, no longer the fixture's 96.
  ASSERT_TRUE(saveHeadlessScreenshot(run, shot.string(), 0, 0, "", error)) << error;
  Image image;
  ASSERT_TRUE(loadImage(shot.string(), image, error)) << error;
  EXPECT_EQ(image.width, 32) << "the screen the window left to the input system";
  EXPECT_EQ(quitter->frames, 2) << "a screenshot draws without running a frame";
}

// The readout's clock is the wall's: a stalled frame counts in full there,
// while game time takes at most a third of a second for it. A cap set by
// the game paces the frames that follow.
TEST_F(WindowedTest, RealTimeIsTheWallClockAndAFrameRateCapPacesTheLoop) {
  run.find("cam")->addComponent<Staller>();
  // 25 frames a second is one every 40 ms, the 0.04 in the clock check below.
  run.time().targetFrameRate = 25;
  WindowOptions o;
  o.width = 16;
  o.height = 16;
  o.contentDir = "";
  o.frames = 3;
  RunStats stats;
  o.stats = &stats;
  EXPECT_EQ(runWindowed(run, o), 0);
  EXPECT_EQ(stats.summary().frames, 3) << "--stats records a window's frames";
  // The sleep lasts 500 ms; the 10 less leave room for how the work is measured.
  EXPECT_GE(stats.summary().max, 490) << "the stalled frame's work, in milliseconds";
  const Time& t = run.time();
  // The last frame starts 40 ms after the one that followed the stall.
  EXPECT_GE(t.realtimeSinceStartup, 0.5 + 0.04 - 0.005);
  // Game time takes at most 0.333 s of the 0.5 s stall, so it falls about 0.167 s behind; asking
  // for 0.1 leaves some slack.
  EXPECT_LT(t.unscaledTime, t.realtimeSinceStartup - 0.1);
}

TEST_F(WindowedTest, F3ShowsTheOverlay) {
  // Pressed from inside the first frame, so the loop's own event queue
  // carries it, as it would a real key.
  run.find("cam")->addComponent<KeyPresser>();
  WindowOptions o;
  o.width = 32;
  o.height = 32;
  o.contentDir = "";
  // The key is pushed during the first frame, so the loop needs further frames to receive it and
  // show the overlay.
  o.frames = 3;
  EXPECT_EQ(runWindowed(run, o), 0);
  GameObject* label = run.find("F3 调试信息/文字");
  ASSERT_NE(label, nullptr);
  // Only the start of the readout is fixed; the figures after it change from run to run.
  EXPECT_EQ(label->getComponent<Text>()->text.rfind("frame ", 0), 0u);
}

TEST_F(WindowedTest, FullscreenTwiceLaysTheGameOutAtTheDisplayThenBackAtTheWindow) {
  auto& toggler = run.find("cam")->addComponent<FullscreenToggler>();
  WindowOptions o;
  o.width = 96;
  o.height = 64;
  o.contentDir = "";
  // Quitter ends this on frame 4, just after the toggler's last reading in frame 3.
  EXPECT_EQ(runWindowed(run, o), 0);
  // Makes sure the display's size was really obtained before the next check compares against it.
  ASSERT_GT(toggler.display.x, 0);
  EXPECT_EQ(toggler.afterFirst, toggler.display);
  EXPECT_EQ(toggler.afterSecond, (Vec2{96, 64}));
}

// The on-screen joystick's picture over the camera's green: gone while a
// device is in use, back with the next finger, and its game side live all along.
TEST_F(WindowedTest, TheTouchOnlyControlsAreNotDrawnWhileADeviceIsInUse) {
  InputSystem& input = *run.system<InputSystem>();
  installUi(run);
  GameObject& canvas = run.createObject("画布");
  Canvas& c = canvas.addComponent<Canvas>();
  // The reference size equals the screen's, so positions and sizes on the canvas are pixels of the
  // picture.
  c.referenceWidth = 96;
  c.referenceHeight = 64;
  GameObject& stick = run.createObject("摇杆", &canvas.transform());
  stick.transform().setPosition({48, 32, 0});
  stick.addComponent<Rect>().size = {96, 64};
  stick.addComponent<UiImage>().color = {1, 0, 0, 1};
  Joystick& joystick = stick.addComponent<Joystick>();
  run.frame(1.0f / 60);

  // Draws the current state and returns the centre pixel. Drawing runs no frame, so a change of
  // input needs a run.frame before it is looked at. An empty image gives a default colour instead
  // of a read outside it.
  auto middle = [&] {
    std::string error;
    Image image;
    EXPECT_TRUE(saveHeadlessScreenshot(run, shot.string(), 0, 0, "", error)) << error;
    EXPECT_TRUE(loadImage(shot.string(), image, error)) << error;
    return image.width > 0 ? image.pixel(48, 32) : Color{};
  };
  EXPECT_GT(middle().r, 0.9f);
  input.deviceUsed();
  input.setDeviceStick({0, 1});
  run.frame(1.0f / 60);
  EXPECT_GT(middle().g, 0.9f) << "hidden while the keys are in use";
  EXPECT_EQ(joystick.vertical(), 1) << "and still the keys' stick";
  input.fingerDown(0, {10, 10});
  // The third frame of this run; Quitter would ask to quit on a fourth.
  run.frame(1.0f / 60);
  EXPECT_GT(middle().r, 0.9f) << "the next finger brings it back";
}

// The focused button's outline, just outside its edge, from the first menu key.
TEST_F(WindowedTest, TheFocusedButtonIsDrawnOutlined) {
  InputSystem& input = *run.system<InputSystem>();
  installUi(run);
  GameObject& canvas = run.createObject("菜单");
  Canvas& c = canvas.addComponent<Canvas>();
  c.referenceWidth = 96;
  c.referenceHeight = 64;
  GameObject& button = run.createObject("按钮", &canvas.transform());
  button.transform().setPosition({48, 32, 0});
  button.addComponent<Rect>().size = {40, 20};
  button.addComponent<UiImage>().color = {0, 0, 1, 1};
  button.addComponent<Button>();
  run.frame(1.0f / 60);

  auto justBelow = [&] {
    std::string error;
    Image image;
    EXPECT_TRUE(saveHeadlessScreenshot(run, shot.string(), 0, 0, "", error)) << error;
    EXPECT_TRUE(loadImage(shot.string(), image, error)) << error;
    // The button is 20 high around y = 32, so its lower edge is at 22 and this pixel lies two
    // below it: green background until an outline covers it.
    return image.width > 0 ? image.pixel(48, 20) : Color{};
  };
  EXPECT_GT(justBelow().g, 0.9f);
  EXPECT_LT(justBelow().r, 0.1f) << "no focus before a key asks for one";
  // The first menu key gives the button its focus; the frame after it lets that take effect before
  // the next picture.
  input.pressBound({}, MenuCommand::Down);
  run.frame(1.0f / 60);
  Color outline = justBelow();
  // Strong red rules out both the green background and the blue button, and the limit on blue
  // rules out plain white.
  EXPECT_GT(outline.r, 0.9f);
  EXPECT_LT(outline.b, 0.7f);
}

// The game's own run in a window with --stats prints its frames as a
// headless one does.
TEST(WindowedStatsTest, AWindowedRunPrintsTheFramesItPlayed) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  std::string error;
  if (!GlWindow::open({.width = 8, .height = 8, .hidden = true, .vsync = false}, error))
    GTEST_SKIP() << "no GL context on this machine: " << error;
  testfs::TempFolder dir{"windowed_stats"};
  RunnerOptions o;
  o.contentDir = QV_SOURCE_DIR "/tests/fixtures/hostiles";
  o.scene = "怪";
  o.dataDir = dir.string();
  o.frames = 5;
  o.width = 64;
  o.height = 48;
  o.stats = true;
  testing::internal::CaptureStderr();
  int code = runGame(o, gameRegistry());
  // The capture ends before the first assertion, which may leave the test early, and its text then
  // explains a failure.
  std::string err = testing::internal::GetCapturedStderr();
  ASSERT_EQ(code, 0) << err;
  EXPECT_NE(err.find("windowed: 5 frames"), std::string::npos) << err;
  // The line break belongs to the match: without it, 50 frames would pass for 5.
  EXPECT_NE(err.find("stats: frames 5\n"), std::string::npos) << err;
}

}  // namespace
}  // namespace qv
