// The input script reader on arbitrary text: it reads commands or names the
// bad lines, and the commands it reads come in frame order between `scene`
// lines.
#include <cstdlib>
#include <string_view>

#include "app/input_script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<qv::InputCommand> commands;
  std::vector<std::string> errors;
  bool ok = qv::parseInputScript(text, "fuzz.txt", commands, errors);
  if (ok != errors.empty())
    std::abort();
  for (std::size_t i = 1; ok && i < commands.size(); ++i) {
    bool segmentStarts = commands[i].kind == qv::InputCommand::Kind::Scene ||
                         commands[i - 1].kind == qv::InputCommand::Kind::Scene;
    if (!segmentStarts && commands[i].frame < commands[i - 1].frame)
      std::abort();
  }
  return 0;
}
