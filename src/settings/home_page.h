#pragma once
// The front end's shared manager: the picture-quality choices, stored at
// once and read when the next scene loads, and the UI sounds. The first to
// load in a scene is the shared instance; a second one removes itself.

#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/core/run.h"

namespace qv {
class AudioSource;
}

class 主页 : public qv::Component {
  QV_TYPE(主页)
 public:
  // 播放列表: the quality-change sound, the back sound, the click sound.
  enum Sound { kQualitySound = 0, kBackSound = 1, kClickSound = 2 };

  qv::Ref<qv::AudioSource> 播放器;
  std::vector<qv::Ref<qv::AudioClip>> 播放列表;

  // The shared instance. It lives in the run, so it reads as absent in a new
  // run, and once its scene is unloaded.
  static qv::Ref<主页>& 管理(qv::Run& run);

  // They work on the shared instance, whichever scene's it is. Without one
  // nothing plays, but the quality is still stored.
  static void 切换低画质(qv::Run& run);
  static void 切换高画质(qv::Run& run);
  static void 切换最高画质(qv::Run& run);
  static void 播放返回音效(qv::Run& run);
  static void 播放点击音效(qv::Run& run);

  // The same five as button actions.
  void 切换低画质() { 切换低画质(run()); }
  void 切换高画质() { 切换高画质(run()); }
  void 切换最高画质() { 切换最高画质(run()); }
  void 播放返回音效() { 播放返回音效(run()); }
  void 播放点击音效() { 播放点击音效(run()); }

  void awake() override;

 private:
  static void chooseQuality(qv::Run& run, int quality);
  static void play(qv::Run& run, Sound sound);
  void play(Sound sound);
};
