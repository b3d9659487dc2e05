#pragma once
// A caption for a sound that matters (the chase, a hostile's arrival,
// footsteps behind the player): an asset named after the clip it captions,
// in content/assets/captions.json, so every source that plays the clip is
// captioned without touching the scenes that place it.
//   {"type": "音效字幕", "name": "追逐", "字幕": "急促的追逐声"}

#include <string>

#include "platform/core/asset.h"

class 音效字幕 : public qv::Asset {
  QV_TYPE(音效字幕)
 public:
  std::string 字幕;  // a string-table key, like every shown text
};
