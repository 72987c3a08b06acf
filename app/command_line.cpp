/*
 * Turns the argument list into launch options or a one-line error, and holds the help text. Parse
 * walks the words once, left to right: it splits a word at '=', matches it to an option and stores
 * the value, after a check where the value has a set form. The first problem ends the walk with
 * the options perhaps half filled, so a caller must look at the error before using them. The one
 * rule that joins several options is tested after the walk.
 */
#include "app/command_line.hpp"

#include <charconv>

#include "platform/ads/test_ad_behaviour.hpp"

namespace kiblo {

namespace {
// True only when the whole string is one number. An empty string, a leading space or '+', and a
// number too large for long long all fail.
bool ParseInt(const std::string& s, long long& out) {
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  // from_chars stops at the first character it cannot use: "12abc" yields 12 with no error code,
  // and only the end check turns it down. `out` is then already written, so a caller must not use
  // it after a false.
  return ec == std::errc() && end == s.data() + s.size();
}
}  // namespace

// Written by hand beside Parse's branches: an option added or changed there needs its line here,
// with the description starting after 26 characters.
std::string CommandLine::Usage() {
  return "Usage: kiblo-eggs [options]\n"
         "  --window WxH            window size in points (default: the last one, or 1280x720)\n"
         "  --fullscreen            full screen on the desktop (F11 switches; Escape leaves it)\n"
         "  --kiosk                 full screen that a child cannot leave or close; a parent\n"
         "                          quits with Ctrl+Alt+Q or a 3-second press top left\n"
         "  --mute-music            no background music (also \"mute_music\" in settings.json)\n"
         "  --mute-effects          no other sounds (also \"mute_effects\" in settings.json)\n"
         "  --content-dir DIR       the content folder (default: in-tree or installed content)\n"
         "  --headless              no window: software drawing, dummy audio\n"
         "  --frames N              stop after N frames\n"
         "  --screenshot PATH@FRAME write a PNG once frame FRAME is drawn (repeatable)\n"
         "  --script FILE           replay timed actions at 60 frames per second\n"
         "  --soak SECONDS          a random child plays for SECONDS at 60 frames per second\n"
         "                          (for long test runs), then the run ends; with --headless\n"
         "  --seed N                the random child's seed (default 1)\n"
         "  --camera synthetic|v4l2 the camera to use (default v4l2, synthetic with --headless)\n"
         "  --data-dir DIR          where preferences, settings.json, logs and downloads go\n"
         "                          (default ~/.local/share/kiblo-eggs)\n"
         "  --network auto|online|offline\n"
         "                          the network as the game sees it (default auto: the machine's own)\n"
         "  --test-ads SETTINGS|FILE\n"
         "                          how the local test-ad network answers, e.g. fill=no or\n"
         "                          delay=MS,fail=N,show=fail,answer=never (see README)\n"
         "  --privacy-report [FILE.html]\n"
         "                          print what the game keeps and sends (read from the data\n"
         "                          folder; nothing is fetched) and write it as a web page to\n"
         "                          FILE (default ./kiblo-eggs-privacy-report.html); no game\n"
         "  --demo                  the engine's backend demo scene instead of the game\n"
         "  --help                  this text\n"
         "  --version               the version\n"
         "Exit codes:\n"
         "  0  the run ended normally\n"
         "  1  nothing can be drawn (no display: use --headless or xvfb-run)\n"
         "  2  a bad command line, no usable content folder, or a script that cannot be run\n"
         "  3  a script taps an object path that matches nothing\n"
         "  4  a screenshot could not be written\n"
         "  5  the privacy page could not be written (the report was printed)\n";
}

// A repeated option overwrites its earlier value, except for screenshots, which add up.
CommandLine::Result CommandLine::Parse(const std::vector<std::string>& args) {
  Result r;
  LaunchOptions& o = r.options;
  for (size_t i = 0; i < args.size(); ++i) {
    std::string flag = args[i], value;
    bool joined = false;
    // Only the first '=' splits, so "--test-ads=fill=no" gives the flag "--test-ads" and the value
    // "fill=no". Words without the leading "--" stay whole.
    if (size_t eq = flag.find('='); flag.rfind("--", 0) == 0 && eq != std::string::npos) {
      value = flag.substr(eq + 1);
      flag = flag.substr(0, eq);
      joined = true;
    }
    // Leaves the option's value in `value`, or sets the error and returns false, after which the
    // branch returns `r` as it is.
    auto needs_value = [&]() -> bool {
      if (joined) return true;
      if (i + 1 >= args.size()) {
        r.error = flag + " needs a value";
        return false;
      }
      // Moving `i` on keeps the loop from reading the value as an option of its own.
      value = args[++i];
      return true;
    };
    auto bad = [&](const std::string& why) {
      r.error = "bad value for " + flag + ": '" + value + "' (" + why + ")";
      return r;
    };
    if (flag == "--help" || flag == "-h") {
      o.help = true;
    } else if (flag == "--version") {
      o.version = true;
    } else if (flag == "--fullscreen") {
      o.fullscreen = true;
    } else if (flag == "--headless") {
      o.headless = true;
    } else if (flag == "--demo") {
      o.demo = true;
    } else if (flag == "--kiosk") {
      o.kiosk = true;
    } else if (flag == "--privacy-report") {
      o.privacyReport = true;
      // The file is optional: a next word that is not an option is it.
      if (joined) {
        if (value.empty()) return bad("expected a file name after '='");
        o.privacyReportFile = value;
      } else if (i + 1 < args.size() && !args[i + 1].empty() && args[i + 1][0] != '-') {
        // The index moves only when the word is used: in "--privacy-report --headless" the second
        // word is still read as an option.
        o.privacyReportFile = args[++i];
      }
    } else if (flag == "--mute-music") {
      o.muteMusic = true;
    } else if (flag == "--mute-effects") {
      o.muteEffects = true;
    } else if (flag == "--window") {
      if (!needs_value()) return r;
      size_t x = value.find('x');
      long long w = 0, h = 0;
      // The range is checked in long long, before the casts to int below could cut a number short.
      // "800x600" splits at index 3 into 800 and 600; "800x600x2" fails because "600x2" is not
      // wholly a number.
      if (x == std::string::npos || !ParseInt(value.substr(0, x), w) || !ParseInt(value.substr(x + 1), h) || w < 16 ||
          h < 16 || w > 16384 || h > 16384)
        return bad("expected WIDTHxHEIGHT, 16 to 16384 each");
      o.width = static_cast<int>(w);
      o.height = static_cast<int>(h);
      o.windowGiven = true;
    } else if (flag == "--frames") {
      if (!needs_value()) return r;
      if (!ParseInt(value, o.frames) || o.frames < 1) return bad("expected a whole number of frames, 1 or more");
    } else if (flag == "--screenshot") {
      if (!needs_value()) return r;
      size_t at = value.rfind('@');
      LaunchOptions::Screenshot shot;
      if (at == std::string::npos || at == 0 || !ParseInt(value.substr(at + 1), shot.frame) || shot.frame < 1)
        return bad("expected PATH@FRAME, FRAME 1 or more");
      shot.file = value.substr(0, at);
      o.screenshots.push_back(shot);
    } else if (flag == "--script") {
      if (!needs_value()) return r;
      o.script = value;
    } else if (flag == "--soak") {
      if (!needs_value()) return r;
      long long seconds = 0;
      if (!ParseInt(value, seconds) || seconds < 1) return bad("expected a whole number of seconds, 1 or more");
      o.soakSeconds = static_cast<double>(seconds);
    } else if (flag == "--seed") {
      if (!needs_value()) return r;
      long long seed = 0;
      // A negative seed is refused before the cast to unsigned, which would wrap it to a huge
      // number.
      if (!ParseInt(value, seed) || seed < 0) return bad("expected a whole number, 0 or more");
      o.soakSeed = static_cast<unsigned long long>(seed);
    } else if (flag == "--camera") {
      if (!needs_value()) return r;
      if (value != "synthetic" && value != "v4l2") return bad("expected synthetic or v4l2");
      o.camera = value;
    } else if (flag == "--network") {
      if (!needs_value()) return r;
      if (value != "auto" && value != "online" && value != "offline") return bad("expected auto, online or offline");
      o.network = value;
    } else if (flag == "--test-ads") {
      if (!needs_value()) return r;
      std::string why;
      // Parsed here only to refuse bad text early; the text itself is kept, and DesktopApp parses
      // it again to set up the ad network.
      if (!platform::ads::TestAdBehaviour::FromArgument(value, &why)) return bad(why);
      o.testAds = value;
    } else if (flag == "--content-dir") {
      if (!needs_value()) return r;
      o.contentDir = value;
    } else if (flag == "--data-dir") {
      if (!needs_value()) return r;
      o.dataDir = value;
    } else {
      // Quotes the word as typed, with any '=' part, not the split flag.
      r.error = "unknown option '" + args[i] + "'";
      return r;
    }
    if (!r.error.empty()) return r;
  }
  // Tested after the loop so that the options may come in any order.
  if (o.soakSeconds > 0 && (!o.headless || !o.script.empty()))
    r.error = "--soak needs --headless and no --script";
  return r;
}

}  // namespace kiblo
