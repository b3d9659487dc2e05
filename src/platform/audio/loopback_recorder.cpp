/*
 * Turns each frame's length into a whole number of sound frames, has the backend render that many
 * and appends them to the file, until a write falls short.
 */
#include "platform/audio/loopback_recorder.h"

#include <cerrno>
#include <cstring>
#include <memory>

#include "platform/audio/detail/openal_backend.h"
#include "platform/core/run.h"

namespace qv {

LoopbackRecorder::~LoopbackRecorder() {
  if (out_)
    std::fclose(out_);
}

std::unique_ptr<LoopbackRecorder> LoopbackRecorder::open(OpenAlBackend& backend,
                                                         const std::filesystem::path& file,
                                                         std::string& error) {
  std::FILE* out = std::fopen(file.string().c_str(), "wb");
  if (!out) {
    error = "cannot write the sound to " + file.string() + ": " + std::strerror(errno);
    return nullptr;
  }
  // The recorder owns the open file from here on and closes it when destroyed.
  return std::make_unique<LoopbackRecorder>(backend, out);
}

void LoopbackRecorder::endFrame(Run& run) {
  // The frame's own length, carried over in fractions, so the file keeps time
  // with the game whatever the frame time.
  owed_ += double(run.time().unscaledDeltaTime) * backend_.rate();
  // At 48000 Hz a frame of 0.0167 s owes 801.6: 801 are written and 0.6 carried, so the next one
  // writes 802.
  auto frames = std::size_t(owed_);
  if (frames == 0 || failed_)
    return;
  owed_ -= double(frames);
  block_.resize(frames * std::size_t(backend_.channels()));
  backend_.render(block_);
  if (std::fwrite(block_.data(), sizeof(float), block_.size(), out_) != block_.size()) {
    failed_ = true;
    run.log().error("the sound file could not be written in full");
  }
}

}  // namespace qv
