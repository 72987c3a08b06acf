#pragma once
#include <cstdint>
#include <map>
#include <string>

namespace platform::ads {

// The values the test-ad network speaks in: formats, banner sizes and edges, requests,
// errors and the initialisation status.

enum class AdFormat { Banner, Interstitial, Rewarded, AppOpen };
// "Banner", "Interstitial", "Rewarded", "App open".
const char* FormatName(AdFormat format);

// A banner's size in density-independent points; `fullWidth` asks for the screen's width
// (the network's smart banner), with a height of its own choosing.
struct AdSize {
  int width = 0;
  int height = 0;
  bool fullWidth = false;

  static AdSize Smart() { return {0, 50, true}; }
  static AdSize Standard() { return {320, 50, false}; }  // 320 x 50
  static AdSize FullBanner() { return {468, 60, false}; }
  static AdSize Leaderboard() { return {728, 90, false}; }
  // "smart" or "<w>x<h>".
  std::string Text() const;
  bool operator==(const AdSize&) const = default;
};

enum class AdPosition { Top, Bottom };

// An ad request. The test network reads nothing from it; it exists so callers build one.
struct AdRequest {};

// Settings applied to every later request.
struct RequestConfiguration {
  // Treat every request as coming from a child's app (no personalised ads).
  bool tagForChildDirectedTreatment = false;
};

struct AdError {
  std::string message;
};

enum class AdapterState { NotReady, Ready };
const char* AdapterStateName(AdapterState state);  // "NotReady", "Ready"
// Adapter class name -> its state, in name order.
using InitializationStatus = std::map<std::string, AdapterState>;

// A paid event: value in micros of the currency.
struct AdValue {
  std::int64_t valueMicros = 0;
  std::string currencyCode;
};

}  // namespace platform::ads
