/*
 * Decides whether a string names an asset file, and whether that file under the root can be used.
 * Both steps go by the lower-cased extension, which also picks the test: a PNG is decoded whole,
 * the other kinds have their first bytes compared with a signature. Success is an empty optional,
 * failure a phrase that the caller puts into its own message.
 */
#include "asset_probe.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <fstream>
#include <vector>

#include <png.h>

namespace kiblo::content {

namespace fs = std::filesystem;

namespace {

// A dot before the last slash belongs to a folder: "a.b/c" has no extension, while "a/B.PNG" gives
// ".png".
std::string lower_extension(const std::string& value) {
  const auto dot = value.rfind('.');
  const auto slash = value.rfind('/');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  std::string ext = value.substr(dot);
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext;
}

std::string read_head(const fs::path& path, std::size_t bytes) {
  std::ifstream in(path, std::ios::binary);
  std::string head(bytes, '\0');
  in.read(head.data(), static_cast<std::streamsize>(bytes));
  // A short or unopened file leaves a shorter or empty head, so callers test its size before
  // comparing.
  head.resize(static_cast<std::size_t>(in.gcount()));
  return head;
}

std::optional<std::string> png_problem(const fs::path& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&image, path.c_str()) == 0) {
    return std::string("does not decode as PNG: ") + image.message;
  }
  // The format must be set before the buffer size is computed, as it fixes the bytes per pixel: 2
  // by 3 pixels in RGBA take 24 bytes.
  image.format = PNG_FORMAT_RGBA;
  std::vector<png_byte> pixels(PNG_IMAGE_SIZE(image));
  if (png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) == 0) {
    std::string message = image.message;
    png_image_free(&image);
    return "does not decode as PNG: " + message;
  }
  if (image.width == 0 || image.height == 0) return std::string("PNG has no pixels");
  return std::nullopt;
}

}  // namespace

bool AssetProbe::is_file_reference(const std::string& value) {
  static const std::array<std::string, 6> known{".png", ".jpg", ".jpeg", ".ogg", ".wav", ".mp4"};
  const std::string ext = lower_extension(value);
  return std::find(known.begin(), known.end(), ext) != known.end();
}

std::optional<std::string> AssetProbe::problem(const std::string& reference) const {
  const fs::path path = root_ / reference;
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return std::string("does not exist");
  const std::string ext = lower_extension(reference);
  if (ext == ".png") return png_problem(path);
  const std::string head = read_head(path, 64);
  if (ext == ".jpg" || ext == ".jpeg") {
    if (head.size() < 3 || head.compare(0, 3, "\xFF\xD8\xFF") != 0) return std::string("is not a JPEG file");
  } else if (ext == ".wav") {
    // Bytes 4 to 7 hold a size that varies, so they are skipped; the second comparison covers
    // bytes 8 to 15, hence the minimum of 16.
    if (head.size() < 16 || head.compare(0, 4, "RIFF") != 0 || head.compare(8, 8, "WAVEfmt ") != 0) {
      return std::string("is not a RIFF/WAVE file");
    }
  } else if (ext == ".ogg") {
    // In the first Ogg page a 27-byte header and one segment entry precede the packet, so the
    // Vorbis identification starts at byte 28.
    if (head.size() < 36 || head.compare(0, 4, "OggS") != 0 || head.compare(28, 7, "\x01vorbis") != 0) {
      return std::string("is not an Ogg Vorbis file");
    }
  } else if (ext == ".mp4") {
    if (head.size() < 8 || head.compare(4, 4, "ftyp") != 0) return std::string("is not an MP4 file");
  }
  return std::nullopt;
}

}  // namespace kiblo::content
