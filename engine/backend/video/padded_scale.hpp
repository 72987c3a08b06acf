#pragma once
#include <cstdint>
#include <vector>

struct AVFrame;
struct SwsContext;

namespace engine {

// libswscale writes its RGBA output in whole blocks of pixels, so past the end of a row whose
// width is not a multiple of the block (60 bytes past a picture 1 pixel wide) and, on the last
// row, past the end of the buffer. ScaleToRgba has it write rows with room for that into
// `scratch` (kept by the caller from one picture to the next) and copies the picture out.
//
// Writes `frame`, converted by `scaler` (made for the frame's size and format, to RGBA of the
// same size), as rows of exactly width * 4 bytes into `out` (width * height * 4 bytes).
void ScaleToRgba(SwsContext* scaler, const AVFrame& frame, uint8_t* out, std::vector<uint8_t>& scratch);

}  // namespace engine
