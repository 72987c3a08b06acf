#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace kiblo {

// What the game keeps on this computer and what it sends, read from its own files for a
// parent: the progress, the downloaded files and every other file of the data folder, the
// settings, the analytics events recorded, and the device record posted to the in-house ad
// server with where it goes. Reading changes nothing and fetches nothing: a data folder
// that is missing or a file that is damaged becomes a line of the report. Secrets (the push
// token, the device secret, the ad server's access key) are named, never shown.
class PrivacyReport {
 public:
  // One part of the report: a few sentences, then a table (or `empty` when it has no rows),
  // then an optional block of text shown as it is (the request body).
  struct Section {
    std::string id;  // short, letters and '-' only
    std::string title;
    std::vector<std::string> paragraphs;
    std::vector<std::string> columns;
    std::vector<std::vector<std::string>> rows;
    std::string empty;  // said instead of the table when there are no rows
    std::string verbatimIntro;  // the sentence before it
    std::string verbatim;
  };

  struct Sources {
    std::filesystem::path dataDir;
    std::filesystem::path contentDir;  // empty: not found (the ad server's settings are then unknown)
    std::filesystem::path machineIdFile = "/etc/machine-id";
    std::filesystem::path osReleaseFile = "/etc/os-release";
  };

  static PrivacyReport Read(const Sources& sources);

  std::filesystem::path dataDir;
  std::vector<Section> sections;

  // "12,345 bytes".
  static std::string Bytes(unsigned long long size);
};

}  // namespace kiblo
