/*
 * Turns two signals into a flag that the caller polls.
 */
#include "app/stop_signal.hpp"

#include <SDL.h>

#include <csignal>

namespace {
// This type, made volatile, is one a signal handler may portably write.
volatile std::sig_atomic_t requested = 0;
extern "C" void OnStopSignal(int) { requested = 1; }
}  // namespace

void StopSignal::Install() {
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
}

bool StopSignal::Requested() { return requested != 0; }
