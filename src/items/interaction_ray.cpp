#include "items/interaction_ray.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "common/fault.h"
#include "common/keys.h"
#include "common/names.h"
#include "common/save_faults.h"
#include "common/scene_requests.h"
#include "common/screen.h"
#include "common/sound.h"
#include "common/stores.h"
#include "items/arcade_cabinet.h"
#include "items/elevator_code.h"
#include "items/elevator_refuel.h"
#include "items/item_presence.h"
#include "items/key_door_trigger.h"
#include "items/key_holder.h"
#include "items/ladder_count.h"
#include "items/paper_drag.h"
#include "items/password_door_settings.h"
#include "items/vending_machine.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/physics_world.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/text.h"
#include "player/first_person_movement.h"
#include "player/global_references.h"
#include "player/run_and_sanity.h"

QV_DEFINE_TYPE(射线检测, "射线检测", qv::Component)

射线检测* levelBackpack(const qv::Run& run) {
  qv::GameObject* canvas = run.find(names::kPlayerCanvas);
  全局变量* globals = canvas ? canvas->getComponent<全局变量>() : nullptr;
  return globals ? globals->背包.get() : nullptr;
}

void 射线检测::reflect(qv::TypeBuilder<射线检测>& type) {
  type.field("射线检测距离", &射线检测::射线检测距离)
      .field("可拾取的物体", &射线检测::可拾取的物体)
      .field("摄像机", &射线检测::摄像机)
      .field("跟随物体1", &射线检测::跟随物体1)
      .field("跟随物体2", &射线检测::跟随物体2)
      .field("拾取声音", &射线检测::拾取声音)
      .field("错误声音", &射线检测::错误声音)
      .field("获胜声音", &射线检测::获胜声音)
      .field("音频播放器", &射线检测::音频播放器)
      .field("id", &射线检测::id)
      .field("数量", &射线检测::数量)
      .field("显示器", &射线检测::显示器)
      .field("背包", &射线检测::背包)
      .field("画布", &射线检测::画布)
      .field("对象池", &射线检测::对象池)
      .field("是否检测", &射线检测::是否检测)
      .field("提示信息", &射线检测::提示信息)
      .field("不允许等于的物体", &射线检测::不允许等于的物体)
      .field("纸质显示", &射线检测::纸质显示)
      .field("纸质", &射线检测::纸质)
      .field("纸质材质", &射线检测::纸质材质)
      .field("音效合集", &射线检测::音效合集)
      .field("可拾取物品存在判定", &射线检测::可拾取物品存在判定)
      .field("CG", &射线检测::CG)
      .field("当前是否可使用杏仁水", &射线检测::当前是否可使用杏仁水)
      .action("捡起1", &射线检测::捡起1)
      .action("捡起2", &射线检测::捡起2)
      .action("显示背包", &射线检测::显示背包)
      .action("关闭背包", &射线检测::关闭背包)
      .action("关闭纸质", &射线检测::关闭纸质)
      .action("玩家喝掉杏仁水", &射线检测::玩家喝掉杏仁水)
      .action("清空背包", &射线检测::清空背包)
      .executionOrder(kExecutionOrder);
}

// ------------------------------------------------ first frame

void 射线检测::start() {
  keepBackpackParallel();
  takePlayerCamera();
  当前是否可使用杏仁水 = true;
  音频播放器 = getComponent<qv::AudioSource>();
  grantArcadePrize();
  // The list only ever holds a handful; no growth on the per-frame path.
  可拾取的物体.reserve(8);
  found_.reserve(32);
}

// Every backpack step reads 数量 at the positions of id; lists authored
// with different lengths would read past the end, so the counts are made
// to match (a missing count is one item) and the fault is reported.
void 射线检测::keepBackpackParallel() {
  if (数量.size() == id.size())
    return;
  common::reportFault(*this, "数量", "数量 and id differ in length; counts set to match");
  数量.resize(id.size(), 1);
}

