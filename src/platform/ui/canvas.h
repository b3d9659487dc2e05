#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace qv {

// A screen-overlay canvas: its object sits at the screen's lower-left corner
// and its rectangle covers the screen, so the world positions of the
// elements below it are screen pixels. Content is laid out in units of the
// reference screen; the canvas's transform scales them to the real screen,
// and the rest of the difference (another aspect ratio) is taken up by the
// anchors, once when the canvas first meets the screen and again on every
// later change of the screen size, the reference or the blend. A change of
// scale moves what was placed by world position: the content is in
// reference units.
class Canvas : public Component {
  QV_TYPE(Canvas)
 public:
  // Higher orders are drawn later and so are hit first.
  int sortOrder = 0;
  // The screen the content was laid out for; zero takes the first screen seen.
  float referenceWidth = 1920;
  float referenceHeight = 1080;
  // 0 scales with the screen's width, 1 with its height; between the two
  // the scale is blended logarithmically, so 0.5 treats a doubling of the
  // width and a halving of the height as cancelling out. An upright screen
  // under a landscape reference is scaled no larger than keeps the
  // reference's width on it.
  float matchWidthOrHeight = 0.5f;
  // The whole reference stays on every screen (the smaller of the two
  // scales, the blend unused), for a panel laid out as one board.
  bool fitInside = false;

  // Screen pixels per reference unit on `screen`: the canvas's own scale.
  static float scaleFor(Vec2 screen, Vec2 reference, float matchWidthOrHeight);
  // The rectangle the elements are currently laid out for, in reference units.
  Vec2 size() const { return size_; }
  // Scales and lays out for `screen`, if it, the reference or the blend
  // changed since the last fit.
  void fitScreen(Vec2 screen);

  void onEnable() override;
  void onDisable() override;

 private:
  // Stands in for a zero reference.
  Vec2 firstScreen_;
  // What the current layout was made for.
  Vec2 reference_;
  float match_ = 0;
  bool fitInside_ = false;
  Vec2 size_;
  Vec2 screen_;
};

}  // namespace qv
