#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/system.h"

namespace qv {

class OpenAlBackend;

// Writes what the player would hear to a file, a frame's worth at the end of
// every frame: raw 32-bit float samples, interleaved, at the backend's rate
// and layout. Added after the audio system, so each frame is mixed first; a
// headless run so heard is as deterministic as the run itself.
class LoopbackRecorder : public System {
 public:
  // `backend` must be a loopback device opened without a speaker, and
  // outlive the recorder.
  LoopbackRecorder(OpenAlBackend& backend, std::FILE* out) : backend_(backend), out_(out) {}
  ~LoopbackRecorder() override;
  LoopbackRecorder(const LoopbackRecorder&) = delete;
  LoopbackRecorder& operator=(const LoopbackRecorder&) = delete;

  // Null (with `error` set) when the file cannot be made.
  static std::unique_ptr<LoopbackRecorder> open(OpenAlBackend& backend,
                                                const std::filesystem::path& file,
                                                std::string& error);
  bool failed() const { return failed_; }

  void endFrame(Run& run) override;

 private:
  OpenAlBackend& backend_;
  std::FILE* out_;
  std::vector<float> block_;
  double owed_ = 0;  // frames of sound the clock has passed and the file not yet had
  bool failed_ = false;
};

}  // namespace qv
