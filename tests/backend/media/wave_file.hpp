/*
 * Writes a 44-byte header and then the samples, low byte first by shifting, so the file is the
 * same on any host.
 */
#pragma once
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

// A 16-bit PCM WAVE file of `samples` (channels interleaved), for the sound tests.
inline void WriteWave(const std::filesystem::path& file, const std::vector<int16_t>& samples, int rate = 22050,
                      int channels = 1) {
  std::ofstream out(file, std::ios::binary);
  auto u32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) out.put(static_cast<char>(v >> (8 * i)));
  };
  auto u16 = [&](uint16_t v) {
    out.put(static_cast<char>(v));
    out.put(static_cast<char>(v >> 8));
  };
  const auto bytes = static_cast<uint32_t>(samples.size() * 2);
  out.write("RIFF", 4);
  // Counts what follows this field: 4 bytes of "WAVE", 24 of format chunk, 8 of data header, then
  // the samples.
  u32(36 + bytes);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);
  u16(static_cast<uint16_t>(channels));
  u32(static_cast<uint32_t>(rate));
  // Bytes per second: 44100 for mono at 22050 Hz.
  u32(static_cast<uint32_t>(rate * channels * 2));
  u16(static_cast<uint16_t>(channels * 2));
  u16(16);
  out.write("data", 4);
  u32(bytes);
  for (int16_t s : samples) u16(static_cast<uint16_t>(s));
}