void 射线检测::takePlayerCamera() {
  qv::GameObject* player = run().find(names::kPlayer);
  移动* movement = player ? player->getComponent<移动>() : nullptr;
  if (!movement) {
    common::reportFault(*this, "摄像机", "no 移动 on 角色 to take the player's camera from");
    return;
  }
  摄像机 = movement->摄像机;
}

// The coin is held from here on, but "小游戏" stays "赢了" until a save point
// saves a backpack it was granted into: a death before that reloads the
// saved backpack, and the coin is granted again instead of lost.
void 射线检测::grantArcadePrize() {
  if (common::preference(run(), prefs::kMiniGame) != prefs::kMiniGameWon)
    return;
  共同部分(kArcadeCoin);
}

// ------------------------------------------------ the scan

void 射线检测::update() {
  if (!是否检测)
    scan();
  处理显示信息();
  // A save point's write that failed is learnt a frame or more later.
  for (const std::string& text : common::takeSaveFaultTexts(*this))
    showHint(text);
}

void 射线检测::scan() {
  forgetGoneCandidates();
  if (!摄像机) {
    if (faults_.first("摄像机"))
      common::reportFault(*this, "摄像机", "no player camera: nothing is scanned");
    return;
  }
  run().findAllWithTag(tags::kItem, found_);
  qv::Vec3 eye = 摄像机->position();
  qv::Vec3 forward = 摄像机->forward();
  for (qv::GameObject* o : found_)
    examine(*o, eye, forward);
}

void 射线检测::examine(qv::GameObject& o, qv::Vec3 eye, qv::Vec3 forward) {
  qv::Vec3 at = o.transform().position();
  float d = qv::distance(eye, at);
  if (d < 射线检测距离) {
    float angle = qv::angle(forward, at - eye);
    if (std::fabs(angle) < kConeDegrees) {
      if (!isCandidate(o) && !(不允许等于的物体 == &o))
        可拾取的物体.emplace_back(&o);
    } else {
      removeCandidate(o);
    }
  } else {
    removeCandidate(o);
  }
}

bool 射线检测::isCandidate(const qv::GameObject& o) const {
  return std::any_of(可拾取的物体.begin(), 可拾取的物体.end(),
                     [&](const qv::Ref<qv::GameObject>& c) { return c == &o; });
}

void 射线检测::removeCandidate(const qv::GameObject& o) {
  auto it = std::find_if(可拾取的物体.begin(), 可拾取的物体.end(),
                         [&](const qv::Ref<qv::GameObject>& c) { return c == &o; });
  if (it != 可拾取的物体.end())
    可拾取的物体.erase(it);
}

// A candidate destroyed by something other than a pick-up is never found
// again, so only this lets it go. Nor is one untagged for good (a used lift
// control, an accepted keypad): left in its slot it would hold the first
// marker, and its key, hidden over nothing.
void 射线检测::forgetGoneCandidates() {
  std::erase_if(可拾取的物体,
                [](const qv::Ref<qv::GameObject>& c) { return !c || !c->compareTag(tags::kItem); });
}

// ------------------------------------------------ the markers

void 射线检测::处理显示信息() {
  if (!可拾取的物体.empty()) {
    showMarker(跟随物体1, 0, "跟随物体1");
    if (可拾取的物体.size() >= 2)
      showMarker(跟随物体2, 1, "跟随物体2");
    if (可拾取的物体.size() == 1)
      hideMarker(跟随物体2);
  } else if (跟随物体1 && 跟随物体1->activeSelf()) {
    跟随物体1->setActive(false);
    hideMarker(跟随物体2);
  }
}

void 射线检测::showMarker(const qv::Ref<qv::GameObject>& marker, int index, const char* field) {
  if (!marker) {
    if (faults_.first(field))
      common::reportFault(*this, field, std::string(field) + " (a marker) is not set");
    return;
  }
  qv::GameObject* candidate = 可拾取的物体[std::size_t(index)].get();
  bool shown = candidate && candidate->activeSelf() && 处理位置信息(*marker, index);
  // Out of sight stays a candidate, as the scan keeps it, but is not
  // pressed: its marker would be over a wall or off the screen.
  outOfSight_[std::size_t(index)] = candidate && candidate->activeSelf() && !shown;
  marker->setActive(shown);
}

