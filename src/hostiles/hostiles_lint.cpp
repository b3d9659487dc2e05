/*
 * Ties a check to each of five hostile types, so that broken references and absent sibling
 * components are reported from scene data instead of during play. A check only reads the component
 * and reports; it does not stop at its first finding, so one object can give several errors.
 */
#include "hostiles/hostiles_lint.h"

#include "hostiles/monster.h"
#include "hostiles/random_attacker.h"
#include "hostiles/skin_stealer.h"
#include "hostiles/survivor.h"
#include "hostiles/tv_level_switch.h"
#include "hostiles/tv_watcher.h"
#include "platform/audio/audio_source.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/physics/box_collider.h"

namespace {

template <class C>
void needsOnObject(const qv::Component& c, qv::LintReporter& report, const char* what) {
  // The type searched for and the name printed are separate arguments; a caller must keep the two
  // in step.
  if (!c.gameObject().getComponent<C>())
    report.error(what, std::string("the object needs a ") + what);
}

void checkMonster(const 怪& m, qv::LintReporter& report) {
  // Without a child, patrol() has no waypoint to send the agent to.
  if (!m.父物体 || m.父物体->childCount() == 0)
    report.error("父物体", "needs at least one waypoint child");
  if (m.音频.empty() || !m.音频[0])
    report.error("音频", "element 0, the chase sound, is missing");
  // One error under 射线检测 stands for all four references, whichever of them is unset.
  if (!m.射线检测 || !m.摄像机 || !m.死亡 || !m.后处理)
    report.error("射线检测", "射线检测, 摄像机, 死亡 and 后处理 must all be set");
  needsOnObject<qv::NavMeshAgent>(m, report, "NavMeshAgent");
  needsOnObject<qv::AudioSource>(m, report, "AudioSource");
  needsOnObject<qv::BoxCollider>(m, report, "BoxCollider");
}

void checkAttacker(const 随机袭击模式& a, qv::LintReporter& report) {
  if (!a.袭击者 || !a.特效 || !a.复活机制)
    report.error("袭击者", "袭击者, 特效 and 复活机制 must all be set");
}

void checkSkinStealer(const 切皮者代码& s, qv::LintReporter& report) {
  // The component looks this one up on its own object and switches it on and off by distance.
  needsOnObject<求生者代码>(s, report, "求生者代码");
  needsOnObject<qv::NavMeshAgent>(s, report, "NavMeshAgent");
  needsOnObject<qv::AudioSource>(s, report, "AudioSource");
  if (!s.切皮 || !s.伪装 || !s.渲染器显示)
    report.error("切皮", "切皮, 伪装 and 渲染器显示 must all be set");
}

void checkWatcher(const 电视巡逻& w, qv::LintReporter& report) {
  if (!w.位置 || !w.管理 || !w.涂脸 || !w.玩家)
    report.error("管理", "位置, 管理, 涂脸 and 玩家 must all be set");
}

}  // namespace

void addHostilesLintChecks(qv::LintChecks& checks) {
  checks.add<怪>(checkMonster);
  checks.add<随机袭击模式>(checkAttacker);
  checks.add<切皮者代码>(checkSkinStealer);
  checks.add<电视巡逻>(checkWatcher);
  checks.add<电视关卡临时脚本>([](const 电视关卡临时脚本& s, qv::LintReporter& report) {
    if (!destroys(s.销毁物体.get(), s))
      report.error("销毁物体",
                   "must be this object or one that contains it, or the switch "
                   "repeats every frame");
  });
}
