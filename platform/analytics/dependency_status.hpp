#pragma once

namespace platform::analytics {

// The answer of the dependency check.
enum class DependencyStatus {
  Available,              // usable
  UnavailablePermission,  // the data folder cannot be written
};

// "Available", "UnavailablePermission".
const char* DependencyStatusName(DependencyStatus status);

}  // namespace platform::analytics
