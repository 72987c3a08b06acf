#pragma once

namespace engine {

// Signed 16-bit samples in the machine's byte order, interleaved: how the mixer holds and
// sums sound.
struct SampleFormat {
  int rate = 0;
  int channels = 0;
  bool operator==(const SampleFormat&) const = default;
};

}  // namespace engine
