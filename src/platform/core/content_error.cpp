/*
 * Joins a fault's location and message with colons, skipping an unset line, path or field.
 */
#include "platform/core/content_error.h"

namespace qv {

std::string ContentError::text() const {
  std::string out = file;
  if (line > 0)
    out += ":" + std::to_string(line);
  out += ": ";
  if (!path.empty())
    out += path + ": ";
  if (!field.empty())
    out += field + ": ";
  out += message;
  return out;
}

}  // namespace qv
