/*
 * Turns started sounds into timed, localized caption lines, with an arrow toward the source where
 * it has a place. The audio system's observer calls soundStarted, which only edits the list and
 * marks it changed. beginFrame ages the lines and calls show when something changed; show builds
 * the canvas objects on first need, then rewrites the text and the box size. While lines remain, a
 * missing label is built anew.
 */
#include "settings/captions.h"

#include <cmath>

#include "common/keys.h"
#include "common/stores.h"
#include "platform/audio/audio_system.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect.h"
#include "platform/ui/strings.h"
#include "settings/sound_caption.h"

namespace settings {

namespace {

constexpr float kFontSize = 38;
constexpr float kWidth = 1200;
constexpr float kHeight = 180;  // three lines
// A line's height as a share of the font size.
constexpr float kLineHeight = 1.4f;
constexpr float kBoxMargin = 16;

}  // namespace

std::string_view directionArrow(qv::Vec3 offset, qv::Vec3 forward, qv::Vec3 up) {
  const qv::Vec3 right = qv::cross(up, forward);
  const float ahead = qv::dot(offset, forward);
  const float side = qv::dot(offset, right);
  // Zero is straight ahead and positive is to the right: 1 ahead and 2 to the right gives about
  // 63, which lies past 45 and yields the right arrow.
  const float degrees = std::atan2(side, ahead) * qv::kRadToDeg;
  if (std::fabs(degrees) <= 45)
    return "↑";
  if (std::fabs(degrees) >= 135)
    return "↓";
  return degrees > 0 ? "→" : "←";
}

// A sound out of hearing is not captioned: what the player cannot hear
// cannot warn them, and the screen stays quiet.
void Captions::soundStarted(const qv::AudioClip& clip, const qv::Transform* emitter,
                            const qv::Spatial& spatial) {
  const 音效字幕* caption = run_.assets().find<音效字幕>(clip.name);
  // A clip without a caption asset of its name, or with an empty caption, shows nothing.
  if (!caption || caption->字幕.empty())
    return;
  if (common::preference(run_, prefs::kCaptions) == 0)
    return;
  std::string arrow;
  if (!spatial.flat && emitter) {
    const qv::AudioSystem* audio = run_.system<qv::AudioSystem>();
    const qv::ListenerPose pose = audio ? audio->listener() : qv::ListenerPose{};
    const qv::Vec3 offset = emitter->position() - pose.position;
    // Written as a negated test so that a NaN distance is dropped too; a sound exactly at the
    // maximum distance also counts as out of hearing.
    if (!(offset.magnitude() < spatial.maxDistance))
      return;
    arrow = directionArrow(offset, pose.forward, pose.up);
  }
  // The same sound again refreshes its line instead of stacking copies.
  std::erase_if(lines_, [&](const Line& l) { return l.caption == caption->字幕; });
  // Checked after the removal above, so refreshing a line in a full list does not push out
  // another. New lines go to the back, which makes the front one the oldest.
  if (lines_.size() == kLines)
    lines_.erase(lines_.begin());
  // The caption is stored untranslated; shownText looks up the language each time the text is
  // composed.
  lines_.push_back({caption->字幕, std::move(arrow), kSeconds});
  changed_ = true;
}

std::string Captions::shownText() const {
  std::string out;
  for (const Line& l : lines_) {
    if (!out.empty())
      out += '\n';
    if (!l.arrow.empty())
      out += l.arrow + " ";
    out += qv::localized(run_, l.caption);
  }
  return out;
}

void Captions::beginFrame(qv::Run& run) {
  // Unscaled time lets lines run out at the same pace while game time is slowed or stopped.
  const float dt = run.time().unscaledDeltaTime;
  const std::size_t before = lines_.size();
  for (Line& l : lines_)
    l.secondsLeft -= dt;
  std::erase_if(lines_, [](const Line& l) { return l.secondsLeft <= 0; });
  if (lines_.size() != before)
    changed_ = true;
  // The second test covers a label that no longer exists while lines are still waiting, even if
  // the list itself did not change.
  if (changed_ || (!lines_.empty() && !text_))
    show(run);
}

void Captions::show(qv::Run& run) {
  changed_ = false;
  if (!text_ && !lines_.empty()) {
    qv::GameObject& root = run.createObject(kRootName);
    qv::Canvas& canvas = root.addComponent<qv::Canvas>();
    canvas.sortOrder = 20;
    root.addComponent<qv::Rect>();
    // Drawn before the text, so behind it.
    qv::GameObject& back = run.createObject("底", &root.transform());
    qv::Rect& backRect = back.addComponent<qv::Rect>();
    backRect.anchorMin = backRect.anchorMax = backRect.pivot = {0.5f, 0};
    // Placed one margin below the label's 300; with two margins added to the box's height, the
    // border is equal below and above.
    back.transform().setLocalPosition({canvas.referenceWidth / 2, 300 - kBoxMargin, 0});
    qv::UiImage& image = back.addComponent<qv::UiImage>();
    image.color = {0, 0, 0, 0.7f};
    // Keeps the box from catching touches meant for what lies under it.
    image.raycastTarget = false;
    box_ = &image;
    qv::GameObject& label = run.createObject("文字", &root.transform());
    qv::Rect& rect = label.addComponent<qv::Rect>();
    // Low in the middle, above the buttons along the bottom edge (the HUD's,
    // the sofa's look-back) and clear of the stick.
    rect.anchorMin = rect.anchorMax = rect.pivot = {0.5f, 0};
    rect.size = {kWidth, kHeight};
    label.transform().setLocalPosition({canvas.referenceWidth / 2, 300, 0});
    qv::Text& text = label.addComponent<qv::Text>();
    text.shadow = true;
    text.fontSize = kFontSize;
    text.color = {1, 1, 1, 0.95f};
    text.alignment = "LowerCenter";
    text_ = &text;
  }
  // The key holds the whole composed text: the lines are already in the
  // player's language.
  qv::Text* text = text_.get();
  // Reached without a label when the list is empty and none was built, as after a refresh before
  // the first caption.
  if (!text)
    return;
  text->text = shownText();
  const float size = common::preference(run, prefs::kCaptionSize);
  // Scaled from the constant, not from the current size, so repeated calls do not compound: a
  // preference of 1.5 gives 57 each time.
  text->fontSize = kFontSize * size;
  if (qv::Rect* rect = text->getComponent<qv::Rect>())
    rect->size = {kWidth, kHeight * size};
  if (qv::UiImage* box = box_.get()) {
    // Also hides the box when the last line expires, since the empty text alone would leave a dark
    // bar.
    box->gameObject().setActive(common::preference(run, prefs::kCaptionBox) != 0 &&
                                !lines_.empty());
    if (qv::Rect* rect = box->getComponent<qv::Rect>())
      rect->size = {kWidth + 2 * kBoxMargin,
                    kLineHeight * text->fontSize * float(lines_.size()) + 2 * kBoxMargin};
  }
}

void applyCaptionLook(qv::Run& run) {
  // Does nothing in a run where captions were not installed.
  if (Captions* captions = run.system<Captions>())
    captions->refresh();
}

Captions& installCaptions(qv::Run& run) {
  Captions& captions = run.addSystem(std::make_unique<Captions>(run));
  // The audio system must already be in the run at this point; otherwise no observer is set and no
  // sound reaches the captions.
  if (qv::AudioSystem* audio = run.system<qv::AudioSystem>()) {
    // The observer keeps a reference to the system just added, so that system has to live as long
    // as sounds can be reported to it.
    audio->setStartObserver(
        [&captions](const qv::AudioClip& clip, const qv::Transform* emitter,
                    const qv::Spatial& spatial) { captions.soundStarted(clip, emitter, spatial); });
  }
  return captions;
}

}  // namespace settings
