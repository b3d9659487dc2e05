/*
 * Carries out one press on a marker: 进入执行 picks a handler by the kind of interactable, and the
 * handler combines the ray's backpack with a component on the pressed object or its parent. A
 * handler that needs such a component looks it up before it takes an item or freezes the player,
 * so a wrongly set up object ends in a reported fault. A pick-up without 物品存在 is the exception and
 * is still taken. Keys and plain pick-ups share pickUp, which destroys the object. No state is
 * kept here: it lives in the ray, the object's components and, for papers, the notebook.
 */
#include "items/item_use.h"

#include <string>
#include <string_view>

#include "common/fault.h"
#include "common/names.h"
#include "common/scene_requests.h"
#include "items/arcade_cabinet.h"
#include "items/elevator_code.h"
#include "items/elevator_refuel.h"
#include "items/interactables.h"
#include "items/interaction_ray.h"
#include "items/item_presence.h"
#include "items/key_door_trigger.h"
#include "items/key_holder.h"
#include "items/ladder_count.h"
#include "items/notebook.h"
#include "items/password_door_settings.h"
#include "items/vending_machine.h"
#include "platform/audio/audio_clip.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/text.h"
#include "player/global_references.h"

namespace items {
namespace {

// The same 4 as 梯子数量::kPieces but written separately, so the two must change together, or the
// count that finishes a ladder no longer matches the pieces it can show.
constexpr int kLadderPieces = 4;

// A missing 物品存在 is reported but does not stop the caller: the item is still picked up, only
// without a flag to remember it.
void markTaken(射线检测& ray, qv::GameObject& o) {
  物品存在* presence = o.getComponent<物品存在>();
  if (!presence) {
    common::reportFault(
        ray, "可拾取的物体",
        "the pick-up " + o.path() + " has no 物品存在: it will be back after a restore");
    return;
  }
  // The 物品存在 is passed as the asker, so a number past the flag list is reported against the
  // pick-up and not against the ray.
  ray.setPresenceFlag(presence->物品编号, *presence);
}

// The flag and the candidate list need the live object, so both are handled before
// destroyImmediate. n is a copy and stays usable once the object and its components are gone.
void pickUp(射线检测& ray, qv::GameObject& o, int n) {
  markTaken(ray, o);
  ray.是否检测 = true;
  ray.不允许等于的物体 = &o;
  ray.removeCandidate(o);
  ray.run().destroyImmediate(o);
  ray.播放拾取音效();
  ray.是否检测 = false;
  ray.共同部分(n);
}

void pickUpKey(射线检测& ray, qv::GameObject& o) {
  钥匙器* key = o.getComponent<钥匙器>();
  if (!key) {
    common::reportFault(ray, "可拾取的物体",
                        "the key " + o.path() + " has no 钥匙器: it is left where it is");
    return;
  }
  // 钥匙id is copied into the argument before pickUp destroys the object and `key` with it, so
  // nothing may read `key` after this call.
  pickUp(ray, o, key->钥匙id);
}

// The number is what is still to fit: with 1 fitted and the lead "还差" the hint reads "还差3个梯子碎片".
std::string ladderHint(const char* lead, int fitted) {
  return std::string(lead) + std::to_string(kLadderPieces - fitted) + "个梯子碎片";
}

// Adds the count of a ladder-piece entry to the pieces already fitted. With 1 fitted and an entry
// of 2 the sum is 3: the hint asks for 1 more and the fitted pieces are shown. An entry of 3 makes
// 4, which loads scene CG and leaves the entry alone.
void useLadder(射线检测& ray, qv::GameObject& o) {
  梯子数量* ladder = o.getComponent<梯子数量>();
  if (!ladder) {
    common::reportFault(ray, "可拾取的物体", "the ladder " + o.path() + " has no 梯子数量");
    return;
  }
  bool handled = false;
  for (std::size_t k = 0; k < ray.id.size(); ++k) {
    if (ray.id[k] != 射线检测::kLadderPiece)
      continue;
    ladder->梯子数 += ray.数量[k];
    if (ladder->梯子数 >= kLadderPieces) {
      common::loadScene(ray, ray.CG);
    } else {
      ray.showHint(ladderHint("还差", ladder->梯子数));
      ladder->检测梯子();
      ray.播放音效(ray.错误声音.get());
      ray.检测是否删除物品(int(k));
    }
    handled = true;
  }
  // No piece in the backpack: an untouched ladder asks for 4, and 检测梯子 changes nothing at 0. A
  // ladder already at 4 or more gives no hint.
  if (!handled && ladder->梯子数 <= kLadderPieces - 1) {
    ray.showHint(ladderHint("需要", ladder->梯子数));
    ladder->检测梯子();
    ray.播放音效(ray.错误声音.get());
  }
}

// The paper view's text ("纸页/字") goes into the notebook, its digits left out there.
void notePaper(射线检测& ray) {
  qv::Transform* words = ray.纸质显示 ? ray.纸质显示->transform().find("纸页/字") : nullptr;
  if (qv::Text* text = words ? words->gameObject().getComponent<qv::Text>() : nullptr)
    notebook::note(ray, text->text, true);
}

void showPaper(射线检测& ray, int q) {
  common::setActive(ray, ray.画布, "画布", false);
  common::setActive(ray, ray.纸质显示, "纸质显示", true);
  ray.playFromCollection(射线检测::kPaperSound);
  qv::MeshRenderer* page =
      ray.纸质 ? ray.纸质->getComponentInChildren<qv::MeshRenderer>() : nullptr;
  // A missing renderer or page is only reported, because the view is already open: the text is
  // still noted and the look still switched off. A negative q turns into a huge size_t, so the one
  // bounds test catches it too.
  if (!page)
    common::reportFault(ray, "纸质", "no mesh renderer on 纸质 to show the page on");
  else if (std::size_t(q) >= ray.纸质材质.size() || !ray.纸质材质[std::size_t(q)])
    common::reportFault(ray, "纸质材质", "纸质材质 has no page " + std::to_string(q));
  else
    page->material = ray.纸质材质[std::size_t(q)];
  notePaper(ray);
  全局变量::setLook(ray.run(), false, ray.gameObject().path() + ": " + ray.type().name);
}

void useKeyDoor(射线检测& ray, qv::GameObject& o) {
  门触发器需要的钥匙* door = o.getComponent<门触发器需要的钥匙>();
  if (!door) {
    common::reportFault(ray, "可拾取的物体",
                        "the door trigger " + o.path() + " has no 门触发器需要的钥匙");
    return;
  }
  int k = ray.entryOf(door->id);
  if (k >= 0) {
    ray.showHint("已打开");
    ray.playFromCollection(射线检测::kUnlockSound);
    ray.检测是否删除物品(k);
    common::setActive(*door, door->钥匙, "钥匙", true);
    // Started on the door and not on the ray, so the swing belongs to the door's own component.
    door->startSequence(door->开门1());
  } else {
    ray.showHint("需要" + door->钥匙名字);
    ray.playFromCollection(射线检测::kLockedSound);
  }
}

void useKeypadDoor(射线检测& ray, qv::GameObject& o) {
  密码门设置* keypad = o.getComponent<密码门设置>();
  if (!keypad) {
    common::reportFault(ray, "可拾取的物体",
                        "the keypad device " + o.path() + " has no 密码门设置");
    return;
  }
  // A set flag makes the press do nothing. A number past the flag list reads false, so that keypad
  // still shows its panel.
  if (ray.presenceFlag(keypad->物品编号, *keypad))
    return;
  keypad->显示(ray.画布.get());
}

void useElevator(射线检测& ray, qv::GameObject& o) {
  o.setTag(std::string(tags::kUntagged));
  qv::Transform* parent = o.transform().parent();
  电梯代码* elevator = parent ? parent->gameObject().getComponent<电梯代码>() : nullptr;
  if (!elevator) {
    common::reportFault(ray, "可拾取的物体",
                        "the elevator control " + o.path() + " has no 电梯代码 on its parent");
    return;
  }
  elevator->电梯启动();
}

void useTv(射线检测& ray, qv::GameObject& o) {
  门触发器需要的钥匙* tv = o.getComponent<门触发器需要的钥匙>();
  if (!tv) {
    common::reportFault(ray, "可拾取的物体", "the TV " + o.path() + " has no 门触发器需要的钥匙");
    return;
  }
  int k = ray.entryOf(tv->id);
  if (k >= 0) {
    ray.检测是否删除物品(k);
    common::loadScene(ray, std::string_view("电视过度场景"));
  } else {
    ray.showHint("需要" + tv->钥匙名字);
    ray.playFromCollection(射线检测::kLockedSound);
  }
}

void useArcadeCabinet(射线检测& ray, qv::GameObject& o) {
  游戏机代码* cabinet = o.getComponent<游戏机代码>();
  if (!cabinet) {
    common::reportFault(ray, "可拾取的物体",
                        "the arcade cabinet " + o.path() + " has no 游戏机代码");
    return;
  }
  // Freezing waits until the component is found: an early return after it would leave the player
  // frozen with no canvas opened.
  ray.freezePlayer();
  cabinet->打开选项画布();
}

void useVendingMachine(射线检测& ray, qv::GameObject& o) {
  售卖机* machine = o.getComponent<售卖机>();
  if (!machine) {
    common::reportFault(ray, "可拾取的物体", "the vending machine " + o.path() + " has no 售卖机");
    return;
  }
  ray.freezePlayer();
  // The machine only learns whether a coin is held; none is taken here.
  machine->开启售卖界面(ray.has(射线检测::kArcadeCoin));
}

void useRefuelPoint(射线检测& ray, qv::GameObject& o) {
  // Without a fuel can the press does nothing, not even a hint, and a missing 电梯加油 goes unreported
  // until a can is carried.
  if (!ray.has(射线检测::kFuelCan))
    return;
  电梯加油* refuel = o.getComponent<电梯加油>();
  if (!refuel) {
    common::reportFault(ray, "可拾取的物体", "the refuel point " + o.path() + " has no 电梯加油");
    return;
  }
  ray.freezePlayer();
  refuel->启动();
}

}  // namespace

// A pick-up or key may have destroyed `o` by the time this returns, so the caller must not use it
// afterwards.
void 进入执行(射线检测& ray, qv::GameObject& o, const Interactable& what) {
  // Every use but a paper's reads or writes the backpack by position.
  if (what.kind != Interaction::Paper && !ray.backpackParallel())
    return;
  switch (what.kind) {
    case Interaction::PickUp:
      pickUp(ray, o, what.value);
      break;
    case Interaction::Ladder:
      useLadder(ray, o);
      break;
    case Interaction::Paper:
      showPaper(ray, what.value);
      break;
    case Interaction::Key:
      pickUpKey(ray, o);
      break;
    case Interaction::KeyDoor:
      useKeyDoor(ray, o);
      break;
    case Interaction::KeypadDoor:
      useKeypadDoor(ray, o);
      break;
    case Interaction::Elevator:
      useElevator(ray, o);
      break;
    case Interaction::Tv:
      useTv(ray, o);
      break;
    case Interaction::Arcade:
      useArcadeCabinet(ray, o);
      break;
    case Interaction::Vending:
      useVendingMachine(ray, o);
      break;
    case Interaction::Refuel:
      useRefuelPoint(ray, o);
      break;
  }
}

}  // namespace items
