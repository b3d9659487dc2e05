/*
 * Registers content checks for the story components, each reporting through the linter's reporter.
 * The two trigger checks test the volume first, then the links, and look into the story camera
 * only once its link is known to be set, since they dereference it. The two timed stories share a
 * recursive search for a button bound to their skip action.
 */
#include "story/story_lint.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "platform/core/game_object.h"
#include "platform/physics/collider.h"
#include "platform/ui/button.h"
#include "story/area_subtitle.h"
#include "story/cutscene_end.h"
#include "story/cutscene_trigger.h"
#include "story/random_tip.h"
#include "story/scene_story.h"
#include "story/story_trigger.h"
#include "story/task_system.h"

namespace {

constexpr std::string_view kSkip = "提前跳过";

bool boundToSkip(const qv::Button& button, const qv::Component& story) {
  // The three lists are read in parallel, entry i of each describing one click binding, so target,
  // component and action must match at the same index. The scan stops at the shortest list: with
  // lengths 2, 2 and 1, only index 0 is tested.
  const std::size_t n = std::min({button.onClickTargets.size(), button.onClickComponents.size(),
                                  button.onClickActions.size()});
  for (std::size_t i = 0; i < n; ++i) {
    if (button.onClickTargets[i] == &story.gameObject() &&
        button.onClickComponents[i] == story.type().name && button.onClickActions[i] == kSkip)
      return true;
  }
  return false;
}

// Inactive objects too: the skip button shows with the story.
bool hasSkipButton(const qv::GameObject& object, const qv::Component& story) {
  // The story's own object is tested first, then its children depth first, and the search ends at
  // the first match.
  const auto* button = object.getComponent<qv::Button>();
  if (button && boundToSkip(*button, story))
    return true;
  const qv::Transform& t = object.transform();
  for (std::size_t i = 0; i < t.childCount(); ++i) {
    if (hasSkipButton(t.child(i)->gameObject(), story))
      return true;
  }
  return false;
}

void needsSkipButton(const qv::Component& story, qv::LintReporter& report) {
  if (!hasSkipButton(story.gameObject(), story))
    report.error(kSkip, "needs a skip button below the story bound to its " + std::string(kSkip));
}

void needsTriggerVolume(const qv::Component& c, qv::LintReporter& report) {
  const auto* volume = c.gameObject().getComponent<qv::Collider>();
  if (!volume || !volume->isTrigger)
    report.error("isTrigger", "the object needs a trigger collider, or the story never starts");
}

void needsStartingInactive(const qv::Ref<qv::GameObject>& camera, std::string_view field,
                           qv::LintReporter& report) {
  // An unset link passes here because both callers have reported it and returned by then. The
  // object's own switch is read, so a camera left on beneath an inactive parent is still reported.
  if (camera && camera->activeSelf())
    report.error(field, "must start inactive: activating it starts the story");
}

void checkStoryTrigger(const 剧情检测& t, qv::LintReporter& report) {
  needsTriggerVolume(t, report);
  if (!t.剧情摄像机) {
    report.error("剧情摄像机", "is not set");
    return;
  }
  if (!t.剧情摄像机->getComponent<场景中的剧情>())
    report.error("剧情摄像机", "carries no 场景中的剧情, so the story would never end");
  needsStartingInactive(t.剧情摄像机, "剧情摄像机", report);
}

void checkCutsceneTrigger(const 触发器脚本& t, qv::LintReporter& report) {
  needsTriggerVolume(t, report);
  if (!t.画布1 || !t.画布2 || !t.玩家 || !t.剧情相机) {
    report.error("剧情相机", "画布1, 画布2, 玩家 and 剧情相机 must all be set");
    return;
  }
  needsStartingInactive(t.剧情相机, "剧情相机", report);
  const auto* end = t.剧情相机->getComponent<结束剧情>();
  // Links are compared slot by slot, so an end component listing the same two canvases in swapped
  // order is reported too.
  if (!end)
    report.error("剧情相机", "carries no 结束剧情, so the player would never come back");
  else if (end->画布1 != t.画布1 || end->画布2 != t.画布2 || end->玩家 != t.玩家)
    report.error("剧情相机", "its 结束剧情 must switch back the same 画布1, 画布2 and 玩家");
}

}  // namespace

void addStoryLintChecks(qv::LintChecks& checks) {
  checks.add<任务系统>([](const 任务系统& t, qv::LintReporter& report) {
    if (!t.任务总组件 || !t.任务文本 || !t.自身)
      report.error("任务总组件", "任务总组件, 任务文本 and 自身 must all be set");
  });
  checks.add<区域字幕>([](const 区域字幕& z, qv::LintReporter& report) {
    if (!z.自身 || !z.玩家 || !z.字幕 || !z.字幕文字)
      report.error("字幕", "自身, 玩家, 字幕 and 字幕文字 must all be set");
  });
  checks.add<随机小提示>([](const 随机小提示& r, qv::LintReporter& report) {
    if (r.提示.empty())
      report.error("提示", "needs at least one tip template");
    // Each unset element gets its own report: with elements 0 and 2 unset, two errors come out.
    for (std::size_t i = 0; i < r.提示.size(); ++i) {
      if (!r.提示[i])
        report.error("提示", "element " + std::to_string(i) + " is not set");
    }
  });
  checks.add<剧情检测>(checkStoryTrigger);
  checks.add<触发器脚本>(checkCutsceneTrigger);
  checks.add<场景中的剧情>([](const 场景中的剧情& s, qv::LintReporter& report) {
    needsSkipButton(s, report);
    if (!s.gu)
      report.error("gu", "is not set");
  });
  checks.add<结束剧情>(
      [](const 结束剧情& s, qv::LintReporter& report) { needsSkipButton(s, report); });
}
