#pragma once
// The one save slot: the file new game deletes by name and the keys a save
// point writes, in the order it writes them.

#include <string_view>

namespace saveFile {

inline constexpr std::string_view kName = "QuorvaleSaveFile";

inline constexpr std::string_view kPlayerPlacement = "玩家位置信息";
inline constexpr std::string_view kSceneIndex = "场景编号保存";
inline constexpr std::string_view kBackpackIds = "背包内容";
inline constexpr std::string_view kBackpackCounts = "背包内容数量";
inline constexpr std::string_view kPresence = "场景中物体";
inline constexpr std::string_view kDoors = "门状态";

}  // namespace saveFile
