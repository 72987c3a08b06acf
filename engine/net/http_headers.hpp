#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// Header fields in the order they were set or received; names compare without case.
using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

bool HeaderNameEquals(std::string_view a, std::string_view b);
// The first value of that name, or null.
const std::string* FindHeader(const HttpHeaders& headers, std::string_view name);

}  // namespace engine
