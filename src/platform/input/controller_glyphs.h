#pragma once
// Controller buttons as the pad shows them, for code that must not see SDL.

#include <string>

namespace qv {

// A controller button by the table's name for it ("a", "leftshoulder") as
// the pad shows it ("Ａ", "LB"); an unknown name stays as it is.
std::string controllerGlyph(const std::string& tableName);

}  // namespace qv
