#pragma once
// A scene's render settings (ambient light and fog), read from the scene
// file's "settings" beside the project's own settings.

#include <string>

#include "platform/core/content_error.h"
#include "platform/core/json_value.h"
#include "platform/core/render_settings.h"

namespace qv {

// A scene file's "settings" into `out`; each fault (a wrong type, an unknown
// setting) is a content error with its line and "settings.KEY" as field.
void readRenderSettings(const JsonValue& value, const std::string& file, RenderSettings& out,
                        ContentErrors& errors);

}  // namespace qv
