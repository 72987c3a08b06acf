/*
 * Finds header fields by a linear scan that ignores letter case.
 */
#include "engine/net/http_headers.hpp"

#include <cctype>

namespace engine {

bool HeaderNameEquals(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

// The pointer refers into `headers`, so it is valid only until that list is changed or destroyed.
const std::string* FindHeader(const HttpHeaders& headers, std::string_view name) {
  for (const auto& [n, v] : headers) {
    if (HeaderNameEquals(n, name)) return &v;
  }
  return nullptr;
}

}  // namespace engine
