/*
 * Reflects a sprite's image name and colour as named fields.
 */
#include "platform/ui/sprite.h"

namespace qv {

QV_DEFINE_TYPE(Sprite, "Sprite", Asset)

void Sprite::reflect(TypeBuilder<Sprite>& type) {
  type.field("image", &Sprite::image).field("color", &Sprite::color);
}

}  // namespace qv
