/*
 * Splits a name at '/' and refuses it when a whole part equals "..", so "a/../b" fails while
 * "a..b/c" passes.
 */
#include "common/safe_path.hpp"

namespace Orvik::Common {

bool SafePath::StaysInside(std::string_view relative) {
  if (relative.empty() || relative.front() == '/' || relative.find('\0') != std::string_view::npos) return false;
  size_t start = 0;
  while (start <= relative.size()) {
    size_t end = relative.find('/', start);
    if (end == std::string_view::npos) end = relative.size();
    if (relative.substr(start, end - start) == "..") return false;
    start = end + 1;
  }
  return true;
}

}  // namespace Orvik::Common
