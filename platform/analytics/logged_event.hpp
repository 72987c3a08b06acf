#pragma once
#include <string>
#include <vector>

#include "platform/analytics/parameter.hpp"

namespace platform::analytics {

// An event as the stand-in recorded it.
struct LoggedEvent {
  double time = 0;  // seconds since the Unix epoch, wall clock
  std::string name;
  std::vector<Parameter> parameters;
};

}  // namespace platform::analytics
