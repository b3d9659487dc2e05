#include "items/interaction_ray.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "common/fault.h"
#include "common/keys.h"
#include "common/names.h"
#include "common/save_faults.h"
#include "common/screen.h"
#include "common/sound.h"
#include "common/stores.h"
#include "items/item_use.h"
#include "items/paper_drag.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/invariant.h"
#include "platform/physics/physics_world.h"
#include "platform/render/material.h"
#include "platform/ui/text.h"
#include "player/first_person_movement.h"
#include "player/global_references.h"
#include "player/run_and_sanity.h"

QV_DEFINE_TYPE(射线检测, "射线检测", qv::Component)

射线检测* levelBackpack(const qv::Run& run) {
  // Gives null when the canvas, its 全局变量 or the reference in it is missing, so callers have to
  // test the result.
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
  // Comes before the arcade prize, because adding an item writes to both lists and needs them
  // aligned.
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
  // With id {1, 7} and 数量 {2} the counts become {2, 1}; surplus counts at the end are cut off.
  数量.resize(id.size(), 1);
}

void 射线检测::takePlayerCamera() {
  qv::GameObject* player = run().find(names::kPlayer);
  移动* movement = player ? player->getComponent<移动>() : nullptr;
  if (!movement) {
    common::reportFault(*this, "摄像机", "no 移动 on 角色 to take the player's camera from");
    return;
  }
  // Replaces whatever camera the field held. When 移动 is not found, the early return above leaves
  // the field as it was.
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
  // A true 是否检测 pauses the scan rather than starting it; pickUp sets it while an object is being
  // removed. Markers and save messages carry on meanwhile.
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
  // Compares the object itself and not its name, so two objects with the same name are separate
  // candidates.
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
  // Marker one stands for element 0 and marker two for element 1; further candidates wait
  // unmarked. When element 0 of three is removed, the other two move up and take over the markers.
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

// ------------------------------------------------ the markers pressed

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
  if (const items::Interactable* what = items::interactableNamed(o.name()))
    items::进入执行(*this, o, *what);
}

void 射线检测::freezePlayer() {
  全局变量::使玩家不可移动(run());
}

// ------------------------------------------------ the backpack

int 射线检测::entryOf(int n) const {
  // Gives the position of the first match, or -1 when the item is not held. The position holds
  // only until an entry is removed.
  auto it = std::find(id.begin(), id.end(), n);
  return it == id.end() ? -1 : int(it - id.begin());
}

bool 射线检测::backpackParallel() {
  bool parallel = id.size() == 数量.size();
  QV_INVARIANT(parallel, "the backpack's id and 数量 hold one count per item");
  if (!parallel && faults_.first("数量 parallel"))
    common::reportFault(*this, "数量",
                        "数量 holds " + std::to_string(数量.size()) + " counts for " +
                            std::to_string(id.size()) + " items: the backpack is not used");
  return parallel;
}

void 射线检测::共同部分(int n) {
  if (!backpackParallel())
    return;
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
  // Both lists lose the same position, so later entries move down together and each count stays
  // with its item.
  id.erase(id.begin() + index);
  数量.erase(数量.begin() + index);
}

void 射线检测::检测是否删除物品(int index) {
  // With one entry left the whole backpack is cleared and index is not looked at.
  if (id.size() > 1)
    去除某件物品(index);
  else
    清空背包();
}

void 射线检测::清空背包() {
  数量 = {};
  id = {};
}

bool 射线检测::useOneAt(int k) {
  if (!backpackParallel() || k < 0 || std::size_t(k) >= 数量.size())
    return false;
  int c = 数量[std::size_t(k)];
  if (c >= 2)
    数量[std::size_t(k)] = c - 1;
  else
    检测是否删除物品(k);
  return true;
}

void 射线检测::显示背包() {
  common::setActive(*this, 背包, "背包", true);
  // Freezes the player before the test of 显示器, and 关闭背包 releases before its own test, so the pair
  // stays balanced without a slot display.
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
  // Item numbers start at 1 and the templates at 0: item 1 uses element 0 and item 10 uses element
  // 9.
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
  // Counting upward relies on destroy leaving the children in place during the loop; an immediate
  // removal would shift them and skip every second slot.
  for (std::size_t i = 0; i < slots.childCount(); ++i)
    run().destroy(slots.child(i)->gameObject());
}

void 射线检测::关闭纸质() {
  common::setActive(*this, 画布, "画布", true);
  qv::Transform* page = 纸质显示 ? 纸质显示->transform().child(0) : nullptr;
  纸质拖动* drag = page ? page->gameObject().getComponent<纸质拖动>() : nullptr;
  if (drag) {
    // Turns the page upright and resets the drag while the panel is still active, so the next
    // paper does not open in the last one's rotation.
    page->setLocalEulerAngles({0, 0, 0});
    drag->归零();
  } else {
    common::reportFault(*this, "纸质显示", "the first child of 纸质显示 has no 纸质拖动");
  }
  common::setActive(*this, 纸质显示, "纸质显示", false);
  全局变量::setLook(run(), true, gameObject().path() + ": " + type().name);
}

void 射线检测::玩家喝掉杏仁水() {
  if (!当前是否可使用杏仁水 || !backpackParallel())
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
  // Closed before the cooldown sequence starts, so a second press cannot drink again until wdwad
  // opens it.
  当前是否可使用杏仁水 = false;
  startSequence(wdwad());
}

qv::Sequence 射线检测::wdwad() {
  co_await qv::waitSeconds(kAlmondWaterCooldown);
  当前是否可使用杏仁水 = true;
}

// ------------------------------------------------ hints, sounds, presence

void 射线检测::showHint(std::string_view text) {
  // The trace entry comes before the checks, so a hint that cannot be shown is still recorded.
  run().trace().emit("hint", {{"text", text}, {"object", gameObject().path()}});
  if (!提示信息 || !画布) {
    common::reportFault(*this, "提示信息", "提示信息 or 画布 is not set: the hint is not shown");
    return;
  }
  // Each hint is a fresh copy under the canvas, so two hints in one frame do not overwrite each
  // other's text.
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
  // Valid numbers run from 0 to size - 1: with 3 flags, 3 is already out. The fault is reported on
  // the asker, because the bad number is set there.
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
    // Called for its fault report alone; the result is dropped and no flag is written.
    presenceFlag(number, asker);
    return;
  }
  可拾取物品存在判定[std::size_t(number)] = true;
}
