/*
 * Holds a table of faults to inject into answers, keyed by target. Set checks that a fault suits
 * its target and stores it with a count, Take looks one up for an answer and uses up one of its
 * count, and Snapshot copies the table without counting. The table is only touched under mutex_;
 * the checks in Set come before the lock since they use just the arguments and constants.
 */
#include "fault_switches.hpp"

#include <algorithm>
#include <array>
#include <utility>

namespace kiblo::zubo {

namespace {

// Serves both directions, FaultName and FaultFromName. A new Fault needs an entry here, or it is
// reported as "none" and cannot be chosen by name, and it needs a case in Set.
constexpr std::array<std::pair<Fault, const char*>, 8> kNames{{{Fault::None, "none"},
                                                              {Fault::Http500, "http-500"},
                                                              {Fault::Reset, "reset"},
                                                              {Fault::Drip, "drip"},
                                                              {Fault::TruncatedPng, "truncated-png"},
                                                              {Fault::CorruptMp4, "corrupt-mp4"},
                                                              {Fault::NotJson, "not-json"},
                                                              {Fault::Code404, "code-404"}}};

constexpr std::array<const char*, 5> kCommands{"token", "ad-get", "ad-impression", "ad-count", "ad-click"};

bool IsCommand(const std::string& target) {
  return std::find(kCommands.begin(), kCommands.end(), target) != kCommands.end();
}

}  // namespace

const char* FaultName(Fault fault) {
  for (const auto& [f, name] : kNames) {
    if (f == fault) return name;
  }
  return "none";
}

std::optional<Fault> FaultFromName(const std::string& name) {
  for (const auto& [f, n] : kNames) {
    if (name == n) return f;
  }
  return std::nullopt;
}

// `creatives` is the list of known file names, so a misspelt one is refused. A refused call leaves
// any earlier switch on the target as it was.
std::string FaultSwitches::Set(const std::string& target, Fault fault, int times,
                               const std::vector<std::string>& creatives) {
  const bool creative = std::find(creatives.begin(), creatives.end(), target) != creatives.end();
  const bool allCreatives = target == "creatives";
  const bool answer = IsCommand(target) || target == "json";
  if (!creative && !allCreatives && !answer) return "unknown fault target \"" + target + "\"";
  const bool png = creative && target.ends_with(".png");
  const bool mp4 = creative && target.ends_with(".mp4");
  switch (fault) {
    case Fault::None:
    case Fault::Http500:
    case Fault::Reset:
    case Fault::Drip:
      break;
    case Fault::TruncatedPng:
      if (!png && !allCreatives) return "truncated-png applies to a PNG creative or \"creatives\"";
      break;
    case Fault::CorruptMp4:
      if (!mp4 && !allCreatives) return "corrupt-mp4 applies to an MP4 creative or \"creatives\"";
      break;
    case Fault::NotJson:
      if (!answer) return "not-json applies to a command or \"json\"";
      break;
    case Fault::Code404:
      if (!IsCommand(target)) return "code-404 applies to a command";
      break;
  }
  std::lock_guard lock(mutex_);
  // Zero times means off, just like Fault::None.
  if (fault == Fault::None || times == 0) {
    entries_.erase(target);
  } else {
    // Replaces an earlier switch on the target, count included. Any negative count is stored as
    // -1, the value for no limit.
    entries_[target] = {fault, times < 0 ? -1 : times};
  }
  return {};
}

void FaultSwitches::Clear() {
  std::lock_guard lock(mutex_);
  entries_.clear();
}

// Looks up exactly `target`; a creative's name does not fall back to the "creatives" entry here.
Fault FaultSwitches::Take(const std::string& target) {
  std::lock_guard lock(mutex_);
  const auto it = entries_.find(target);
  if (it == entries_.end()) return Fault::None;
  const Fault fault = it->second.fault;
  // With 2 remaining, the first call leaves 1, the second reaches 0 and erases the entry, and the
  // third finds none. -1 is never decremented. The fault was copied above because erasing
  // invalidates `it`.
  if (it->second.remaining > 0 && --it->second.remaining == 0) entries_.erase(it);
  return fault;
}

std::map<std::string, FaultSwitches::Entry> FaultSwitches::Snapshot() {
  std::lock_guard lock(mutex_);
  return entries_;
}

}  // namespace kiblo::zubo
