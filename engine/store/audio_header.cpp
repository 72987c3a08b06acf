/*
 * Works out a sound's length, channel count and sample rate without decoding any audio. The WAVE
 * reader is tried first and walks the chunks from the front up to the sample data. When it gives
 * nothing, the Ogg reader takes the format from the first page and the length from the last one.
 * Both use the same stream, through a read that resets its state each time.
 */
#include "engine/store/audio_header.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace engine {

namespace {

uint32_t Le32(const unsigned char* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t Le16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint64_t Le64(const unsigned char* p) { return uint64_t(Le32(p)) | uint64_t(Le32(p + 4)) << 32; }

bool ReadAt(std::ifstream& in, uint64_t offset, unsigned char* out, size_t size) {
  // An earlier short read leaves the end-of-file and fail flags set, and seeking would fail until
  // they are cleared.
  in.clear();
  in.seekg(static_cast<std::streamoff>(offset));
  in.read(reinterpret_cast<char*>(out), static_cast<std::streamsize>(size));
  return static_cast<size_t>(in.gcount()) == size;
}

std::optional<AudioHeader> ReadWave(std::ifstream& in, uint64_t fileSize) {
  unsigned char riff[12];
  if (!ReadAt(in, 0, riff, 12) || std::memcmp(riff, "RIFF", 4) != 0 || std::memcmp(riff + 8, "WAVE", 4) != 0) {
    return std::nullopt;
  }
  AudioHeader h;
  uint32_t byteRate = 0;
  uint64_t offset = 12;
  while (offset + 8 <= fileSize) {
    unsigned char chunk[8];
    if (!ReadAt(in, offset, chunk, 8)) break;
    uint64_t size = Le32(chunk + 4);
    uint64_t body = offset + 8;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      unsigned char fmt[16];
      if (size < 16 || !ReadAt(in, body, fmt, 16)) return std::nullopt;
      h.channels = Le16(fmt + 2);
      h.frequency = static_cast<int>(Le32(fmt + 4));
      byteRate = Le32(fmt + 8);
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      // The length needs the byte rate, so a "data" chunk ahead of "fmt " is refused.
      if (byteRate == 0) return std::nullopt;
      // Streamed writers leave the size at its maximum; the file's end is the truth then.
      uint64_t available = fileSize - body;
      // 352800 bytes at 176400 bytes per second give 2 seconds.
      h.length = static_cast<double>(std::min(size, available)) / byteRate;
      return h;
    }
    // Chunks are padded to an even size: one of 5 bytes at offset 12 puts the next at 12 + 8 + 5 +
    // 1 = 26.
    offset = body + size + (size & 1);
  }
  return std::nullopt;
}

std::optional<AudioHeader> ReadOgg(std::ifstream& in, uint64_t fileSize) {
  // First page: 27-byte header, segment table, then the stream's identification packet.
  unsigned char page[27 + 255 + 64];
  size_t got = static_cast<size_t>(std::min<uint64_t>(sizeof page, fileSize));
  if (got < 27 || !ReadAt(in, 0, page, got) || std::memcmp(page, "OggS", 4) != 0) return std::nullopt;
  const uint32_t serial = Le32(page + 14);
  // Byte 26 counts the segment table's entries, one byte each: with one entry the packet starts at
  // 28, and 47 bytes must have been read.
  const size_t packet = 27 + page[26];
  if (packet + 19 > got) return std::nullopt;
  const unsigned char* p = page + packet;
  AudioHeader h;
  double rate = 0;
  uint64_t preSkip = 0;
  if (std::memcmp(p, "\x01vorbis", 7) == 0) {
    h.channels = p[11];
    h.frequency = static_cast<int>(Le32(p + 12));
    rate = h.frequency;
  } else if (std::memcmp(p, "OpusHead", 8) == 0) {
    h.channels = p[9];
    preSkip = Le16(p + 10);
    h.frequency = 48000;  // Opus granule positions always count 48 kHz samples
    rate = 48000;
  } else {
    return std::nullopt;
  }
  if (rate <= 0 || h.channels == 0) return std::nullopt;

  // The last page of the stream carries the total sample count as its granule position.
  const uint64_t tail = std::min<uint64_t>(fileSize, 65536 + 27);
  std::vector<unsigned char> end(static_cast<size_t>(tail));
  if (!ReadAt(in, fileSize - tail, end.data(), end.size())) return std::nullopt;
  // Backwards, so the first match is the last page. It starts 27 bytes before the end, where a
  // page header still fits; the size check at the top guarantees that many bytes. Pages of other
  // streams are passed over by their serial.
  for (size_t i = end.size() - 27 + 1; i-- > 0;) {
    if (std::memcmp(&end[i], "OggS", 4) != 0 || end[i + 4] != 0 || Le32(&end[i + 14]) != serial) continue;
    uint64_t granule = Le64(&end[i + 6]);
    if (granule == ~uint64_t(0)) continue;  // a page on which no packet ends
    // Opus counts the samples to drop at the start too: a granule of 48312 with a pre-skip of 312
    // is 1 second.
    h.length = granule > preSkip ? static_cast<double>(granule - preSkip) / rate : 0;
    return h;
  }
  return std::nullopt;
}

}  // namespace

std::optional<AudioHeader> AudioHeader::Read(const std::filesystem::path& file) {
  std::error_code ec;
  uint64_t size = std::filesystem::file_size(file, ec);
  if (ec) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  if (auto wave = ReadWave(in, size)) return wave;
  return ReadOgg(in, size);
}

}  // namespace engine
