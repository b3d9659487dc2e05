#pragma once
// Watches: `--watch` expressions sampled at chosen frames and printed in the
// trace as `state` events.
//   PATH                    the object's active flags, tag, position, Euler
//                           angles and rotation (world and local), scale
//   PATH:TYPE.FIELD         a registered field of the object's first TYPE
//   PATH:TYPE.FIELD[I]      one element of a list field
//   PATH:TYPE.enabled       whether that component is enabled
// A frame's sample is taken at its end, after its destructions and before
// a scene change it requested.

#include <string>
#include <string_view>
#include <vector>

#include "app/runner_options.h"
#include "platform/core/registry.h"
#include "platform/core/run.h"
#include "platform/core/system.h"

namespace qv {

struct WatchExpression {
  std::string text;
  std::string path;
  // Empty for a whole-object watch.
  std::string type;
  std::string field;
  long long index = -1;
};

// False with `error` for a malformed expression or one naming a type or a
// field the registry does not know.
bool parseWatch(std::string_view text, const Registry& registry, WatchExpression& out,
                std::string& error);

// Watches print into the trace: without --trace they would go nowhere, so
// the run says so on stderr, and how to see them.
void warnIfUntraced(const RunnerOptions& options);

// One `state` event for the expression, as the run stands now.
void emitWatch(Run& run, const WatchExpression& watch);

class Watcher : public System {
 public:
  Watcher(std::vector<WatchExpression> watches, WatchSchedule schedule)
      : watches_(std::move(watches)), schedule_(std::move(schedule)) {}

  void endFrame(Run& run) override;
  // Frame 0: the scene as loaded, before any frame ran.
  void afterLoad(Run& run);
  // The end of the run, unless this frame's sample was already taken.
  void finish(Run& run);

 private:
  void sample(Run& run);

  std::vector<WatchExpression> watches_;
  WatchSchedule schedule_;
  long long lastSampled_ = -1;
};

}  // namespace qv
