#pragma once

namespace kiblo {

// The ALSA library writes its own diagnostics to stderr while SDL looks for a sound device
// (eight lines on a machine without a sound card), before the game's one clear line about
// it. Silence() gives it a handler that drops them. ALSA is loaded only to set that handler
// (SDL loads the same library later); without ALSA there is nothing to silence.
class AlsaMessages {
 public:
  // Once per process; later calls do nothing.
  static void Silence();
};

}  // namespace kiblo
