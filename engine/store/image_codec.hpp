#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/image/texture.hpp"

namespace engine {

// Decodes PNG or JPEG bytes into an RGBA texture (rows from the top). Returns null when the
// bytes are not an image we can read, with the reason in `error` when given.
std::shared_ptr<Texture> DecodeImage(std::span<const uint8_t> bytes, std::string* error = nullptr);

// The same checks as DecodeImage on the header and the end of the bytes (a cut-off PNG or
// JPEG is refused), but the pixels are decoded only when first used.
std::shared_ptr<Texture> DecodeImageOnUse(std::vector<uint8_t> bytes, std::string* error = nullptr);

// Told why a picture file's pixels could not be made again (the file gone, changed size or
// no longer a picture); called where the pixels are asked for.
using PictureFileProblem = std::function<void(const std::string& why)>;

// The same for a picture file whose `bytes` were just read: they are checked and let go,
// and the file is read again whenever the pixels are to be made, so a picture not on the
// screen costs no memory at all. A file that has since gone or changed size decodes as
// transparent pixels, and `onProblem` (when given) is told each time.
std::shared_ptr<Texture> DecodeImageFileOnUse(const std::filesystem::path& file, std::span<const uint8_t> bytes,
                                              std::string* error = nullptr, PictureFileProblem onProblem = nullptr);

// PNG encoding of the whole texture. Empty when the texture has no pixels.
std::vector<uint8_t> EncodePng(const Texture& texture);

}  // namespace engine
