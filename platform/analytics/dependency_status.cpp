/*
 * Turns the dependency check's answer into fixed text; a value outside the enumerators falls
 * through to "UnavailableOther".
 */
#include "platform/analytics/dependency_status.hpp"

namespace platform::analytics {

const char* DependencyStatusName(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available:
      return "Available";
    case DependencyStatus::UnavailablePermission:
      return "UnavailablePermission";
  }
  return "UnavailableOther";
}

}  // namespace platform::analytics
