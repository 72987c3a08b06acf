#pragma once

namespace engine {
class TemplateRegistry;
}

// The ad layer's offer dialog "Reward inter popup" (RewardInterstitialPopup), cloned on
// first use: a canvas over the game's screens and popups (under the connection gate) with
// a dimmed full-screen blocker and, in the game's popup frame, a title, the banner picture
// in a frame, the countdown "Video starting in 5..." and a big green play button, the
// round close button on the frame's top right corner.
//
// Banner pictures (children of "Dialog/Banners", shown by name): "New themes",
// "Bubble Pop Party", "Star Catcher".
//
// Tappable objects (paths from the template's root): "Dialog/CloseButton",
// "Dialog/RunAdsButton".
class RewardInterPopupTemplate {
 public:
  // Registers the template unless one of that name is there already.
  static void Register(engine::TemplateRegistry& templates);
};
