#include "platform/core/invariant.h"

#include <cstdio>
#include <cstdlib>

namespace qv {

// Straight to stderr and no further: the state that broke the rule is not
// one the log or anything else should be trusted to walk.
void invariantBroken(const char* file, int line, const char* rule) {
  std::fprintf(stderr, "%s:%d: invariant broken: %s\n", file, line, rule);
  std::fflush(stderr);
  std::abort();
}

}  // namespace qv
