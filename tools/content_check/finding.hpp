#pragma once

#include <string>

namespace kiblo::content {

// One authoring error: the file it comes from (relative to the content folder), the
// line when it is known (0 otherwise) and what is wrong.
struct Finding {
  std::string file;
  int line = 0;
  std::string message;

  [[nodiscard]] std::string to_string() const {
    std::string out = file;
    if (line > 0) out.append(":").append(std::to_string(line));
    out.append(": ").append(message);
    return out;
  }
};

}  // namespace kiblo::content
