#pragma once
// The names the game stores values under: the one save slot with its keys (in
// the order a save point writes them), and the preference keys with the
// defaults every reader uses.

#include <string>
#include <string_view>
#include <type_traits>

namespace saveFile {

inline constexpr std::string_view kName = "QuorvaleSaveFile";

inline constexpr std::string_view kPlayerPlacement = "玩家位置信息";
inline constexpr std::string_view kSceneIndex = "场景编号保存";
inline constexpr std::string_view kBackpackIds = "背包内容";
inline constexpr std::string_view kBackpackCounts = "背包内容数量";
inline constexpr std::string_view kPresence = "场景中物体";
inline constexpr std::string_view kDoors = "门状态";
// After the others, and only in a level with a ladder: the pieces fitted.
// A save from before it reads as none.
inline constexpr std::string_view kLadderCount = "梯子数";

// A copy of the first save each level took, kept beside the save for the
// chapter select; one file per level, named after its build index.
inline constexpr std::string_view kChapterPrefix = "QuorvaleChapter";
inline std::string chapterFile(int buildIndex) {
  return std::string(kChapterPrefix) + std::to_string(buildIndex);
}

}  // namespace saveFile

namespace prefs {

template <class T>
struct Key {
  std::string_view name;
  T fallback;
};

// Picture quality: 0 low, 1 high, 2 highest.
inline constexpr Key<int> kQuality{"画质", 0};
// Touch look sensitivity.
inline constexpr Key<float> kSensitivity{"灵敏度", 0.1f};
// Footstep volume.
inline constexpr Key<float> kVolume{"音量", 1.0f};
// The mini-game marker, moving one way: not played, won, prize granted.
inline constexpr Key<std::string_view> kMiniGame{"小游戏", "没玩"};
inline constexpr std::string_view kMiniGameNotPlayed = "没玩";
inline constexpr std::string_view kMiniGameWon = "赢了";
inline constexpr std::string_view kMiniGameGranted = "没有";

}  // namespace prefs

// The player's own settings beyond the four above. Each default is what the
// game did before the setting existed; a stored value outside its range
// reads as the nearest valid one (common::preference reports it once).
namespace prefs {

template <class T>
struct Bounded {
  std::string_view name;
  T fallback;
  T min;
  T max;
};

// Flags: 0 off, 1 on.
inline constexpr Bounded<int> kInvertPitch{"反转竖直视角", 0, 0, 1};
inline constexpr Bounded<int> kInvertYaw{"反转水平视角", 0, 0, 1};
// Degrees of turn per pixel of the mouse's look finger and of the right
// stick's; "灵敏度" stays the touch screen's. All three share one range,
// which the settings panel's slider uses too: every value a slider ever
// stored stays what it was.
inline constexpr Bounded<float> kMouseSensitivity{"鼠标灵敏度", 0.1f, 0.01f, 1};
inline constexpr Bounded<float> kControllerSensitivity{"手柄灵敏度", 0.1f, 0.01f, 1};
// The range the footsteps' volume is read within: NaN or below 0 would
// silence them without a word.
inline constexpr Bounded<float> kFootstepVolume{kVolume.name, kVolume.fallback, 0, 1};
// The range touch look's sensitivity is read within.
inline constexpr Bounded<float> kTouchSensitivity{kSensitivity.name, kSensitivity.fallback, 0.01f,
                                                  1};
// The on-screen joystick: dead zone as a share of its reach (only once the
// player has stored one; until then each stick keeps its authored one), size
// and opacity as factors of the authored ones, and whether it stays where it is
// drawn (1) instead of landing under the finger (0).
inline constexpr Bounded<float> kStickDeadZone{"摇杆死区", 0.1f, 0, 0.9f};
inline constexpr Bounded<float> kStickSize{"摇杆大小", 1, 0.5f, 2};
inline constexpr Bounded<float> kStickOpacity{"摇杆透明度", 1, 0.1f, 1};
inline constexpr Bounded<int> kStickFixed{"摇杆固定", 0, 0, 1};
// Stick on the right, look on the left.
inline constexpr Bounded<int> kLeftHanded{"左手布局", 0, 0, 1};
// Captions for the sounds that matter, with their direction.
inline constexpr Bounded<int> kCaptions{"字幕", 0, 0, 1};
// A factor on the captions' own size, beside the UI's text size, and a dark
// box behind them (1).
inline constexpr Bounded<float> kCaptionSize{"字幕大小", 1, 0.75f, 2};
inline constexpr Bounded<int> kCaptionBox{"字幕背景", 0, 0, 1};
// A factor on every rumble and vibration; 0, as before it existed, sends none.
inline constexpr Bounded<float> kHaptics{"震动强度", 0, 0, 1};
// Frames per second, 0 for the platform's own pace; only these values.
inline constexpr Bounded<int> kFrameCap{"帧率上限", 0, 0, 120};
inline constexpr int kFrameCaps[] = {0, 25, 60, 90, 120};
// While on: a cap of kBatteryFrameCap and the low picture.
inline constexpr Bounded<int> kBatterySaver{"省电模式", 0, 0, 1};
inline constexpr int kBatteryFrameCap = 30;
// A factor on every UI text's size.
inline constexpr Bounded<float> kTextScale{"文字大小", 1, 0.75f, 1.5f};
// A gamma on the 3D picture (never the UI): above 1 lifts the dark.
inline constexpr Bounded<float> kBrightness{"亮度", 1, 0.5f, 2.5f};
// Set once the first start's brightness and flashing screen was confirmed.
inline constexpr Bounded<int> kComfortConfirmed{"亮度已校准", 0, 0, 1};
// A factor on camera shake: 0 holds the camera still.
inline constexpr Bounded<float> kShakeScale{"镜头晃动", 1, 0, 1};
// Horizontal degrees at 16:9; only once the player has stored one, until then
// each camera keeps the field of view its level authored. The fallback is the
// player prefab's 65 vertical degrees.
inline constexpr Bounded<float> kFieldOfView{"视野", 97.1f, 60, 100};
// Flashes and glitches drawn as soft changes below three a second.
inline constexpr Bounded<int> kReducedFlashing{"减少闪烁", 0, 0, 1};
// The run button: 0 a tap starts and stops running, 1 running lasts while it is held.
inline constexpr Bounded<int> kRunHeld{"跑步方式", 0, 0, 1};
// The string table shown: a file name under content/strings without ".json".
inline constexpr Key<std::string_view> kLanguage{"语言", "zh"};

}  // namespace prefs

