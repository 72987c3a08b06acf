#pragma once

// SIGTERM and SIGINT for runs that read no window events (headless): SDL would turn them into
// a quit event nobody pumps, so the run went on until killed. Installed, they ask the frame
// loop to stop at the end of the frame, which then quits the app the normal way (progress saved).
class StopSignal {
 public:
  // Tells SDL to leave the two signals alone and installs our handlers; before SDL starts.
  static void Install();
  // A signal has arrived since Install.
  static bool Requested();
};
