#pragma once

namespace engine {
class TemplateRegistry;
}

// The in-house ad screens the inventory clones, one per orientation: "Interstitials ads
// portrait" / "Interstitials ads landscape" (InterstitialsAdsFormat) and "Video reward ads
// portrait" / "Video reward ads landscape" (VideoRewardAdsFormat). Each is a canvas over
// everything but the connection gate, built hidden; the screen shows itself.
//
// What a child and a parent see: an "Ad" tag, the advertised game's icon and name beside a
// big install button, the banner or video in a frame, and a close control top right that
// is dimmed with its countdown while it does not work yet.
//
// Tappable objects (paths from the template's root): "Banner" / "Video" and
// "InstallButton" (the store page), "CloseButton"; in the video screen
// "StopPopup/Dialog/ResumeButton" and "StopPopup/Dialog/StopButton".
class ZuboAdsTemplates {
 public:
  // Registers the four templates, each unless one of that name is there already.
  static void Register(engine::TemplateRegistry& templates);
};
