// A downloaded creative's picture (icon or banner), decoded as the file area's pictures are
// (engine::DecodeImage, and DecodeImageOnUse with its pixels taken): any bytes are a
// picture of a sane size whose pixels are all there, or refused.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/image/texture.hpp"
#include "engine/store/image_codec.hpp"

namespace {
constexpr size_t kMostPixels = size_t{4096} * 4096;

void CheckPicture(const engine::Texture& texture) {
  const size_t pixels = static_cast<size_t>(texture.width()) * static_cast<size_t>(texture.height());
  if (texture.width() <= 0 || texture.height() <= 0 || pixels > kMostPixels) __builtin_trap();
  if (texture.pixels().size() != pixels * 4) __builtin_trap();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  std::string error;
  if (auto texture = engine::DecodeImage(bytes, &error)) CheckPicture(*texture);
  else if (error.empty()) __builtin_trap();
  error.clear();
  if (auto lazy = engine::DecodeImageOnUse(std::vector<uint8_t>(bytes.begin(), bytes.end()), &error)) {
    const size_t pixels = static_cast<size_t>(lazy->width()) * static_cast<size_t>(lazy->height());
    if (pixels > kMostPixels) __builtin_trap();
    // A picture whose header and end look whole may still not decode: then it has no pixels.
    if (!lazy->pixels().empty()) CheckPicture(*lazy);
  } else if (error.empty()) {
    __builtin_trap();
  }
  return 0;
}
