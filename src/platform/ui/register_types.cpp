/*
 * Adds the UI types, the Sprite asset among them, to the registry it is handed, so a caller needs
 * only the one function and none of the headers included here.
 */
#include "platform/ui/register_types.h"

#include "platform/core/registry.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/joystick.h"
#include "platform/ui/keep_clear.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/rect.h"
#include "platform/ui/slider.h"
#include "platform/ui/slider_value.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text.h"
#include "platform/ui/touch_only.h"
#include "platform/ui/ui_image.h"

namespace qv {

// A new UI type needs its header above and its own line here.
void registerUiTypes(Registry& registry) {
  registry.add<Canvas>();
  registry.add<Rect>();
  registry.add<UiImage>();
  registry.add<Text>();
  registry.add<Slider>();
  registry.add<Button>();
  registry.add<LayoutGroup>();
  registry.add<Joystick>();
  registry.add<Sprite>();
  registry.add<TouchOnly>();
  registry.add<KeepClear>();
  registry.add<SliderValue>();
}

}  // namespace qv
