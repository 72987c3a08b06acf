#include "child_script.hpp"

#include <cstdio>
#include <random>
#include <vector>

namespace kiblo::killtest {

std::string ChildScript::Make(unsigned seed) {
  std::mt19937 random(seed);
  // The themes open from the first start, by their names in the list.
  const std::vector<std::string> themes = {"Food", "Animal", "Car"};
  std::string s;
  double t = 0;
  auto at = [&](double later, const std::string& action) {
    t += later;
    char when[32];
    std::snprintf(when, sizeof when, "at %.2f ", t);
    s += when + action + "\n";
  };
  // The intro pictures fill the screen: taps in its middle, which never miss (the pictures
  // may come a little later than the game's clock says in a run this fast).
  at(7.0, "tap 960 540");
  for (int i = 0; i < 5; ++i) at(0.5, "tap 960 540");
  at(1.5, "tap Canvas/MainMenuPanel/PlayButton");
  // Locked at first: each is unlocked by a rewarded video watched to its end, and after that
  // the same taps just open it.
  const std::vector<std::string> locked = {"Sea Life", "Bugs"};
  const std::string closeAd = "tap TestAdScreens/FullScreen/CloseButton";
  auto playEggs = [&] {
    // The face offer of the run's first egg screen, answered "no" (a tap on nothing later).
    at(0.8, "tap Canvas/PopupPanel/CameraDialog/RefuseButton");
    const int eggs = 2 + static_cast<int>(random() % 4);
    for (int e = 0; e < eggs; ++e) {
      for (int tap = 0; tap < 4; ++tap) at(0.3, "tap Canvas/Egg");
      at(1.9, "tap Canvas/Item");
      at(2.2, "tap Canvas/Egg");  // a tap on the next egg as it comes in
    }
  };
  for (int round = 0; t < 3600; ++round) {
    const std::string& theme = themes[random() % themes.size()];
    at(1.0, "tap Canvas/SelectThemePanel/Views/All themes/Viewport/Content/" + theme);
    // An interstitial may cover the egg screen as it opens: closed (a tap in a corner if not).
    at(1.0, closeAd);
    playEggs();
    at(0.5, "tap Canvas/AlbumButton");
    at(0.6, "tap Canvas/CollectionPanel/NextButton");
    at(0.5, "tap Canvas/CollectionPanel/PreviousButton");
    at(0.5, "tap Canvas/CollectionPanel/BackButton");
    at(0.6, "tap Canvas/BackButton");
    // A locked theme: its rewarded video, closed once its reward has come (after 5 s).
    at(2.0, "tap Canvas/SelectThemePanel/Categories/Creature");
    at(0.5, "tap Canvas/SelectThemePanel/Views/Creature/Viewport/Content/" + locked[round % locked.size()]);
    at(5.8, closeAd);
    playEggs();
    at(0.6, "tap Canvas/BackButton");
    at(2.0, "tap Canvas/SelectThemePanel/Categories/All themes");
  }
  return s;
}

}  // namespace kiblo::killtest
