#include "hostiles/quit_scare.h"

#include <algorithm>

#include "common/keys.h"
#include "common/names.h"
#include "common/stores.h"
#include "platform/audio/audio_source.h"
#include "player/camera_shake.h"
#include "player/global_references.h"

QV_DEFINE_TYPE(惊吓退出, "惊吓退出", qv::Component)

void 惊吓退出::reflect(qv::TypeBuilder<惊吓退出>& type) {
  type.field("画面", &惊吓退出::画面)
      .field("时长", &惊吓退出::时长)
      .field("带走者", &惊吓退出::带走者)
      .field("时间", &惊吓退出::时间)
      .field("正在播放", &惊吓退出::正在播放)
      .action("播放", &惊吓退出::播放);
}

void 惊吓退出::播放() {
  if (正在播放)
    return;
  正在播放 = true;
  时间 = 0;
  // Written first: a player who kills the app during the scare still learns
  // on the next start what took them.
  if (!带走者.empty())
    common::setPreference(*this, prefs::kLastEnding, 带走者);
  全局变量::使玩家不可移动(run());
  if (画面) {
    画面->setActive(true);
    // The picture's own camera shakes when it has one; the player's otherwise.
    if (auto* shake = 画面->getComponentInChildren<Shake>())
      shake->攻击 = true;
  } else {
    common::reportMissing(*this, faults_, "画面");
  }
  if (auto* sting = getComponent<qv::AudioSource>())
    sting->play();
  if (qv::GameObject* camera = run().find(names::kPlayerCamera)) {
    if (auto* shake = camera->getComponent<Shake>())
      shake->攻击 = true;
  }
  run().trace().emit("scare", {{"by", 带走者}, {"object", gameObject().path()}});
}

void 惊吓退出::update() {
  if (!正在播放)
    return;
  时间 += run().time().deltaTime;
  if (时间 >= std::max(时长, kShortest))
    run().quit();
}

void quitThroughScare(qv::Component& by, 惊吓退出* scare) {
  if (scare) {
    scare->播放();
    return;
  }
  common::reportFault(by, "惊吓", "no scare in the level; the game quits at once");
  by.run().quit();
}
