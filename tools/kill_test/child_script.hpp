#pragma once
#include <string>

namespace kiblo::killtest {

// The play-through a child keeps doing, as a script for kiblo-eggs --script: past the
// intro, into a theme, eggs opened and their items sent to the album, the album's pages
// turned, back to the themes and into another; for an hour of the game's clock. Taps go to
// object paths that are always there, so the script never stops on a missing one.
class ChildScript {
 public:
  static std::string Make(unsigned seed);
};

}  // namespace kiblo::killtest
