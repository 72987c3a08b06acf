#pragma once
#include <filesystem>

namespace engine {

class Log;

// Finds the font file text is drawn with: Debian's Andika (fonts-sil-andika) in its usual
// folders, else whatever fontconfig's fc-match answers for "Andika".
class FontLocator {
 public:
  // The path, or empty after an error line saying which package to install.
  static std::filesystem::path FindDefault(Log& log);
  // What `fc-match -f %{file} <family>` prints, run without a shell; empty when it fails.
  static std::filesystem::path AskFontconfig(const char* family);
};

}  // namespace engine
