// Replays files through a fuzz target without libFuzzer: the regression
// corpus under tests/fuzz/ runs in every test build, sanitizers on.
//   fuzz_replay_NAME FILE|FOLDER...

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {
// A file that opens but holds nothing still reaches the target, as an input of size zero.
void replay(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
  // Printed before the call, so when the target aborts the last line on stderr names the input
  // that did it.
  std::fprintf(stderr, "replay %s (%zu bytes)\n", file.c_str(), bytes.size());
  LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
}
}  // namespace

int main(int argc, char** argv) {
  int files = 0;
  for (int i = 1; i < argc; ++i) {
    std::filesystem::path arg = argv[i];
    if (!std::filesystem::is_directory(arg)) {
      replay(arg);
      ++files;
      continue;
    }
    std::vector<std::filesystem::path> inside;
    for (const auto& e : std::filesystem::recursive_directory_iterator(arg)) {
      if (e.is_regular_file())
        inside.push_back(e.path());
    }
    // Directory iteration has no specified order, so the paths are sorted to replay a folder in
    // the same order everywhere.
    std::sort(inside.begin(), inside.end());
    for (const auto& f : inside)
      replay(f);
    files += int(inside.size());
  }
  std::printf("%d inputs replayed\n", files);
  // With no arguments or only empty folders the exit code is 1, so a wrong path cannot pass as a
  // clean run.
  return files > 0 ? 0 : 1;
}
