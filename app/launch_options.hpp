#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace kiblo {

// How the executable was asked to run.
struct LaunchOptions {
  struct Screenshot {
    std::filesystem::path file;
    long long frame = 0;  // written once this frame (counted from 1) is drawn
  };

  int width = 1280, height = 720;
  bool fullscreen = false;
  std::filesystem::path contentDir;  // empty: found next to the executable or installed
  bool headless = false;
  long long frames = -1;  // stop after this many frames; -1: no limit
  std::vector<Screenshot> screenshots;
  std::filesystem::path script;
  // A random child plays for this many seconds of the run's clock (0: none), from this seed.
  double soakSeconds = 0;
  unsigned long long soakSeed = 1;
  std::string camera;  // "v4l2" or "synthetic"; empty: V4L2 in a window, synthetic headless
  std::filesystem::path dataDir;  // empty: the XDG data folder
  // What the host reports about the network: "auto" (the machine's own), "online", "offline".
  std::string network = "auto";
  // How the local test-ad network answers: its settings text or a file of them (empty: its
  // defaults). Checked when parsed.
  std::string testAds;
  bool demo = false;  // the engine's backend demo instead of the game
  bool windowGiven = false;  // --window was on the command line (else the remembered size)
  bool kiosk = false;        // full screen, quit only by a parent's gesture
  bool muteMusic = false, muteEffects = false;  // on top of the settings file's switches
  bool help = false, version = false;
  // Print and write the privacy report instead of playing; the page's file (empty: the default).
  bool privacyReport = false;
  std::filesystem::path privacyReportFile;
};

}  // namespace kiblo