void 射线检测::hideMarker(const qv::Ref<qv::GameObject>& marker) {
  if (marker && marker->activeSelf())
    marker->setActive(false);
}

bool 射线检测::处理位置信息(qv::GameObject& marker, int index) {
  qv::GameObject& candidate = *可拾取的物体[std::size_t(index)];
  switch (common::placeOnScreen(run(), marker.transform(), candidate.transform().position())) {
    case common::Placement::Shown:
      return inSight(candidate);
    case common::Placement::Behind:
      return false;
    case common::Placement::NoCamera:
      if (faults_.first("main camera"))
        common::reportFault(*this, "main camera", "no main camera to place the markers with");
      return true;
  }
  return true;
}

// The scan has no walls in it; a marker does. Only something solid in
// between hides it, not the candidate's own body or what holds it, nor the
// surface it sits on (the last few centimetres before it).
bool 射线检测::inSight(const qv::GameObject& candidate) const {
  qv::PhysicsWorld* physics = run().system<qv::PhysicsWorld>();
  if (!physics || !摄像机)
    return true;
  qv::Vec3 eye = 摄像机->position();
  qv::Vec3 to = candidate.transform().position() - eye;
  float d = to.magnitude();
  if (!(d > kSightSlack))
    return true;
  std::optional<qv::RaycastHit> hit = physics->raycast(eye, to / d, d);
  if (!hit || !hit->gameObject)
    return true;
  const qv::Transform& by = hit->gameObject->transform();
  if (&by == &candidate.transform() || by.isChildOf(candidate.transform()) ||
      candidate.transform().isChildOf(by))
    return true;
  return !(hit->distance < d - kSightSlack);
}

// ------------------------------------------------ item use

void 射线检测::捡起1() {
  进入执行(0);
}

void 射线检测::捡起2() {
  进入执行(1);
}

void 射线检测::进入执行(int jjx) {
  // A marker pressed in the frame its candidate went does nothing.
  if (jjx < 0 || std::size_t(jjx) >= 可拾取的物体.size() || !可拾取的物体[std::size_t(jjx)])
    return;
  if (std::size_t(jjx) < outOfSight_.size() && outOfSight_[std::size_t(jjx)])
    return;
  qv::GameObject& o = *可拾取的物体[std::size_t(jjx)];
  const items::Interactable* what = items::interactableNamed(o.name());
  if (!what)
    return;
  switch (what->kind) {
    case items::Interaction::PickUp:
      pickUp(o, what->value);
      break;
    case items::Interaction::Ladder:
      useLadder(o);
      break;
    case items::Interaction::Paper:
      showPaper(what->value);
      break;
    case items::Interaction::Key:
      pickUpKey(o);
      break;
    case items::Interaction::KeyDoor:
      useKeyDoor(o);
      break;
    case items::Interaction::KeypadDoor:
      useKeypadDoor(o);
      break;
    case items::Interaction::Elevator:
      useElevator(o);
      break;
    case items::Interaction::Tv:
      useTv(o);
      break;
    case items::Interaction::Arcade:
      useArcadeCabinet(o);
      break;
    case items::Interaction::Vending:
      useVendingMachine(o);
      break;
    case items::Interaction::Refuel:
      useRefuelPoint(o);
      break;
  }
}

void 射线检测::pickUp(qv::GameObject& o, int n) {
  markTaken(o);
  是否检测 = true;
  不允许等于的物体 = &o;
  removeCandidate(o);
  run().destroyImmediate(o);
  播放拾取音效();
  是否检测 = false;
  共同部分(n);
}

void 射线检测::pickUpKey(qv::GameObject& o) {
  钥匙器* key = o.getComponent<钥匙器>();
  if (!key) {
    common::reportFault(*this, "可拾取的物体",
                        "the key " + o.path() + " has no 钥匙器: it is left where it is");
    return;
  }
  pickUp(o, key->钥匙id);
}

