#pragma once
// Every execution order the game relies on, in one table, so no folder has to
// know another's numbers. Lower runs first within a callback kind.

namespace order {

// The save restore starts before the interaction ray, so an arcade prize the
// ray grants on its first frame survives the restore.
inline constexpr int kSaveRestore = -100;
inline constexpr int kInteractionRay = 0;
// The vending machine starts after it too, so a fuel can released before the
// save shows again once the restore has put the presence flags back.
inline constexpr int kVendingMachine = 0;

// The random attacker updates after touch look, so the attacker's turn of
// the player wins over the look of that frame.
inline constexpr int kTouchLook = 0;
inline constexpr int kRandomAttacker = 100;

static_assert(kSaveRestore < kInteractionRay);
static_assert(kSaveRestore < kVendingMachine);
static_assert(kTouchLook < kRandomAttacker);

}  // namespace order
