#pragma once
// The objects and tags the game finds by name in every level: the content
// contract with the authored scenes.

#include <string_view>

namespace names {

// The player root: movement, run and sanity, the character controller and
// the footstep source; its position is the player's for every range test.
inline constexpr std::string_view kPlayer = "角色";
// The camera pivot under the player root.
inline constexpr std::string_view kPlayerPivot = "角色/空";
// The player's camera: touch look and the camera shake.
inline constexpr std::string_view kPlayerCamera = "角色/空/摄像机";
// The level's main canvas; the movement joystick is below it.
inline constexpr std::string_view kCanvas = "画布";
// The movement joystick's path below the main canvas.
inline constexpr std::string_view kJoystickUnderCanvas = "摇杆";
// The carrier of the level's global references.
inline constexpr std::string_view kPlayerCanvas = "玩家画布";
// Its first child is the frame-rate readout.
inline constexpr std::string_view kOtherLayers = "其他图层";

}  // namespace names

namespace tags {

// The player's body (and the mini-game character's); triggers react to it.
inline constexpr std::string_view kPlayer = "玩家";
// Every interactable object.
inline constexpr std::string_view kItem = "道具";
// The default tag; written to take an object out of the interaction scan.
inline constexpr std::string_view kUntagged = "Untagged";

}  // namespace tags
