/*
 * Registers the caption asset and exposes its one text field by name.
 */
#include "settings/sound_caption.h"

QV_DEFINE_TYPE(音效字幕, "音效字幕", qv::Asset)

void 音效字幕::reflect(qv::TypeBuilder<音效字幕>& type) {
  type.field("字幕", &音效字幕::字幕);
}
