#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// The first video track of an MP4 file, as far as a plain H.264 decoder needs it: the
// decoder set-up from the 'avcC' box and where each picture's bytes lie in the file, in
// decoding order, with its presentation time. Only what a single 'avc1' track with one
// sample description holds; anything else (fragmented files, other codecs, encrypted
// tracks, tables that point past the file) is refused with the reason.
struct Mp4Track {
  struct Sample {
    uint64_t offset = 0;
    uint32_t size = 0;
    double time = 0;  // seconds from the first picture's presentation
  };

  int width = 0, height = 0;  // from the sample description
  int profile = 0;            // AVCProfileIndication
  int compatibility = 0;      // profile_compatibility (the constraint flags)
  int lengthSize = 4;         // bytes of each NAL unit's length prefix in a sample
  std::vector<std::vector<uint8_t>> parameterSets;  // sequence then picture parameter sets
  std::vector<Sample> samples;
  double duration = 0;        // seconds, from the media header (0 when unknown)
  double frameRate = 0;       // from the most common picture duration

  // The track of `file`, or none with the reason in `why`.
  static std::optional<Mp4Track> Read(const std::filesystem::path& file, std::string* why);
  // The same from the contents of the file's 'moov' box (without its header); sample
  // offsets must lie within `fileSize`.
  static std::optional<Mp4Track> Parse(const std::vector<uint8_t>& moov, uint64_t fileSize, std::string* why);
};

}  // namespace engine
