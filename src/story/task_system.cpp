/*
 * Sets a panel's task line as the player reaches each spot, and remembers how far each panel's
 * sequence got. The progress sits in the run's state, not in the components, so it is still there
 * when a level loads again. At its first frame a task counts the tasks before it on its panel and
 * settles itself if the record has passed it; setting a task raises the record and settles the
 * earlier ones.
 */
#include "story/task_system.h"

#include <algorithm>
#include <map>

#include "common/keys.h"
#include "common/names.h"
#include "common/sight.h"
#include "platform/audio/audio_source.h"
#include "platform/storage/save_store.h"
#include "platform/ui/text.h"

QV_DEFINE_TYPE(任务系统, "任务系统", qv::Component)

void 任务系统::reflect(qv::TypeBuilder<任务系统>& type) {
  type.field("任务总组件", &任务系统::任务总组件)
      .field("任务文本", &任务系统::任务文本)
      .field("任务是否触发", &任务系统::任务是否触发)
      .field("任务内容", &任务系统::任务内容)
      .field("自身", &任务系统::自身)
      .field("射线检测距离", &任务系统::射线检测距离)
      .field("玩家", &任务系统::玩家);
}

namespace {

// How far each panel's sequence got in this run, by scene and panel path.
struct TaskProgress {
  std::map<std::string, int> reached;
};

std::string panelKey(const qv::Component& task, const qv::Text& panel) {
  const qv::Scene* scene = task.gameObject().scene();
  return (scene ? scene->name() : std::string()) + "|" + panel.gameObject().path();
}

// Parent before children, with no test for active objects, so a task's place doesn't depend on
// what is switched on.
void collectTasks(qv::GameObject& o, std::vector<任务系统*>& out) {
  for (const auto& c : o.components()) {
    if (auto* t = dynamic_cast<任务系统*>(c.get()); t && !t->isDestroyed())
      out.push_back(t);
  }
  const qv::Transform& tr = o.transform();
  for (std::size_t i = 0; i < tr.childCount(); ++i)
    collectTasks(tr.child(i)->gameObject(), out);
}

}  // namespace

void 任务系统::start() {
  if (qv::GameObject* player = run().find(names::kPlayer))
    玩家 = &player->transform();
  findSequence();
}

// Once, on the first frame: the scene's tasks on this panel, and where the
// run had got to with them.
void 任务系统::findSequence() {
  earlier_.clear();
  place_ = 0;
  qv::Scene* scene = gameObject().scene();
  if (!任务文本 || !scene)
    return;
  std::vector<任务系统*> all;
  for (const auto& root : scene->roots())
    collectTasks(*root, all);
  for (任务系统* t : all) {
    if (t == this)
      break;
    if (t->任务文本 == 任务文本.get()) {
      earlier_.emplace_back(t);
      ++place_;
    }
  }
  auto& reached = run().state<TaskProgress>().reached;
  // No saved level: a new game, whose tasks start over.
  const qv::SaveStore* saves = run().system<qv::SaveStore>();
  // Clears the progress of every panel in every scene, not only this one's.
  if (!saves || !saves->loadInt(saveFile::kSceneIndex))
    reached.clear();
  auto it = reached.find(panelKey(*this, *任务文本));
  // With 2 reached, places 0 and 1 are settled silently, 2 also puts its line back, and 3 stays
  // armed.
  if (it == reached.end() || it->second < place_)
    return;
  任务是否触发 = true;
  if (it->second == place_)
    任务文本->text = 任务内容;  // the line the level was left with, without its sound
}

void 任务系统::update() {
  if (!玩家) {
    common::reportFault(*this, faults_, "玩家", "no object 角色");
    return;
  }
  if (!自身) {
    common::reportMissing(*this, faults_, "自身");
    return;
  }
  const float d = qv::distance(transform().position(), 玩家->position());
  // Negated so that a NaN distance returns as well.
  if (!(d < 射线检测距离))
    return;
  if (common::sightRayHits(*this, *自身, 玩家->position()) && !任务是否触发)
    setTask();
}

void 任务系统::setTask() {
  if (任务文本) {
    任务文本->text = 任务内容;
    // A new entry begins at -1, below the first place, 0.
    int& reached = run()
                       .state<TaskProgress>()
                       .reached.try_emplace(panelKey(*this, *任务文本), -1)
                       .first->second;
    // Never lowers the record: max(2, 1) stays 2.
    reached = std::max(reached, place_);
  } else {
    common::reportMissing(*this, faults_, "任务文本");
  }
  // Set even when the panel is missing; otherwise the sound would start again on every frame in
  // range.
  任务是否触发 = true;
  for (const qv::Ref<任务系统>& t : earlier_) {
    if (t)
      t->任务是否触发 = true;
  }
  qv::AudioSource* sound = 任务总组件 ? 任务总组件->getComponent<qv::AudioSource>() : nullptr;
  if (sound)
    sound->play();
  else
    common::reportFault(*this, faults_, "任务总组件", "needs an object with an AudioSource");
}
