#pragma once

#include <cstdio>
#include <vector>

#include "platform/scene/content_library.h"

namespace qv {

// What a benchmark reads from a run (--stats): wall time of each frame
// after the start-up load, that load's phases, and the peak memory.
class RunStats {
 public:
  // Room for `frames` so recording allocates nothing while the game runs.
  void reserve(long long frames);
  void addFrame(double seconds) { frames_.push_back(seconds); }
  void setLoad(const SceneLoadTimes& load) { load_ = load; }

  struct Summary {
    long long frames = 0;
    // Milliseconds.
    double mean = 0, p50 = 0, p90 = 0, p99 = 0, max = 0;
  };
  Summary summary() const;

  // A few lines for a person and a script alike: "key value" pairs.
  void print(std::FILE* out) const;

 private:
  std::vector<double> frames_;
  SceneLoadTimes load_;
};

// The process's peak resident memory in bytes; 0 where it is unknown.
long long peakResidentBytes();

}  // namespace qv
