#pragma once
// Rules the code relies on, checked where breaking one would be undefined
// behaviour. On in debug and fuzz builds, where a broken rule aborts naming
// the file, the line and the rule; off in release, where the code around
// each check still handles the broken case without undefined behaviour.

#if !defined(NDEBUG) || defined(QV_FUZZING)
#define QV_INVARIANTS 1
#endif

namespace qv {
[[noreturn]] void invariantBroken(const char* file, int line, const char* rule);
}  // namespace qv

#ifdef QV_INVARIANTS
#define QV_INVARIANT(cond, rule) \
  ((cond) ? void(0) : ::qv::invariantBroken(__FILE__, __LINE__, rule))
#else
#define QV_INVARIANT(cond, rule) void(0)
#endif
