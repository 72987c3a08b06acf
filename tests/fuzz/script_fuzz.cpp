// The play-through script parser (kiblo-eggs --script): any text is a script or one error
// naming its line, and a script's actions keep to rising times.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/script.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  auto script = kiblo::Script::Parse(text, &error);
  if (!script) {
    if (error.rfind("line ", 0) != 0) __builtin_trap();
    return 0;
  }
  double last = 0;
  for (const auto& action : script->actions) {
    if (action.at < last || action.text.size() > size) __builtin_trap();
    last = action.at;
  }
  return 0;
}
