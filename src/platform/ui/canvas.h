#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace qv {

// A screen-overlay canvas: its object sits at the screen's lower-left corner
// and its rectangle is the screen, so the world positions of the elements
// below it are screen pixels. Content is laid out for the reference size;
// when the screen differs the elements follow their anchors once, and again
// on every later change of the screen size.
class Canvas : public Component {
  QV_TYPE(Canvas)
 public:
  // Higher orders are drawn later and so are hit first.
  int sortOrder = 0;
  // The screen the content was laid out for; zero takes the first screen seen.
  float referenceWidth = 1920;
  float referenceHeight = 1080;

  // The rectangle the elements are currently laid out for.
  Vec2 size() const { return size_; }
  void fitScreen(Vec2 screen);

  void onEnable() override;
  void onDisable() override;

 private:
  Vec2 size_;
};

}  // namespace qv
