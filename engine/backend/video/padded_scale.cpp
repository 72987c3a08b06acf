#include "engine/backend/video/padded_scale.hpp"

extern "C" {
#include <libavutil/frame.h>
#include <libswscale/swscale.h>
}

#include <cstring>

namespace engine {

void ScaleToRgba(SwsContext* scaler, const AVFrame& frame, uint8_t* out, std::vector<uint8_t>& scratch) {
  const size_t w = static_cast<size_t>(frame.width), h = static_cast<size_t>(frame.height);
  // Rows rounded up to 64 bytes (16 pixels, the widest block), and a spare row after them.
  const size_t stride = (w * 4 + 63) / 64 * 64;
  scratch.resize(stride * (h + 1));
  uint8_t* planes[1] = {scratch.data()};
  const int strides[1] = {static_cast<int>(stride)};
  sws_scale(scaler, frame.data, frame.linesize, 0, frame.height, planes, strides);
  for (size_t y = 0; y < h; ++y) std::memcpy(out + y * w * 4, scratch.data() + y * stride, w * 4);
}

}  // namespace engine
