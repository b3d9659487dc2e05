#pragma once
// The interactable objects item use knows, by the name the level author
// gives them: one table, read by item use and by the linter, so the two
// cannot disagree.

#include <string_view>

namespace items {

enum class Interaction {
  PickUp,      // into the backpack as item `value`
  Ladder,      // fit the ladder pieces
  Paper,       // show page `value`
  Key,         // a key (its 钥匙器 names the item)
  KeyDoor,     // a door that wants a key
  KeypadDoor,  // a door with a code
  Elevator,
  Tv,
  Arcade,
  Vending,
  Refuel,
};

struct Interactable {
  std::string_view name;
  Interaction kind;
  int value = 0;
};

// Item numbers of the pick-ups.
inline constexpr int kLadderPiece = 1;
inline constexpr int kArcadeCoin = 6;
inline constexpr int kFuelCan = 7;
inline constexpr int kAlmondWater = 8;
inline constexpr int kIdCard = 9;
inline constexpr int kUsbStick = 10;

// The items whose number the code fixes, by the name their backpack slot
// template carries (the slot shows it). Keys are numbered by the level.
struct FixedItem {
  int number;
  std::string_view slotName;
};
inline constexpr FixedItem kFixedItems[] = {
    {kLadderPiece, "梯子碎片"}, {kArcadeCoin, "金币"}, {kFuelCan, "油桶"},
    {kAlmondWater, "杏仁水"},   {kIdCard, "身份证"},   {kUsbStick, "u盘"},
};

inline constexpr Interactable kInteractables[] = {
    {"01", Interaction::PickUp, kLadderPiece},
    {"梯子", Interaction::Ladder},
    {"纸质1", Interaction::Paper, 0},
    {"纸质2", Interaction::Paper, 1},
    {"钥匙", Interaction::Key},
    {"门触发器", Interaction::KeyDoor},
    {"密码门装置", Interaction::KeypadDoor},
    {"电梯", Interaction::Elevator},
    {"电视", Interaction::Tv},
    {"游戏机", Interaction::Arcade},
    {"售卖机", Interaction::Vending},
    {"油桶", Interaction::PickUp, kFuelCan},
    {"u盘", Interaction::PickUp, kUsbStick},
    {"身份证", Interaction::PickUp, kIdCard},
    {"杏仁水", Interaction::PickUp, kAlmondWater},
    {"电梯加油", Interaction::Refuel},
};

// The entry for an object's name, or null when item use ignores it.
constexpr const Interactable* interactableNamed(std::string_view name) {
  for (const Interactable& i : kInteractables) {
    if (i.name == name)
      return &i;
  }
  return nullptr;
}

// The name of the one interactable of a kind (Key, KeyDoor, ...).
constexpr std::string_view interactableName(Interaction kind) {
  for (const Interactable& i : kInteractables) {
    if (i.kind == kind)
      return i.name;
  }
  return {};
}

}  // namespace items
