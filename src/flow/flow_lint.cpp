/*
 * Registers the content checks of the flow components, which catch unset references and door lists
 * that a restore could not use. The simple checks look at one component alone. The door checks
 * gather the save points of the same scene and compare references across them: each save point
 * must agree with the restore on whether there are doors, how many, and which leaf stands at each
 * index. Separately, a door that can swing must be listed by at least one save point.
 */
#include "flow/flow_lint.h"

#include <string>
#include <vector>

#include "flow/area_save.h"
#include "flow/async_timed_loading.h"
#include "flow/auto_skip_on_time.h"
#include "flow/cutscene_transition.h"
#include "flow/death_save_reload.h"
#include "flow/new_game_script.h"
#include "flow/save_loading_manager.h"
#include "flow/scene_loading.h"
#include "flow/tv_cutscene_transition.h"
#include "items/interactables.h"
#include "items/key_door_trigger.h"
#include "items/password_door_settings.h"
#include "platform/audio/audio_source.h"
#include "platform/core/scene.h"

namespace {

// Walks the object and its descendants depth first and appends each component that is a T or
// derives from it. The pointers are borrowed from the objects, so they last only as long as those
// components do.
template <class T>
void collect(const qv::GameObject& object, std::vector<const T*>& out) {
  for (const auto& c : object.components()) {
    if (auto* t = dynamic_cast<const T*>(c.get()))
      out.push_back(t);
  }
  const qv::Transform& t = object.transform();
  for (std::size_t i = 0; i < t.childCount(); ++i)
    collect(t.child(i)->gameObject(), out);
}

template <class T>
std::vector<const T*> inSceneOf(const qv::Component& c) {
  std::vector<const T*> out;
  if (qv::Scene* scene = c.gameObject().scene()) {
    for (const auto& root : scene->roots())
      collect(*root, out);
  } else {
    // An object outside a scene has no list of roots to walk, so the search covers just the
    // hierarchy it belongs to.
    collect(c.gameObject().transform().root().gameObject(), out);
  }
  return out;
}

template <class T>
void flagIsSet(qv::LintChecks& checks) {
  checks.add<T>([](const T& c, qv::LintReporter& report) {
    if (!c.存档判定数值)
      report.error("存档判定数值", "no save flag object: the save check always reads 0");
  });
}

void objectIsSet(qv::LintReporter& report, const qv::RefBase& ref, const char* field) {
  if (!ref)
    report.error(field, "not set");
}

void doorsAreSet(qv::LintReporter& report, bool hasDoors,
                 const std::vector<qv::Ref<qv::Transform>>& doors) {
  // The restore does not read door placements either when its flag is off, so the entries do not
  // matter then. An empty list passes here; differing lengths are left to doorListsAgree.
  if (!hasDoors)
    return;
  for (std::size_t i = 0; i < doors.size(); ++i) {
    if (!doors[i])
      report.error("门", "element " + std::to_string(i) + " is not set");
  }
}

std::string doorName(const qv::Ref<qv::Transform>& door) {
  return door ? "\"" + door->gameObject().path() + "\"" : "nothing";
}

// The restore loads the saved placements element by element, so each save
// point and the restore must name the same leaves in the same order.
void doorListsAgree(const 加载存档管理器& restore, qv::LintReporter& report) {
  for (const 区域保存* save : inSceneOf<区域保存>(restore)) {
    std::string where = " than the save point \"" + save->gameObject().path() + "\"";
    if (save->场景中是否有门 != restore.场景中是否有门) {
      report.error("场景中是否有门",
                   std::string(restore.场景中是否有门 ? "true" : "false") + ", other" + where);
      continue;
    }
    if (!restore.场景中是否有门)
      continue;
    // Each difference ends the comparison with this save point, so the loop below runs only on
    // lists of equal length and cannot index past either. With 3 doors here and 2 there, the one
    // report is about the length.
    if (save->门.size() != restore.门.size()) {
      report.error("门", std::to_string(restore.门.size()) + " doors, other" + where + " (" +
                             std::to_string(save->门.size()) + ")");
      continue;
    }
    for (std::size_t i = 0; i < restore.门.size(); ++i) {
      // At run time the restore checks only the number of doors, so a swapped order would pass
      // there and put one leaf at another's placement. Lists A, B and B, A give two reports here,
      // for elements 0 and 1.
      if (!(save->门[i] == restore.门[i])) {
        report.error("门", "element " + std::to_string(i) + " is " + doorName(restore.门[i]) +
                               ", " + doorName(save->门[i]) + " in the save point \"" +
                               save->gameObject().path() + "\"");
      }
    }
  }
}

// A door that swings open but is in no save point's list comes back shut
// after a death, with its key already spent. A level without save points
// saves nothing, so there is nothing to miss.
void swingIsSaved(const qv::Component& door, const qv::Ref<qv::Transform>& leaf, const char* field,
                  qv::LintReporter& report) {
  if (!leaf)
    return;
  std::vector<const 区域保存*> saves = inSceneOf<区域保存>(door);
  for (const 区域保存* save : saves) {
    // A list counts only while its flag is on; a leaf named under a switched-off flag is still
    // reported.
    if (!save->场景中是否有门)
      continue;
    for (const auto& d : save->门) {
      // One save point that names the leaf is enough here. That the others name it too is what
      // doorListsAgree enforces in a level with a restore.
      if (d == leaf.get())
        return;
    }
  }
  if (!saves.empty())
    report.error(field, "the door leaf \"" + leaf->gameObject().path() +
                            "\" is in no save point's 门 list: its swing is not saved");
}

}  // namespace

