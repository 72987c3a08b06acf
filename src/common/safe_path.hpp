#pragma once
#include <string_view>

namespace Orvik::Common {

// Names callers give for files inside one of the app's folders. Such a name may hold
// subfolders but never leaves its folder.
class SafePath {
 public:
  // False for an empty name, an absolute one, one with a ".." part or a NUL character.
  static bool StaysInside(std::string_view relative);
};

}  // namespace Orvik::Common