void 射线检测::markTaken(qv::GameObject& o) {
  物品存在* presence = o.getComponent<物品存在>();
  if (!presence) {
    common::reportFault(
        *this, "可拾取的物体",
        "the pick-up " + o.path() + " has no 物品存在: it will be back after a restore");
    return;
  }
  setPresenceFlag(presence->物品编号, *presence);
}

void 射线检测::useLadder(qv::GameObject& o) {
  梯子数量* ladder = o.getComponent<梯子数量>();
  if (!ladder) {
    common::reportFault(*this, "可拾取的物体", "the ladder " + o.path() + " has no 梯子数量");
    return;
  }
  bool handled = false;
  for (std::size_t k = 0; k < id.size(); ++k) {
    if (id[k] != kLadderPiece)
      continue;
    ladder->梯子数 += 数量[k];
    if (ladder->梯子数 >= kLadderPieces) {
      common::loadScene(*this, CG);
    } else {
      showHint(ladderHint("还差", ladder->梯子数));
      ladder->检测梯子();
      播放音效(错误声音.get());
      检测是否删除物品(int(k));
    }
    handled = true;
  }
  if (!handled && ladder->梯子数 <= kLadderPieces - 1) {
    showHint(ladderHint("需要", ladder->梯子数));
    ladder->检测梯子();
    播放音效(错误声音.get());
  }
}

std::string 射线检测::ladderHint(const char* lead, int fitted) const {
  return std::string(lead) + std::to_string(kLadderPieces - fitted) + "个梯子碎片";
}

void 射线检测::showPaper(int q) {
  common::setActive(*this, 画布, "画布", false);
  common::setActive(*this, 纸质显示, "纸质显示", true);
  playFromCollection(kPaperSound);
  qv::MeshRenderer* page = 纸质 ? 纸质->getComponentInChildren<qv::MeshRenderer>() : nullptr;
  if (!page)
    common::reportFault(*this, "纸质", "no mesh renderer on 纸质 to show the page on");
  else if (std::size_t(q) >= 纸质材质.size() || !纸质材质[std::size_t(q)])
    common::reportFault(*this, "纸质材质", "纸质材质 has no page " + std::to_string(q));
  else
    page->material = 纸质材质[std::size_t(q)];
  全局变量::setLook(run(), false, gameObject().path() + ": " + type().name);
}

void 射线检测::useKeyDoor(qv::GameObject& o) {
  门触发器需要的钥匙* door = o.getComponent<门触发器需要的钥匙>();
  if (!door) {
    common::reportFault(*this, "可拾取的物体",
                        "the door trigger " + o.path() + " has no 门触发器需要的钥匙");
    return;
  }
  int k = entryOf(door->id);
  if (k >= 0) {
    showHint("已打开");
    playFromCollection(kUnlockSound);
    检测是否删除物品(k);
    common::setActive(*door, door->钥匙, "钥匙", true);
    door->startSequence(door->开门1());
  } else {
    showHint("需要" + door->钥匙名字);
    playFromCollection(kLockedSound);
  }
}

void 射线检测::useKeypadDoor(qv::GameObject& o) {
  密码门设置* keypad = o.getComponent<密码门设置>();
  if (!keypad) {
    common::reportFault(*this, "可拾取的物体",
                        "the keypad device " + o.path() + " has no 密码门设置");
    return;
  }
  if (presenceFlag(keypad->物品编号, *keypad))
    return;
  keypad->显示(画布.get());
}

void 射线检测::useElevator(qv::GameObject& o) {
  o.setTag(std::string(tags::kUntagged));
  qv::Transform* parent = o.transform().parent();
  电梯代码* elevator = parent ? parent->gameObject().getComponent<电梯代码>() : nullptr;
  if (!elevator) {
    common::reportFault(*this, "可拾取的物体",
                        "the elevator control " + o.path() + " has no 电梯代码 on its parent");
    return;
  }
  elevator->电梯启动();
}

