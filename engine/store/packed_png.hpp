#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

namespace engine {

// Frees a block of its own mapping: it goes back to the system as soon as it is let go,
// where the heap of the worker thread that made it would keep it.
struct UnmapBlock {
  void operator()(uint8_t* p) const;
  size_t size = 0;
};

// A palette PNG's pixels as their palette indices, a byte each (a quarter of their RGBA),
// with the palette: expanded as libpng expands them for the renderers (colour from the
// palette, alpha from the transparency chunk and 255 past its end, black past the palette's).
struct PackedPng {
  int width = 0, height = 0;
  std::unique_ptr<uint8_t[], UnmapBlock> indices;  // width * height, rows from the top
  std::array<uint8_t, 256 * 4> rgba{};        // the palette entries' R, G, B, A

  // The pixels of a whole, non-interlaced palette PNG of `width` x `height` (any bit depth);
  // nullopt with the reason for anything else.
  static std::optional<PackedPng> Read(std::span<const uint8_t> bytes, int width, int height, std::string* why);
  // `rows` rows of RGBA from row `y` into `out`.
  void Expand(int y, int rows, uint8_t* out) const;
};

}  // namespace engine
