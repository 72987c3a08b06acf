#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace kiblo::zubo {

// What a switched-on fault does to the answer it meets.
enum class Fault {
  None,
  Http500,       // "http-500": status 500 with a JSON error body
  Reset,         // "reset": half of the body is sent, then the connection is closed
  Drip,          // "drip": the body goes out one byte a second
  TruncatedPng,  // "truncated-png": a PNG creative cut to half its bytes (a complete answer)
  CorruptMp4,    // "corrupt-mp4": an MP4 creative with its headers overwritten (same length)
  NotJson,       // "not-json": status 200 with an HTML body
  Code404,       // "code-404": status 200 with {"code":404,...}
};

const char* FaultName(Fault fault);
std::optional<Fault> FaultFromName(const std::string& name);

// The switches, by target: a command ("token", "ad-get", "ad-impression", "ad-count",
// "ad-click"), "json" (the geolocation answer), a creative file name, or "creatives" (every
// creative without a switch of its own). Thread-safe.
class FaultSwitches {
 public:
  struct Entry {
    Fault fault = Fault::None;
    int remaining = -1;  // answers left to spoil; -1 is until switched off
  };

  // Switches `fault` on for `target` (Fault::None switches it off). Returns an error text
  // when the fault cannot apply to that target, empty otherwise.
  std::string Set(const std::string& target, Fault fault, int times, const std::vector<std::string>& creatives);
  void Clear();
  // The fault for the next answer to `target` (counting it down), or Fault::None.
  Fault Take(const std::string& target);
  std::map<std::string, Entry> Snapshot();

 private:
  std::mutex mutex_;
  std::map<std::string, Entry> entries_;
};

}  // namespace kiblo::zubo
