/*
 * Collects frame times in seconds and turns them into a summary in milliseconds, which print()
 * writes with the load phases and the process's peak memory.
 */
#include "app/run_stats.h"

#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace qv {

void RunStats::reserve(long long frames) {
  // A negative count reserves nothing, and a huge one is capped at ten million doubles, about 80
  // MB.
  frames_.reserve(static_cast<std::size_t>(std::clamp(frames, 0LL, 10'000'000LL)));
}

RunStats::Summary RunStats::summary() const {
  Summary s;
  s.frames = static_cast<long long>(frames_.size());
  // Returns zeros; with no frames the mean would divide by zero and back() would have no element.
  if (frames_.empty())
    return s;
  std::vector<double> sorted = frames_;
  std::sort(sorted.begin(), sorted.end());
  // The nearest rank: the value below which the share `q` of frames lies.
  auto rank = [&](double q) {
    // For 5 frames p50 is ceil(2.5) = 3, the third smallest, at index 2. For 10 frames p99 is
    // ceil(9.9) = 10, the slowest frame.
    std::size_t i = static_cast<std::size_t>(std::ceil(q * sorted.size()));
    return sorted[std::clamp<std::size_t>(i, 1, sorted.size()) - 1] * 1e3;
  };
  s.mean = std::accumulate(sorted.begin(), sorted.end(), 0.0) / sorted.size() * 1e3;
  s.p50 = rank(0.5);
  s.p90 = rank(0.9);
  s.p99 = rank(0.99);
  s.max = sorted.back() * 1e3;
  return s;
}

void RunStats::print(std::FILE* out) const {
  Summary s = summary();
  std::fprintf(out, "stats: frames %lld\n", s.frames);
  std::fprintf(out, "stats: frame_ms mean %.4f p50 %.4f p90 %.4f p99 %.4f max %.4f\n", s.mean,
               s.p50, s.p90, s.p99, s.max);
  std::fprintf(out, "stats: load_ms read %.2f build %.2f bake %.2f activate %.2f\n",
               load_.read * 1e3, load_.build * 1e3, load_.bake * 1e3, load_.activate * 1e3);
  std::fprintf(out, "stats: peak_rss_mb %.1f\n", peakResidentBytes() / (1024.0 * 1024.0));
}

long long peakResidentBytes() {
  rusage usage{};
  if (getrusage(RUSAGE_SELF, &usage) != 0)
    return 0;
  return static_cast<long long>(usage.ru_maxrss) * 1024;  // Linux reports kilobytes
}

}  // namespace qv
