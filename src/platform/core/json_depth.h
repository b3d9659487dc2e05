#pragma once
// A JSON text's nesting, counted before any parser sees it: the parsers and
// the writers we use recurse once per level, so a file nested a hundred
// thousand levels deep would take the stack with it.

#include <string_view>

namespace qv {

// True when no array or object in `text` lies more than `maxDepth` levels
// deep. Brackets inside strings do not count; the text need not be valid.
bool jsonDepthWithin(std::string_view text, int maxDepth);

}  // namespace qv
