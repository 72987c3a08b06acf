/*
 * Unpacks a non-interlaced palette PNG into one index byte per pixel and a 256-entry RGBA table, a
 * quarter of the room full RGBA pixels take for all but the small table. Read sets up libpng and
 * the pixel block, then ReadRows fills the table and the rows or returns the reason for refusing.
 * Expand later turns a range of rows into RGBA from that result alone, without libpng or the
 * source bytes.
 */
#include "engine/store/packed_png.hpp"

#include <png.h>
#include <sys/mman.h>

#include <algorithm>
#include <cstring>

#include "engine/store/png_bytes.hpp"

namespace engine {

void UnmapBlock::operator()(uint8_t* p) const {
  // munmap needs the length of the mapping, which is why the deleter carries it.
  if (p) munmap(p, size);
}

namespace {

// libpng leaves by longjmp on an error: nothing here may need destroying after the setjmp.
// The rows go straight into `indices` (width * height bytes, allocated by the caller once
// the header is read).
const char* ReadRows(png_structp png, png_infop info, PngBytes& source, int width, int height, PackedPng& out) {
  // A libpng error in any call below lands here a second time, now with a nonzero result.
  if (setjmp(png_jmpbuf(png))) return source.why ? source.why : "corrupt image";
  png_set_read_fn(png, &source, PngBytes::Read);
  png_read_info(png, info);
  png_uint_32 w = 0, h = 0;
  int depth = 0, colour = 0, interlace = 0;
  png_get_IHDR(png, info, &w, &h, &depth, &colour, &interlace, nullptr, nullptr);
  if (colour != PNG_COLOR_TYPE_PALETTE) return "not a palette picture";
  if (interlace != PNG_INTERLACE_NONE) return "interlaced";
  // The block was sized from the caller's width and height, so a picture of another size must not
  // be written into it.
  if (w != static_cast<png_uint_32>(width) || h != static_cast<png_uint_32>(height)) return "not of the size first read";
  png_colorp palette = nullptr;
  int entries = 0;
  if (!png_get_PLTE(png, info, &palette, &entries)) return "no palette";
  png_bytep alpha = nullptr;
  int alphas = 0;
  if (!png_get_valid(png, info, PNG_INFO_tRNS) || !png_get_tRNS(png, info, &alpha, &alphas, nullptr)) alphas = 0;
  // All 256 entries get an alpha, opaque beyond the transparency chunk: with 3 alphas, entries 3
  // to 255 are 255.
  for (int i = 0; i < 256; ++i) {
    uint8_t* e = &out.rgba[static_cast<size_t>(i) * 4];
    if (i < entries) e[0] = palette[i].red, e[1] = palette[i].green, e[2] = palette[i].blue;
    e[3] = i < alphas ? alpha[i] : 255;
  }
  // At 1, 2 or 4 bits several pixels share a byte; this spreads them to one byte each, without
  // scaling the index.
  if (depth < 8) png_set_packing(png);
  png_read_update_info(png, info);
  if (png_get_rowbytes(png, info) != static_cast<size_t>(width)) return "unexpected row size";
  for (int y = 0; y < height; ++y)
    png_read_row(png, out.indices.get() + static_cast<size_t>(y) * static_cast<size_t>(width), nullptr);
  return nullptr;
}

}  // namespace

std::optional<PackedPng> PackedPng::Read(std::span<const uint8_t> bytes, int width, int height, std::string* why) {
  auto refuse = [&](const char* reason) -> std::optional<PackedPng> {
    if (why) *why = reason;
    return std::nullopt;
  };
  static constexpr uint8_t kSignature[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  if (bytes.size() < 8 || !std::equal(std::begin(kSignature), std::end(kSignature), bytes.begin()))
    return refuse("not a PNG");
  if (width <= 0 || height <= 0) return refuse("no pixels");
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PngBytes::KeepError, PngBytes::IgnoreWarning);
  if (!png) return refuse("out of memory");
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return refuse("out of memory");
  }
  PackedPng out;
  out.width = width;
  out.height = height;
  const size_t size = static_cast<size_t>(width) * static_cast<size_t>(height);
  void* block = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (block == MAP_FAILED) {
    png_destroy_read_struct(&png, &info, nullptr);
    return refuse("out of memory");
  }
  // Owned from here on, so each later return unmaps the block unless the result is handed out.
  out.indices = std::unique_ptr<uint8_t[], UnmapBlock>(static_cast<uint8_t*>(block), UnmapBlock{size});
  PngBytes source{bytes.data(), bytes.size()};
  const char* problem = ReadRows(png, info, source, width, height, out);
  std::string reason = problem ? problem : "";
  png_destroy_read_struct(&png, &info, nullptr);
  if (problem) return refuse(reason.c_str());
  return out;
}

// The caller keeps y + rows within the height and gives room for rows * width * 4 bytes: at width
// 100, y 2 and rows 3 read indices 200 to 499 and write 1200 bytes.
void PackedPng::Expand(int y, int rows, uint8_t* out) const {
  const uint8_t* from = indices.get() + static_cast<size_t>(y) * static_cast<size_t>(width);
  const size_t n = static_cast<size_t>(rows) * static_cast<size_t>(width);
  for (size_t i = 0; i < n; ++i) std::memcpy(out + i * 4, &rgba[static_cast<size_t>(from[i]) * 4], 4);
}

}  // namespace engine
