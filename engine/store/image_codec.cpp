#include "engine/store/image_codec.hpp"

#include <algorithm>
#include <climits>
#include <fstream>
#include <iterator>

// The stb implementations are compiled here with internal linkage, so no other library
// that carries its own copy can clash with ours. Only the formats the game reads.
// stb is third-party code: g++ -O3 finds possible null dereferences inside it that its
// own checks rule out.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnull-dereference"
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#include <stb/stb_image.h>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop
#pragma GCC diagnostic pop

namespace engine {

namespace {

// Larger pictures are refused before decoding, so a hostile header cannot ask for gigabytes.
constexpr int kMaxSide = 16384;

void SetError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

// The RGBA pixels of PNG or JPEG bytes; empty (with the reason in `error`) when they are
// not an image we read.
std::vector<uint8_t> DecodePixels(std::span<const uint8_t> bytes, int& width, int& height, std::string* error) {
  if (bytes.empty()) {
    SetError(error, "no bytes");
    return {};
  }
  if (bytes.size() > static_cast<size_t>(INT_MAX)) {
    SetError(error, "too large");
    return {};
  }
  const int length = static_cast<int>(bytes.size());
  int channels = 0;
  if (!stbi_info_from_memory(bytes.data(), length, &width, &height, &channels)) {
    SetError(error, std::string("not a PNG or JPEG image (") + stbi_failure_reason() + ")");
    return {};
  }
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
    SetError(error, "image of " + std::to_string(width) + " x " + std::to_string(height) + " pixels refused");
    return {};
  }
  stbi_uc* pixels = stbi_load_from_memory(bytes.data(), length, &width, &height, &channels, 4);
  if (!pixels) {
    SetError(error, std::string("corrupt image (") + stbi_failure_reason() + ")");
    return {};
  }
  std::vector<uint8_t> rgba(pixels, pixels + static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  stbi_image_free(pixels);
  return rgba;
}

}  // namespace

std::shared_ptr<Texture> DecodeImage(std::span<const uint8_t> bytes, std::string* error) {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba = DecodePixels(bytes, width, height, error);
  if (rgba.empty()) return nullptr;
  return std::make_shared<Texture>(width, height, std::move(rgba));
}

namespace {

// A whole PNG ends with its IEND chunk and a whole JPEG with the end-of-image marker; the
// header alone cannot tell a cut-off file.
bool EndsWhole(std::span<const uint8_t> b) {
  static constexpr uint8_t kPngSignature[] = {0x89, 'P', 'N', 'G'};
  static constexpr uint8_t kIend[] = {'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82};
  if (b.size() >= 12 && std::equal(std::begin(kPngSignature), std::end(kPngSignature), b.begin()))
    return std::equal(std::begin(kIend), std::end(kIend), b.end() - 8);
  if (b.size() >= 4 && b[0] == 0xFF && b[1] == 0xD8) {
    // Trailing padding after the marker is common; look at the last few bytes.
    for (size_t i = b.size() - 1; i >= 1 && i + 64 >= b.size(); --i)
      if (b[i - 1] == 0xFF && b[i] == 0xD9) return true;
    return false;
  }
  return false;
}

// The checks DecodeImageOnUse makes before deferring the decoding; false with the reason.
bool CheckBeforeDecoding(std::span<const uint8_t> bytes, std::string* error) {
  if (bytes.empty() || bytes.size() > static_cast<size_t>(INT_MAX)) {
    SetError(error, bytes.empty() ? "no bytes" : "too large");
    return false;
  }
  int width = 0, height = 0, channels = 0;
  if (!stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height, &channels)) {
    SetError(error, std::string("not a PNG or JPEG image (") + stbi_failure_reason() + ")");
    return false;
  }
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
    SetError(error, "image of " + std::to_string(width) + " x " + std::to_string(height) + " pixels refused");
    return false;
  }
  if (!EndsWhole(bytes)) {
    SetError(error, "corrupt image (the file is cut off)");
    return false;
  }
  return true;
}

void SizeOf(std::span<const uint8_t> bytes, int& width, int& height) {
  int channels = 0;
  stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height, &channels);
}

}  // namespace

std::shared_ptr<Texture> DecodeImageOnUse(std::vector<uint8_t> bytes, std::string* error) {
  if (!CheckBeforeDecoding(bytes, error)) return nullptr;
  int width = 0, height = 0;
  SizeOf(bytes, width, height);
  auto data = std::make_shared<std::vector<uint8_t>>(std::move(bytes));
  return std::make_shared<Texture>(width, height, [data]() -> std::vector<uint8_t> {
    int w = 0, h = 0;
    return DecodePixels(*data, w, h, nullptr);
  });
}

std::shared_ptr<Texture> DecodeImageFileOnUse(const std::filesystem::path& file, std::span<const uint8_t> bytes,
                                              std::string* error) {
  if (!CheckBeforeDecoding(bytes, error)) return nullptr;
  int width = 0, height = 0;
  SizeOf(bytes, width, height);
  return std::make_shared<Texture>(width, height, [file, width, height]() -> std::vector<uint8_t> {
    std::ifstream in(file, std::ios::binary);
    std::vector<uint8_t> again((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    int w = 0, h = 0;
    auto rgba = DecodePixels(again, w, h, nullptr);
    if (w != width || h != height) return {};
    return rgba;
  });
}

std::vector<uint8_t> EncodePng(const Texture& texture) {
  std::vector<uint8_t> out;
  const size_t expected = static_cast<size_t>(texture.width()) * static_cast<size_t>(texture.height()) * 4;
  if (texture.width() <= 0 || texture.height() <= 0 || texture.pixels().size() < expected) return out;
  auto append = [](void* context, void* data, int size) {
    auto* buffer = static_cast<std::vector<uint8_t>*>(context);
    auto* begin = static_cast<const uint8_t*>(data);
    buffer->insert(buffer->end(), begin, begin + size);
  };
  if (!stbi_write_png_to_func(append, &out, texture.width(), texture.height(), 4, texture.pixels().data(),
                              texture.width() * 4)) {
    out.clear();
  }
  return out;
}

}  // namespace engine
