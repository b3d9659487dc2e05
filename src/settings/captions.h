#pragma once
// Captions on screen: while the setting "字幕" is on, a captioned sound (see
// sound_caption.h) that starts within hearing of the listener shows a line
// with its direction, "← 急促的追逐声", for a few seconds. The lines live in
// an overlay canvas of their own, made in whatever scene is active, so no
// level has to carry one.

#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/core/run.h"
#include "platform/core/system.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_image.h"

namespace qv {
class AudioClip;
class Transform;
struct Spatial;
}  // namespace qv

namespace settings {

class Captions : public qv::System {
 public:
  static constexpr float kSeconds = 3;  // of real time, so a paused game keeps them
  static constexpr std::size_t kLines = 3;
  static constexpr const char* kRootName = "字幕层";

  struct Line {
    std::string caption;  // the key
    std::string arrow;
    float secondsLeft = 0;
  };

  explicit Captions(qv::Run& run) : run_(run) {}

  // From the audio system, as a voice starts.
  void soundStarted(const qv::AudioClip& clip, const qv::Transform* emitter,
                    const qv::Spatial& spatial);

  const std::vector<Line>& lines() const { return lines_; }
  // The lines as shown, newest last; empty with none.
  std::string shownText() const;

  void beginFrame(qv::Run& run) override;
  // The size or the box changed: the lines shown take it at once.
  void refresh() { changed_ = true; }

 private:
  void show(qv::Run& run);

  qv::Run& run_;
  std::vector<Line> lines_;
  qv::Ref<qv::Text> text_;
  qv::Ref<qv::UiImage> box_;
  bool changed_ = false;
};

// The arrow for a sound at `offset` from a listener facing `forward` with
// `up` overhead: ahead, right, behind, left.
std::string_view directionArrow(qv::Vec3 offset, qv::Vec3 forward, qv::Vec3 up);

// The settings page changed the captions' size or box.
void applyCaptionLook(qv::Run& run);

// Hooks the run's audio system (if any) to a new Captions system.
Captions& installCaptions(qv::Run& run);

}  // namespace settings
