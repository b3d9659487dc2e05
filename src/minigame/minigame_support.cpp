/*
 * Logs a content fault under the key path, type and fault; the message is not in the key, so a new
 * wording does not log it again.
 */
#include "minigame/minigame_support.h"

#include <string>

namespace minigame {

void reportOnce(const qv::Component& c, std::string_view fault, std::string_view message) {
  const std::string path = c.gameObject().path();
  c.run().log().errorOnce(path + "|" + c.type().name + "|" + std::string(fault),
                          path + ": " + c.type().name + ": " + std::string(message));
}

}  // namespace minigame
