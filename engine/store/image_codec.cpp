#include "engine/store/image_codec.hpp"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#include <png.h>

#include "engine/store/jpeg_problem.hpp"
#include "engine/store/png_ahead.hpp"
#include "engine/store/png_bytes.hpp"

// The stb implementations are compiled here with internal linkage, so no other library
// that carries its own copy can clash with ours. Only the formats the game reads.
// stb is third-party code: g++ -O3 finds possible null dereferences inside it that its
// own checks rule out.
namespace engine {
namespace {
// stb's finished picture is written straight into the block the texture will keep, not
// into one of its own that is then copied: a full-screen picture would otherwise need
// twice its 8 MB for a moment. The block is offered to stb's first request of exactly its
// size; when the picture ends up elsewhere all the same, it is copied.
struct OfferedBlock {
  uint8_t* block = nullptr;
  size_t size = 0;
  bool taken = false;
};
thread_local OfferedBlock t_offered;

void* StbMalloc(size_t n) {
  if (t_offered.block && !t_offered.taken && n == t_offered.size) {
    t_offered.taken = true;
    return t_offered.block;
  }
  return std::malloc(n);
}
void StbFree(void* p) {
  if (p && p == t_offered.block) return;  // the texture's, freed with it
  std::free(p);
}
void* StbRealloc(void* p, size_t n) {
  if (!p || p != t_offered.block) return std::realloc(p, n);
  void* moved = std::malloc(n);
  if (moved) std::memcpy(moved, p, std::min(n, t_offered.size));
  return moved;
}
}  // namespace
}  // namespace engine

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnull-dereference"
#pragma GCC diagnostic ignored "-Wold-style-cast"  // stb's casts of what our allocators return
#define STBI_MALLOC(n) engine::StbMalloc(n)
#define STBI_FREE(p) engine::StbFree(p)
#define STBI_REALLOC(p, n) engine::StbRealloc(p, n)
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

