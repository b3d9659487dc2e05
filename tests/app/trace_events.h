#pragma once
// What the play-through tests read from a headless run's trace.

#include <sstream>
#include <string>
#include <vector>

namespace qv::test {

// The trace's lines of the given events, in order, without their frame and
// time stamps, so that the sequence reads like the road.
inline std::vector<std::string> traceEvents(const std::string& trace,
                                            const std::vector<std::string>& kinds) {
  std::vector<std::string> out;
  std::istringstream lines(trace);
  for (std::string line; std::getline(lines, line);) {
    for (const std::string& k : kinds) {
      if (line.find("{\"event\":\"" + k + "\"") != 0)
        continue;
      std::size_t from = line.find(",\"frame\":");
      std::size_t to = line.find(',', line.find("\"t\":", from));
      if (to == std::string::npos)  // nothing after the stamps
        line.erase(from, line.size() - 1 - from);
      else
        line.erase(from + 1, to - from);
      out.push_back(line);
    }
  }
  return out;
}

}  // namespace qv::test