void 射线检测::useTv(qv::GameObject& o) {
  门触发器需要的钥匙* tv = o.getComponent<门触发器需要的钥匙>();
  if (!tv) {
    common::reportFault(*this, "可拾取的物体", "the TV " + o.path() + " has no 门触发器需要的钥匙");
    return;
  }
  int k = entryOf(tv->id);
  if (k >= 0) {
    检测是否删除物品(k);
    common::loadScene(*this, std::string_view("电视过度场景"));
  } else {
    showHint("需要" + tv->钥匙名字);
    playFromCollection(kLockedSound);
  }
}

void 射线检测::useArcadeCabinet(qv::GameObject& o) {
  游戏机代码* cabinet = o.getComponent<游戏机代码>();
  if (!cabinet) {
    common::reportFault(*this, "可拾取的物体",
                        "the arcade cabinet " + o.path() + " has no 游戏机代码");
    return;
  }
  freezePlayer();
  cabinet->打开选项画布();
}

void 射线检测::useVendingMachine(qv::GameObject& o) {
  售卖机* machine = o.getComponent<售卖机>();
  if (!machine) {
    common::reportFault(*this, "可拾取的物体",
                        "the vending machine " + o.path() + " has no 售卖机");
    return;
  }
  freezePlayer();
  machine->开启售卖界面(has(kArcadeCoin));
}

void 射线检测::useRefuelPoint(qv::GameObject& o) {
  if (!has(kFuelCan))
    return;
  电梯加油* refuel = o.getComponent<电梯加油>();
  if (!refuel) {
    common::reportFault(*this, "可拾取的物体", "the refuel point " + o.path() + " has no 电梯加油");
    return;
  }
  freezePlayer();
  refuel->启动();
}

void 射线检测::freezePlayer() {
  全局变量::使玩家不可移动(run());
}

// ------------------------------------------------ the backpack

int 射线检测::entryOf(int n) const {
  auto it = std::find(id.begin(), id.end(), n);
  return it == id.end() ? -1 : int(it - id.begin());
}

void 射线检测::共同部分(int n) {
  int k = entryOf(n);
  if (k >= 0) {
    数量[std::size_t(k)] += 1;
  } else {
    id.push_back(n);
    数量.push_back(1);
  }
}

void 射线检测::去除某件物品(int index) {
  if (index < 0 || std::size_t(index) >= id.size() || std::size_t(index) >= 数量.size()) {
    common::reportFault(*this, "entry",
                        "no backpack entry " + std::to_string(index) + " to remove");
    return;
  }
  id.erase(id.begin() + index);
  数量.erase(数量.begin() + index);
}

void 射线检测::检测是否删除物品(int index) {
  if (id.size() > 1)
    去除某件物品(index);
  else
    清空背包();
}

void 射线检测::清空背包() {
  数量 = {};
  id = {};
}

void 射线检测::useOneAt(int k) {
  int c = 数量[std::size_t(k)];
  if (c >= 2)
    数量[std::size_t(k)] = c - 1;
  else
    检测是否删除物品(k);
}

void 射线检测::显示背包() {
  common::setActive(*this, 背包, "背包", true);
  freezePlayer();
  if (!显示器) {
    common::reportFault(*this, "显示器", "显示器 is not set: the backpack panel shows no slots");
    return;
  }
  for (std::size_t k = 0; k < id.size() && k < 数量.size(); ++k)
    addSlot(int(k));
}

void 射线检测::addSlot(int k) {
  int n = id[std::size_t(k)];
  if (n < 1 || std::size_t(n) > 对象池.size() || !对象池[std::size_t(n - 1)]) {
    common::reportFault(*this, "对象池",
                        "对象池 has no slot template for item " + std::to_string(n) + " (element " +
                            std::to_string(n - 1) + "): its slot is left out");
    return;
  }
  qv::GameObject& slot = run().instantiate(*对象池[std::size_t(n - 1)], qv::Vec3{},
                                           qv::Quat::identity(), &显示器->transform());
  // The copy itself rather than child k of 显示器, so a skipped slot does not
  // shift every count after it onto the wrong item.
  qv::Transform* label = slot.transform().child(0);
  qv::Text* text = label ? label->gameObject().getComponent<qv::Text>() : nullptr;
  if (!text) {
    common::reportFault(
        *this, "对象池",
        "the slot template for item " + std::to_string(n) + " has no text on its first child");
    return;
  }
  text->text = std::to_string(数量[std::size_t(k)]);
}