void addFlowLintChecks(qv::LintChecks& checks) {
  flagIsSet<新游戏脚本>(checks);
  flagIsSet<场景加载>(checks);
  flagIsSet<区域保存>(checks);
  flagIsSet<加载存档管理器>(checks);
  flagIsSet<死亡载入存档>(checks);

  checks.add<新游戏脚本>([](const 新游戏脚本& s, qv::LintReporter& report) {
    objectIsSet(report, s.继续按钮, "继续按钮");
    objectIsSet(report, s.原新游戏按钮, "原新游戏按钮");
    objectIsSet(report, s.覆盖存档画布, "覆盖存档画布");
    objectIsSet(report, s.教学关卡画布, "教学关卡画布");
    objectIsSet(report, s.此画布, "此画布");
  });
  checks.add<异步加载时间版>([](const 异步加载时间版& c, qv::LintReporter& report) {
    if (c.场景.empty())
      report.error("场景", "no scene name");
  });
  checks.add<电视临时CG转>([](const 电视临时CG转& s, qv::LintReporter& report) {
    objectIsSet(report, s.自身, "自身");
    objectIsSet(report, s.玩家, "玩家");
  });
  checks.add<区域保存>([](const 区域保存& s, qv::LintReporter& report) {
    objectIsSet(report, s.自身, "自身");
    doorsAreSet(report, s.场景中是否有门, s.门);
    // The sound is optional, so only a sound without a source to play it is an error.
    if (s.保存音效 && !s.getComponent<qv::AudioSource>())
      report.error("保存音效", "set, but the save point has no AudioSource to play it");
  });
  checks.add<加载存档管理器>([](const 加载存档管理器& s, qv::LintReporter& report) {
    doorsAreSet(report, s.场景中是否有门, s.门);
    doorListsAgree(s, report);
  });
  checks.add<门触发器需要的钥匙>([](const 门触发器需要的钥匙& d, qv::LintReporter& report) {
    // The TV carries the same component but has no door.
    if (d.gameObject().name() == items::interactableName(items::Interaction::KeyDoor))
      swingIsSaved(d, d.父物体, "父物体", report);
  });
  checks.add<密码门设置>(
      [](const 密码门设置& k, qv::LintReporter& report) { swingIsSaved(k, k.门, "门", report); });
}
