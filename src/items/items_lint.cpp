/*
 * Compares what the item components of a level are set to with what the code will index or look
 * up, and reports each mismatch to a LintReporter. The two functions at the end register one check
 * per component type. Most checks that need the rest of the level walk its objects afresh to find
 * the 射线检测, whose slot templates and presence flags set the valid ranges. Item numbers count from
 * 1 and presence numbers from 0, so their range tests differ. Nothing is changed or kept between
 * checks.
 */
#include "items/items_lint.h"

#include <set>
#include <string>
#include <vector>

#include "common/animator_needs.h"
#include "common/names.h"

#include "items/elevator_code.h"
#include "items/interaction_ray.h"
#include "items/item_presence.h"
#include "items/key_door_trigger.h"
#include "items/key_holder.h"
#include "items/ladder_count.h"
#include "items/password_door_settings.h"
#include "items/vending_machine.h"
#include "platform/core/scene.h"
#include "platform/ui/text.h"

namespace {

// Depth first, a parent before its children, inactive objects included. presenceIsUnique relies on
// this order being the same for each walk. The pointers are borrowed and hold only while the
// hierarchy is unchanged.
void collectObjects(const qv::GameObject& object, std::vector<const qv::GameObject*>& out) {
  out.push_back(&object);
  const qv::Transform& t = object.transform();
  for (std::size_t i = 0; i < t.childCount(); ++i)
    collectObjects(t.child(i)->gameObject(), out);
}

// A component outside a scene has no root list, so its own tree, from the topmost parent down,
// stands for the level.
std::vector<const qv::GameObject*> sceneObjectsOf(const qv::Component& c) {
  std::vector<const qv::GameObject*> out;
  if (qv::Scene* scene = c.gameObject().scene()) {
    for (const auto& root : scene->roots())
      collectObjects(*root, out);
  } else {
    collectObjects(c.gameObject().transform().root().gameObject(), out);
  }
  return out;
}

// The first 射线检测 in walk order, or null; callers then skip the comparisons that need one.
const 射线检测* levelRay(const qv::Component& c) {
  for (const qv::GameObject* o : sceneObjectsOf(c)) {
    if (const auto* ray = o->getComponent<射线检测>())
      return ray;
  }
  return nullptr;
}

// Reports each of the first n elements that is unset or past the end; longer lists pass. With n =
// 3 and two set elements, only element 2 is reported.
template <class T>
void listHolds(qv::LintReporter& report, const std::vector<qv::Ref<T>>& list, std::size_t n,
               const char* field) {
  for (std::size_t i = 0; i < n; ++i) {
    if (i >= list.size() || !list[i])
      report.error(field, "element " + std::to_string(i) + " is missing");
  }
}

// 0 means "not a numbered pick-up", which the caller tests for, so no item may use the number 0.
int pickUpNumber(const std::string& name) {
  const items::Interactable* what = items::interactableNamed(name);
  return what && what->kind == items::Interaction::PickUp ? what->value : 0;
}

// Item numbers the level itself can put into the backpack.
std::set<int> itemsOfLevel(const qv::Component& c) {
  std::set<int> numbers;
  for (const qv::GameObject* o : sceneObjectsOf(c)) {
    // Objects without the item tag are left out, even when their name is that of a pick-up.
    if (o->tag() != tags::kItem)
      continue;
    if (int n = pickUpNumber(o->name()))
      numbers.insert(n);
    // A key's name gives no item number, so it comes from 钥匙id. A number of 0 or below is kept
    // too, for checkRay to report.
    if (const auto* key = o->getComponent<钥匙器>();
        key && o->name() == items::interactableName(items::Interaction::Key))
      numbers.insert(key->钥匙id);
    // A vending machine counts as a source of coins, so its level needs the coin's slot template
    // even with no coin lying about.
    if (o->getComponent<售卖机>())
      numbers.insert(射线检测::kArcadeCoin);
  }
  return numbers;
}

void slotsMatchTheirItems(const 射线检测& ray, qv::LintReporter& report);

void checkRay(const 射线检测& ray, qv::LintReporter& report) {
  if (ray.id.size() != ray.数量.size())
    report.error("数量", "holds " + std::to_string(ray.数量.size()) + " counts for " +
                             std::to_string(ray.id.size()) + " backpack entries");
  listHolds(report, ray.音效合集, 射线检测::kSounds, "音效合集");
  listHolds(report, ray.纸质材质, std::size_t(射线检测::kPages), "纸质材质");
  const qv::Transform* first = ray.提示信息 ? ray.提示信息->transform().child(0) : nullptr;
  if (!first || !first->gameObject().getComponent<qv::Text>())
    report.error("提示信息", "needs a first child with a text component");
  for (int n : itemsOfLevel(ray)) {
    // Slot templates sit one below the item number: item 3 needs element 2. The test for n < 1
    // comes first, since n - 1 would otherwise wrap to a huge index.
    if (n < 1 || std::size_t(n) > ray.对象池.size() || !ray.对象池[std::size_t(n - 1)])
      report.error("对象池", "no slot template for item " + std::to_string(n) + " (element " +
                                 std::to_string(n - 1) + ")");
  }
  slotsMatchTheirItems(ray, report);
}

// The backpack travels between levels, so every slot of an item the code
// numbers must show that item, whether or not this level has one to pick up:
// a wrong one shows an ID card as almond water.
void slotsMatchTheirItems(const 射线检测& ray, qv::LintReporter& report) {
  for (const items::FixedItem& item : items::kFixedItems) {
    std::size_t k = std::size_t(item.number - 1);
    // A slot that is absent or unset is passed over here; checkRay reports it when the level can
    // supply that item.
    const qv::GameObject* slot = k < ray.对象池.size() ? ray.对象池[k].get() : nullptr;
    if (slot && slot->name() != item.slotName)
      report.error("对象池", "element " + std::to_string(k) + " is the slot of " + slot->name() +
                                 ", but item " + std::to_string(item.number) + " is " +
                                 std::string(item.slotName));
  }
}

// The key's own number is where an author mistypes it: said at its line,
// beside the missing template the ray reports.
void keyHasSlot(const 钥匙器& key, qv::LintReporter& report) {
  const 射线检测* ray = levelRay(key);
  // Only an object named as a key is checked, since 钥匙id reaches the backpack only through that
  // kind of interactable.
  if (!ray || key.gameObject().name() != items::interactableName(items::Interaction::Key))
    return;
  int n = key.钥匙id;
  // Tests the range alone: with 10 templates, 1 to 10 pass. An unset template inside the range is
  // left to the ray's check.
  if (n < 1 || std::size_t(n) > ray->对象池.size())
    report.error("钥匙id", std::to_string(n) + " is past the " +
                               std::to_string(ray->对象池.size()) + " slot templates of " +
                               ray->gameObject().path() + " (射线检测.对象池)");
}

// Valid numbers run from 0 to one below the flag count: 12 flags allow 0 to 11. Without a ray
// there is no list to measure against, so nothing is reported.
void presenceFits(const qv::Component& c, int number, const 射线检测* ray, qv::LintReporter& report,
                  const char* field = "物品编号") {
  if (!ray)
    return;
  std::size_t flags = ray->可拾取物品存在判定.size();
  if (number < 0 || std::size_t(number) >= flags)
    report.error(field, std::to_string(number) + " is past the " + std::to_string(flags) +
                            " presence flags of " + ray->gameObject().path());
}

// `owner` tells whether the object has a presence number at all, as -1 could also be a mistyped
// one. On an object with both components, 物品存在 wins.
int presenceNumberOf(const qv::GameObject& o, const qv::Component*& owner) {
  if (const auto* p = o.getComponent<物品存在>()) {
    owner = p;
    return p->物品编号;
  }
  if (const auto* k = o.getComponent<密码门设置>()) {
    owner = k;
    return k->物品编号;
  }
  owner = nullptr;
  return -1;
}

// Presence numbers are the author's, one per thing in a level: a second
// user of a number vanishes when the first is picked up or opened.
void presenceIsUnique(const qv::Component& c, int number, qv::LintReporter& report) {
  for (const qv::GameObject* o : sceneObjectsOf(c)) {
    const qv::Component* other = nullptr;
    // The owner test keeps a mistyped -1 from matching objects that have no presence number.
    if (presenceNumberOf(*o, other) != number || !other)
      continue;
    // Reaching the component itself first means no earlier object uses the number, so the first
    // user stays unreported. If three things share 7, the second and the third are each reported,
    // both naming the first.
    if (other == &c)
      return;
    report.error("物品编号", std::to_string(number) + " is already the presence number of " +
                                 o->path() + " (" + other->type().name + ")");
    return;
  }
}

}  // namespace

