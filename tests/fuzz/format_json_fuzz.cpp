// JsonTool::FormatJson over any text: it throws invalid_argument for a bracket that closes
// nothing, and otherwise only adds line breaks and spaces.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "common/app_link.hpp"
#include "common/json_tool.hpp"

// The harness runs without an app: the library's error lines go nowhere.
engine::App* Orvik::Common::AppLink::app() { return nullptr; }

namespace {
std::string WithoutLayout(std::string_view text) {
  std::string out;
  for (char c : text)
    if (c != ' ' && c != '\n') out += c;
  return out;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    const std::string pretty = Orvik::Common::JsonTool::FormatJson(text);
    if (pretty.size() < text.size() || WithoutLayout(pretty) != WithoutLayout(text)) __builtin_trap();
  } catch (const std::invalid_argument&) {
  }
  return 0;
}
