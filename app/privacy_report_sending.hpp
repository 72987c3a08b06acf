#pragma once
#include "app/privacy_report.hpp"

namespace kiblo {

// The sending half of the privacy report: the device record the game posts to the in-house
// ad server, built from the same facts as in a run (the device id hashed exactly as sent),
// and every address the game connects to or opens. The settings of the ad network come from
// the content folder; the device id from the machine id (or the data folder's device
// secret), never fetched, never written.
class PrivacyReportSending {
 public:
  static void Add(const PrivacyReport::Sources& sources, PrivacyReport& report);
};

}  // namespace kiblo
