#pragma once
#include <cstdint>
#include <vector>

namespace engine {

// One camera picture: RGBA, 8 bits per channel, rows from the top.
struct WebCamFrame {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;
};

}  // namespace engine
