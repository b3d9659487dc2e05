/*
 * Registers the image component under the name "Image" and exposes its sprite, color and touch
 * flag as fields.
 */
#include "platform/ui/ui_image.h"

namespace qv {

QV_DEFINE_TYPE(UiImage, "Image", Component)

void UiImage::reflect(TypeBuilder<UiImage>& type) {
  type.field("sprite", &UiImage::sprite)
      .field("color", &UiImage::color)
      .field("raycastTarget", &UiImage::raycastTarget);
}

}  // namespace qv
