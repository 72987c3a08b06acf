#pragma once
#include <string>

namespace engine {

// A capture device as the camera system lists it.
struct WebCamDevice {
  std::string name;
  bool isFrontFacing = true;
};

}  // namespace engine