namespace prefs {

// The player's own key and controller bindings, a table in the form of
// content/input/bindings.json that replaces only what it names.
inline constexpr Key<std::string_view> kBindings{"按键绑定", ""};

}  // namespace prefs

namespace prefs {

// How the last run ended, for the title's next start: empty, the hostile
// whose touch ended the game (kTakenByAttacker, kTakenBySkinStealer), or
// kGameFinished after the ending. A new game or a continue clears it.
inline constexpr Key<std::string_view> kLastEnding{"上次结局", ""};
inline constexpr std::string_view kTakenByAttacker = "袭击者";
inline constexpr std::string_view kTakenBySkinStealer = "切皮者";
inline constexpr std::string_view kGameFinished = "通关";
// Set by the ending and never cleared: the title offers the chapters reached.
inline constexpr Bounded<int> kEverFinished{"已通关", 0, 0, 1};

// The documents and papers read, in the order first read, as their texts in
// the default language (the string-table keys), each ended by kNotebookEnd.
inline constexpr Key<std::string_view> kNotebook{"笔记本", ""};
inline constexpr char kNotebookEnd = '\x1e';

enum class Type { Int, Float, String };

struct Typed {
  std::string_view name;
  Type type;
};

template <class T>
constexpr Typed typed(Key<T> key) {
  if constexpr (std::is_same_v<T, int>)
    return {key.name, Type::Int};
  else if constexpr (std::is_same_v<T, float>)
    return {key.name, Type::Float};
  else
    return {key.name, Type::String};
}

template <class T>
constexpr Typed typed(Bounded<T> key) {
  return typed(Key<T>{key.name, key.fallback});
}

// Every key above with the type the game reads it as; a value stored under
// another type would read as the default.
inline constexpr Typed kAll[] = {
    typed(kQuality),          typed(kSensitivity),
    typed(kVolume),           typed(kMiniGame),
    typed(kInvertPitch),      typed(kInvertYaw),
    typed(kMouseSensitivity), typed(kControllerSensitivity),
    typed(kStickDeadZone),    typed(kStickSize),
    typed(kStickOpacity),     typed(kStickFixed),
    typed(kLeftHanded),       typed(kCaptions),
    typed(kFrameCap),         typed(kBatterySaver),
    typed(kTextScale),        typed(kLanguage),
    typed(kBindings),         typed(kLastEnding),
    typed(kBrightness),       typed(kComfortConfirmed),
    typed(kShakeScale),       typed(kFieldOfView),
    typed(kReducedFlashing),  typed(kCaptionSize),
    typed(kCaptionBox),       typed(kHaptics),
    typed(kRunHeld),          typed(kEverFinished),
    typed(kNotebook),
};

}  // namespace prefs