namespace engine {

namespace {

// Larger pictures are refused before decoding, so a hostile header cannot ask for gigabytes:
// a side of 16384 at most, and 64 MB of pixels (4096 x 4096) in all.
constexpr int kMaxSide = 16384;
constexpr long long kMaxPixels = 4096LL * 4096;

bool SizeAllowed(int width, int height) {
  return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide &&
         static_cast<long long>(width) * height <= kMaxPixels;
}

// stb grows its buffer to an IDAT chunk's stated length before reading it: a few bytes that
// claim two gigabytes would have it allocate them. A chunk that runs past the end of the
// bytes is refused first. The reason, or empty (also for bytes that are no PNG).
std::string PngChunkProblem(std::span<const uint8_t> b) {
  static constexpr uint8_t kSignature[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  if (b.size() < 8 || !std::equal(std::begin(kSignature), std::end(kSignature), b.begin())) return {};
  size_t p = 8;
  while (p + 8 <= b.size()) {
    const size_t length = (static_cast<size_t>(b[p]) << 24) | (static_cast<size_t>(b[p + 1]) << 16) |
                          (static_cast<size_t>(b[p + 2]) << 8) | b[p + 3];
    const bool idat = b[p + 4] == 'I' && b[p + 5] == 'D' && b[p + 6] == 'A' && b[p + 7] == 'T';
    const bool iend = b[p + 4] == 'I' && b[p + 5] == 'E' && b[p + 6] == 'N' && b[p + 7] == 'D';
    if (idat && length > b.size() - p - 8)
      return "corrupt image (the file is cut off: a PNG chunk runs past its end)";
    if (iend || length > b.size() - p - 8) return {};
    p += 12 + length;
  }
  return {};
}

// The reason a picture's header is refused before any pixel is decoded; empty when it is
// one we decode. stb reads the tables with the header, so they are checked before it runs.
std::string HeaderProblem(std::span<const uint8_t> bytes, int& width, int& height) {
  if (std::string problem = JpegProblem(bytes); !problem.empty()) return problem;
  if (std::string problem = PngChunkProblem(bytes); !problem.empty()) return problem;
  int channels = 0;
  if (!stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height, &channels))
    return std::string("not a PNG or JPEG image (") + stbi_failure_reason() + ")";
  if (!SizeAllowed(width, height))
    return "image of " + std::to_string(width) + " x " + std::to_string(height) + " pixels refused";
  return {};
}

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
  if (std::string problem = HeaderProblem(bytes, width, height); !problem.empty()) {
    SetError(error, std::move(problem));
    return {};
  }
  const size_t size = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
  std::vector<uint8_t> rgba(size);
  t_offered = {rgba.data(), size, false};
  stbi_uc* pixels = stbi_load_from_memory(bytes.data(), length, &width, &height, &channels, 4);
  t_offered = {};
  if (!pixels) {
    SetError(error, std::string("corrupt image (") + stbi_failure_reason() + ")");
    return {};
  }
  if (pixels != rgba.data()) {
    rgba.assign(pixels, pixels + static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    std::free(pixels);
  }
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
  int width = 0, height = 0;
  if (std::string problem = HeaderProblem(bytes, width, height); !problem.empty()) {
    SetError(error, std::move(problem));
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

namespace {

// libpng leaves by longjmp on an error: nothing here may need destroying after the setjmp.
bool ReadPngRows(png_structp png, png_infop info, PngBytes& source, int width, int height, uint8_t* band,
                 int bandRows, const Texture::RowSink& sink) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_read_fn(png, &source, PngBytes::Read);
  png_read_info(png, info);
  png_uint_32 w = 0, h = 0;
  int depth = 0, colour = 0, interlace = 0;
  png_get_IHDR(png, info, &w, &h, &depth, &colour, &interlace, nullptr, nullptr);
  if (w != static_cast<png_uint_32>(width) || h != static_cast<png_uint_32>(height) || interlace != PNG_INTERLACE_NONE)
    return false;
  // What stb makes of every kind of PNG: 8 bits per channel (the high byte of 16), palettes
  // and grey as RGB, transparency chunks as alpha, no gamma.
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_gray_to_rgb(png);
  png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
  png_read_update_info(png, info);
  if (png_get_rowbytes(png, info) != static_cast<size_t>(width) * 4) return false;
  for (int y = 0; y < height; y += bandRows) {
    const int rows = std::min(bandRows, height - y);
    for (int r = 0; r < rows; ++r) png_read_row(png, band + static_cast<size_t>(r) * static_cast<size_t>(width) * 4, nullptr);
    sink(y, rows, band);
  }
  return true;
}

// The rows of a whole non-interlaced PNG of the known size, a band at a time; false for
// anything else or on the first fault (stb then decodes it whole, as it always did).
bool PngRows(std::span<const uint8_t> bytes, int width, int height, const Texture::RowSink& sink) {
  static constexpr uint8_t kSignature[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  if (bytes.size() < 8 || !std::equal(std::begin(kSignature), std::end(kSignature), bytes.begin())) return false;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, PngBytes::IgnoreWarning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return false;
  }
  // A band of about 256 kB: a full-screen picture's 8 MB are never held here.
  const int bandRows = std::max(1, std::min(height, (256 * 1024) / (width * 4)));
  std::vector<uint8_t> band(static_cast<size_t>(bandRows) * static_cast<size_t>(width) * 4);
  PngBytes source{bytes.data(), bytes.size()};
  const bool ok = ReadPngRows(png, info, source, width, height, band.data(), bandRows, sink);
  png_destroy_read_struct(&png, &info, nullptr);
  return ok;
}

// A non-interlaced palette PNG, by its header: one that can be unpacked ahead (PngAhead).
bool PalettePng(std::span<const uint8_t> b) {
  static constexpr uint8_t kIhdr[] = {'I', 'H', 'D', 'R'};
  return b.size() > 28 && std::equal(std::begin(kIhdr), std::end(kIhdr), b.begin() + 12) && b[25] == 3 && b[28] == 0;
}

std::vector<uint8_t> ReadWhole(const std::filesystem::path& file, bool& opened) {
  std::ifstream in(file, std::ios::binary);
  opened = static_cast<bool>(in);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

std::shared_ptr<Texture> DecodeImageFileOnUse(const std::filesystem::path& file, std::span<const uint8_t> bytes,
                                              std::string* error, PictureFileProblem onProblem) {
  if (!CheckBeforeDecoding(bytes, error)) return nullptr;
  int width = 0, height = 0;
  SizeOf(bytes, width, height);
  auto ahead = PalettePng(bytes) ? std::make_shared<PngAhead>(file, width, height) : nullptr;
  auto texture = std::make_shared<Texture>(width, height, [file, width, height, onProblem, ahead]() -> std::vector<uint8_t> {
    if (std::vector<uint8_t> rgba; ahead && ahead->Pixels(rgba)) return rgba;
    auto problem = [&](const std::string& why) -> std::vector<uint8_t> {
      if (onProblem) onProblem(why);
      return {};
    };
    bool opened = false;
    std::vector<uint8_t> again = ReadWhole(file, opened);
    if (!opened) return problem("the file is gone or cannot be read");
    int w = 0, h = 0;
    std::string why;
    auto rgba = DecodePixels(again, w, h, &why);
    if (rgba.empty()) return problem("it is no longer a picture we read: " + why);
    if (w != width || h != height)
      return problem("it is now " + std::to_string(w) + " x " + std::to_string(h) + " pixels, not " +
                     std::to_string(width) + " x " + std::to_string(height));
    return rgba;
  });
  texture->SetRowDecoder([file, width, height, ahead](const Texture::RowSink& sink) {
    if (ahead && ahead->Rows(sink)) return true;
    bool opened = false;
    std::vector<uint8_t> again = ReadWhole(file, opened);
    return opened && PngRows(again, width, height, sink);
  });
  texture->SetAhead(std::move(ahead));
  return texture;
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
