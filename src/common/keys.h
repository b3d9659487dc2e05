#pragma once
// The names the game stores values under: the one save slot with its keys (in
// the order a save point writes them), and the preference keys with the
// defaults every reader uses.

#include <string_view>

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
