// The streamed voices of the OpenAL backend: an Ogg file read in small
// pieces onto a source's queue as the speaker uses them.

#include <SDL.h>

#include <string>

#include "platform/audio/detail/openal_backend.h"
#include "platform/audio/ogg.h"
#include "platform/core/log.h"

namespace qv {

bool OpenAlBackend::startStream(Channel& c, const Voice& v, const AudioClip& clip) {
  if (!c.stream || c.streamFile != clip.streamFile()) {
    c.stream = std::make_unique<OggStream>();
    c.streamFile = clip.streamFile();
    std::string error;
    if (!c.stream->open(c.streamFile, error)) {
      if (log_)
        log_->errorOnce("clip:" + clip.name, "audio clip '" + clip.name + "': " + error);
      c.stream.reset();
      c.streamFile.clear();
      return false;
    }
  }
  c.stream->seek(std::uint64_t(v.cuePosition * c.stream->info().sampleRate));
  c.streamEnded = false;
  if (!c.buffers[0])
    alGenBuffers(kStreamBuffers, c.buffers.data());
  for (ALuint b : c.buffers) {
    if (!fill(c, b))
      break;
    alSourceQueueBuffers(c.source, 1, &b);
  }
  return true;
}

// Tops the queue up with what the speaker has used; a stream the frame
// could not keep ahead of starts again where it ran dry.
void OpenAlBackend::feed(Channel& c) {
  ALint processed = 0;
  alGetSourcei(c.source, AL_BUFFERS_PROCESSED, &processed);
  while (processed-- > 0) {
    ALuint b = 0;
    alSourceUnqueueBuffers(c.source, 1, &b);
    if (fill(c, b))
      alSourceQueueBuffers(c.source, 1, &b);
  }
  ALint state = 0, queued = 0;
  alGetSourcei(c.source, AL_SOURCE_STATE, &state);
  alGetSourcei(c.source, AL_BUFFERS_QUEUED, &queued);
  if (state == AL_STOPPED && queued > 0 && !c.pausedByGame)
    alSourcePlay(c.source);
}

// The next piece of the file into `buffer`; a loop reads on from the start,
// so its end joins its beginning without a gap.
bool OpenAlBackend::fill(Channel& c, ALuint buffer) {
  if (c.streamEnded || !c.stream)
    return false;
  const OggInfo& info = c.stream->info();
  const std::size_t ch = std::size_t(info.channels);
  std::span<float> out(scratch_.data(), kStreamFrames * ch);
  std::size_t got = 0;
  bool rewound = false;
  while (got < kStreamFrames) {
    std::size_t n = c.stream->read(out.subspan(got * ch));
    got += n;
    if (got >= kStreamFrames)
      break;
    // An empty read straight after rewinding: a file with nothing in it.
    if (!c.loop || (rewound && n == 0) || !c.stream->seek(0)) {
      c.streamEnded = true;
      break;
    }
    rewound = true;
  }
  if (got == 0)
    return false;
  ALenum format = AL_FORMAT_MONO_FLOAT32;
  if (ch == 2) {
    format = AL_FORMAT_STEREO_FLOAT32;
  } else if (ch > 2) {
    for (std::size_t f = 0; f < got; ++f) {
      float sum = 0;
      for (std::size_t k = 0; k < ch; ++k)
        sum += out[f * ch + k];
      out[f] = sum / float(ch);
    }
  }
  std::size_t samples = ch == 2 ? got * 2 : got;
  alBufferData(buffer, format, out.data(), ALsizei(samples * sizeof(float)), info.sampleRate);
  return true;
}

}  // namespace qv
