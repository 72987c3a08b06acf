#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/vec.hpp"

namespace kiblo {

enum class ScriptVerb { Tap, TapPath, Press, Release, Drag, Screenshot, Quit };

// One timed action. Points are canvas units of the 1920 x 1080 reference, origin top left.
struct ScriptAction {
  double at = 0;  // seconds from the start
  ScriptVerb verb = ScriptVerb::Quit;
  engine::Vec2 from, to;  // tap/press/release use `from`; drag goes from `from` to `to`
  double seconds = 0;     // a drag's length
  std::string text;       // tap PATH: the object path; screenshot: the file
  int line = 0;
};

// A play-through script: one action per line, "at SECONDS ACTION ARGS...", in rising time
// order; '#' at the start of a word begins a comment; blank lines are skipped. Actions:
//   tap X Y | tap PATH | press X Y | release X Y | drag X1 Y1 X2 Y2 SECONDS |
//   screenshot FILE | quit
// PATH and FILE are the rest of the line, so they may hold blanks.
class Script {
 public:
  std::vector<ScriptAction> actions;

  // Null, with "line N: why" in `error`, when a line is malformed.
  static std::optional<Script> Parse(std::string_view text, std::string* error);
  static std::optional<Script> Load(const std::filesystem::path& file, std::string* error);
};

}  // namespace kiblo
