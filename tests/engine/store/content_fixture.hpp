#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/store/image_codec.hpp"

// Bytes of small asset files, made by the tests themselves.

// A PNG of `width` x `height` pixels whose red channel counts the pixels from the top left.
inline std::string PngBytes(int width, int height) {
  engine::Texture texture(width, height);
  auto& pixels = texture.EditPixels();
  for (size_t i = 0; i < pixels.size() / 4; ++i) {
    pixels[i * 4] = static_cast<uint8_t>(i);
    pixels[i * 4 + 3] = 255;
  }
  auto png = engine::EncodePng(texture);
  return std::string(png.begin(), png.end());
}

inline void PutLe(std::string& out, uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out += static_cast<char>(i < 8 ? (value >> (8 * i)) & 0xff : 0);
}

// A PCM WAVE file; `extraChunk` puts a LIST chunk before the samples, as many editors do.
inline std::string WavBytes(int channels, int rate, int bits, uint32_t dataBytes, bool extraChunk) {
  std::string body = "WAVEfmt ";
  PutLe(body, 16, 4);
  PutLe(body, 1, 2);
  PutLe(body, static_cast<uint64_t>(channels), 2);
  PutLe(body, static_cast<uint64_t>(rate), 4);
  PutLe(body, static_cast<uint64_t>(rate * channels * bits / 8), 4);
  PutLe(body, static_cast<uint64_t>(channels * bits / 8), 2);
  PutLe(body, static_cast<uint64_t>(bits), 2);
  if (extraChunk) {
    body += "LIST";
    PutLe(body, 5, 4);
    body += std::string(6, 'x');  // 5 bytes and the pad byte
  }
  body += "data";
  PutLe(body, dataBytes, 4);
  body += std::string(dataBytes, '\0');
  std::string out = "RIFF";
  PutLe(out, body.size(), 4);
  return out + body;
}

inline std::string OggPage(uint8_t headerType, uint64_t granule, const std::string& packet) {
  std::string page = "OggS";
  page += '\0';
  page += static_cast<char>(headerType);
  PutLe(page, granule, 8);
  PutLe(page, 0x4b1b0, 4);  // stream serial
  PutLe(page, 0, 4);        // page number
  PutLe(page, 0, 4);        // checksum, not checked by a header reader
  page += static_cast<char>(1);
  page += static_cast<char>(packet.size());
  return page + packet;
}

// An Ogg stream: its identification page, a page of audio and a last page whose granule
// position counts `samples` (plus Opus's pre-skip).
inline std::string OggBytes(bool opus, int channels, int rate, uint64_t samples) {
  std::string ident;
  uint64_t preSkip = 0;
  if (opus) {
    preSkip = 312;
    ident = "OpusHead";
    ident += static_cast<char>(1);
    ident += static_cast<char>(channels);
    PutLe(ident, preSkip, 2);
    PutLe(ident, static_cast<uint64_t>(rate), 4);
    PutLe(ident, 0, 3);
  } else {
    ident = "\x01vorbis";
    PutLe(ident, 0, 4);
    ident += static_cast<char>(channels);
    PutLe(ident, static_cast<uint64_t>(rate), 4);
    PutLe(ident, 0, 12);
    ident += static_cast<char>(0xb8);
    ident += static_cast<char>(1);
  }
  return OggPage(2, 0, ident) + OggPage(0, samples / 2 + preSkip, std::string(100, 'a')) +
         OggPage(4, samples + preSkip, std::string(50, 'b'));
}