void 射线检测::关闭背包() {
  common::setActive(*this, 背包, "背包", false);
  全局变量::使玩家恢复移动(run());
  if (!显示器)
    return;
  qv::Transform& slots = 显示器->transform();
  for (std::size_t i = 0; i < slots.childCount(); ++i)
    run().destroy(slots.child(i)->gameObject());
}

void 射线检测::关闭纸质() {
  common::setActive(*this, 画布, "画布", true);
  qv::Transform* page = 纸质显示 ? 纸质显示->transform().child(0) : nullptr;
  纸质拖动* drag = page ? page->gameObject().getComponent<纸质拖动>() : nullptr;
  if (drag) {
    page->setLocalEulerAngles({0, 0, 0});
    drag->归零();
  } else {
    common::reportFault(*this, "纸质显示", "the first child of 纸质显示 has no 纸质拖动");
  }
  common::setActive(*this, 纸质显示, "纸质显示", false);
  全局变量::setLook(run(), true, gameObject().path() + ": " + type().name);
}

void 射线检测::玩家喝掉杏仁水() {
  if (!当前是否可使用杏仁水)
    return;
  int k = entryOf(kAlmondWater);
  if (k < 0) {
    showHint("没有足够的杏仁水");
    return;
  }
  使用杏仁水1();
  useOneAt(k);
}

void 射线检测::使用杏仁水1() {
  qv::GameObject* player = run().find(names::kPlayer);
  跑步和san值组件* sanity = player ? player->getComponent<跑步和san值组件>() : nullptr;
  if (sanity)
    sanity->使用杏仁水();
  else
    common::reportFault(*this, "跑步和san值组件", "no 跑步和san值组件 on 角色 to drink with");
  当前是否可使用杏仁水 = false;
  startSequence(wdwad());
}

qv::Sequence 射线检测::wdwad() {
  co_await qv::waitSeconds(kAlmondWaterCooldown);
  当前是否可使用杏仁水 = true;
}

// ------------------------------------------------ hints, sounds, presence

void 射线检测::showHint(std::string_view text) {
  run().trace().emit("hint", {{"text", text}, {"object", gameObject().path()}});
  if (!提示信息 || !画布) {
    common::reportFault(*this, "提示信息", "提示信息 or 画布 is not set: the hint is not shown");
    return;
  }
  qv::GameObject& hint = run().instantiate(*提示信息, &画布->transform(), true);
  qv::Transform* first = hint.transform().child(0);
  qv::Text* label = first ? first->gameObject().getComponent<qv::Text>() : nullptr;
  if (!label) {
    common::reportFault(*this, "提示信息 text", "the first child of 提示信息 has no text");
    return;
  }
  label->text = std::string(text);
}

void 射线检测::播放拾取音效() {
  common::playClip(*this, 音频播放器, 拾取声音.get(), "拾取声音");
}

void 射线检测::播放音效(qv::AudioClip* clip) {
  common::playClip(*this, 音频播放器, clip, "a sound");
}

void 射线检测::playFromCollection(std::size_t i) {
  if (qv::AudioClip* clip = common::clipAt(*this, 音效合集, i, "音效合集"))
    播放音效(clip);
}

bool 射线检测::presenceFlag(int number, const qv::Component& asker) const {
  if (number < 0 || std::size_t(number) >= 可拾取物品存在判定.size()) {
    common::reportFault(asker, "物品编号",
                        "presence number " + std::to_string(number) + " is past the " +
                            std::to_string(可拾取物品存在判定.size()) + " presence flags of " +
                            gameObject().path());
    return false;
  }
  return 可拾取物品存在判定[std::size_t(number)];
}

void 射线检测::setPresenceFlag(int number, const qv::Component& asker) {
  if (number < 0 || std::size_t(number) >= 可拾取物品存在判定.size()) {
    presenceFlag(number, asker);
    return;
  }
  可拾取物品存在判定[std::size_t(number)] = true;
}