void addItemsLintChecks(qv::LintChecks& checks) {
  checks.add<射线检测>([](const 射线检测& c, qv::LintReporter& report) { checkRay(c, report); });
  checks.add<钥匙器>([](const 钥匙器& c, qv::LintReporter& report) { keyHasSlot(c, report); });
  checks.add<物品存在>([](const 物品存在& c, qv::LintReporter& report) {
    presenceFits(c, c.物品编号, levelRay(c), report);
    presenceIsUnique(c, c.物品编号, report);
  });
  checks.add<密码门设置>([](const 密码门设置& k, qv::LintReporter& report) {
    listHolds(report, k.音频, 密码门设置::kClips, "音频");
    if (!k.背包)
      report.error("背包", "not set");
    // The keypad's own 背包 is preferred, and the first ray in the level stands in when it is unset.
    presenceFits(k, k.物品编号, k.背包 ? k.背包.get() : levelRay(k), report);
    presenceIsUnique(k, k.物品编号, report);
    if (!k.门 || !k.摄像机 || !k.ui || !k.文字输入)
      report.error("门", "门, 摄像机, ui and 文字输入 must all be set");
  });
  checks.add<售卖机>([](const 售卖机& v, qv::LintReporter& report) {
    // A negative 出货物品编号 is accepted as it is; only 0 and above must fit the flags.
    if (v.出货物品编号 >= 0)
      presenceFits(v, v.出货物品编号, v.qingko ? v.qingko.get() : levelRay(v), report,
                   "出货物品编号");
  });
  checks.add<梯子数量>([](const 梯子数量& c, qv::LintReporter& report) {
    listHolds(report, c.梯子, 梯子数量::kPieces, "梯子");
  });
  checks.add<电梯代码>([](const 电梯代码& c, qv::LintReporter& report) {
    listHolds(report, c.音频, 电梯代码::kClips, "音频");
  });
  checks.add<门触发器需要的钥匙>([](const 门触发器需要的钥匙& d, qv::LintReporter& report) {
    // The TV carries this component too but has no leaf to swing, so 父物体 is demanded only of an
    // object named as a key door.
    if (d.gameObject().name() == items::interactableName(items::Interaction::KeyDoor) && !d.父物体)
      report.error("父物体", "not set: the door has no leaf to swing");
  });
}

void addItemsLoadChecks(qv::LintChecks& checks) {
  checks.add<电梯代码>([](const 电梯代码& c, qv::LintReporter& report) {
    using Need = common::AnimatorNeed;
    // The kind counts as well as the name: kInside must be a bool parameter and kStart a trigger.
    const Need needs[] = {{Need::Kind::Bool, 电梯代码::kInside},
                          {Need::Kind::Trigger, 电梯代码::kStart}};
    common::checkAnimatorNeeds(c.动画, "动画", needs, report);
  });
}
