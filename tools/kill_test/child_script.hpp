#pragma once
#include <string>

namespace kiblo::killtest {

// The play-through a child keeps doing, as a script for kiblo-eggs --script: past the
// intro, into a theme, eggs opened and their items sent to the album, the album's pages
// turned, back to the themes, a locked theme unlocked by a rewarded video and played, and
// round again; for an hour of the game's clock. Ads that cover the screen are closed.
class ChildScript {
 public:
  static std::string Make(unsigned seed);
};

}  // namespace kiblo::killtest
