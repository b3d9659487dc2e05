// quorvale-sfx OUTDIR [LOOPDIR]: writes every sound effect of the game as a
// 16-bit mono WAV file into OUTDIR, and the music and ambience loops into
// LOOPDIR (scripts/make-sounds encodes those). The same bytes on every run.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "loops.h"
#include "sounds.h"

namespace {

// Low byte first, as WAV needs, whatever the host's byte order.
void put(std::ofstream& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i)
    out.put(char(value >> (8 * i)));
}

bool writeWav(const std::filesystem::path& path, const sfx::Buffer& samples) {
  std::ofstream out(path, std::ios::binary);
  if (!out)
    return false;
  const std::uint32_t dataBytes = std::uint32_t(samples.size() * 2);
  out.write("RIFF", 4);
  // The RIFF size leaves out the tag and itself: 4 bytes for WAVE, 24 for the format chunk and 8
  // for the data header make 36.
  put(out, 36 + dataBytes, 4);
  out.write("WAVEfmt ", 8);
  put(out, 16, 4);
  put(out, 1, 2);  // PCM
  put(out, 1, 2);  // mono
  put(out, sfx::kRate, 4);
  put(out, sfx::kRate * 2, 4);
  put(out, 2, 2);
  put(out, 16, 2);
  out.write("data", 4);
  put(out, dataBytes, 4);
  for (float s : samples) {
    // Clamping first keeps the result within 16 bits; -0.5 scales to -16383.5, rounds to -16384
    // and is stored as 00 C0.
    long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
    put(out, std::uint32_t(std::uint16_t(std::int16_t(v))), 2);
  }
  // Stream errors stick, so this one test also catches a failure in an earlier write.
  return bool(out);
}

int writeAll(const std::filesystem::path& dir, const std::vector<sfx::Sound>& sounds) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  int failed = 0;
  for (const sfx::Sound& sound : sounds) {
    std::filesystem::path file = dir / (sound.name + ".wav");
    if (!writeWav(file, sound.samples)) {
      std::fprintf(stderr, "quorvale-sfx: cannot write %s\n", file.string().c_str());
      ++failed;
      continue;
    }
    std::printf("%-24s %6.2f s\n", sound.name.c_str(), double(sound.samples.size()) / sfx::kRate);
  }
  return failed;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: quorvale-sfx OUTDIR [LOOPDIR]\n");
    return 2;
  }
  int failed = writeAll(argv[1], sfx::allSounds());
  if (argc == 3)
    failed += writeAll(argv[2], sfx::allLoops());
  return failed ? 1 : 0;
}
