/*
 * Turns ad formats, banner sizes and adapter states into short fixed texts; the format switch is
 * followed by a fallback, so a value outside the enum still yields a valid string.
 */
#include "platform/ads/ad_types.hpp"

namespace platform::ads {

const char* FormatName(AdFormat format) {
  switch (format) {
    case AdFormat::Banner:
      return "Banner";
    case AdFormat::Interstitial:
      return "Interstitial";
    case AdFormat::Rewarded:
      return "Rewarded";
    case AdFormat::AppOpen:
      return "App open";
  }
  return "Ad";
}

std::string AdSize::Text() const {
  if (fullWidth) return "smart";
  return std::to_string(width) + "x" + std::to_string(height);
}

const char* AdapterStateName(AdapterState state) { return state == AdapterState::Ready ? "Ready" : "NotReady"; }

}  // namespace platform::ads
