#pragma once
// Item use: what pressing a marker does to what it points at. A pick-up goes
// into the backpack; a ladder, a door, a keypad, the lift, the TV, the arcade
// cabinet, the vending machine and the refuel point are driven with what the
// backpack holds.

namespace qv {
class GameObject;
}  // namespace qv
class 射线检测;

namespace items {
struct Interactable;

// 进入执行 on `o`, a candidate of `ray` under its marker, which `what` names.
void 进入执行(射线检测& ray, qv::GameObject& o, const Interactable& what);
}  // namespace items
