#pragma once
#include <string>
#include <string_view>

namespace engine {

// Text made safe inside HTML elements and quoted attributes: &, <, >, " and ' become
// entities; everything else, UTF-8 included, is left as it is.
std::string EscapeHtml(std::string_view text);

}  // namespace engine
