// kiblo-content-gen --out CONTENT --twemoji SVG_FOLDER --work SCRATCH
// kiblo-content-gen --out CONTENT --icons   (only the program's icons, AppIcon/)
// kiblo-content-gen --creatives FOLDER --work SCRATCH   (the local ad server's creatives)
#include <cstring>
#include <exception>
#include <iostream>
#include <string>

#include "ad_creative_generator.hpp"
#include "content_generator.hpp"

// Reads the command line and runs one of three jobs, tried in this order: ad creatives, icons
// only, full content. A job is chosen only when its needed options are not empty; otherwise the
// next one is tried, and the usage text ends the list. The exit code is 0 on success, 1 when a job
// throws a standard exception and 2 for unusable arguments.
int main(int argc, char** argv) {
  std::string out;
  std::string twemoji;
  std::string work;
  std::string creatives;
  bool icons_only = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--icons") == 0) icons_only = true;
  }
  // Options are read as name and value pairs from the first argument on, so the valueless --icons
  // belongs after them or it would shift the pairing. Unknown names are skipped, and a repeated
  // option keeps its last value.
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--out") == 0) out = argv[i + 1];
    if (std::strcmp(argv[i], "--twemoji") == 0) twemoji = argv[i + 1];
    if (std::strcmp(argv[i], "--work") == 0) work = argv[i + 1];
    if (std::strcmp(argv[i], "--creatives") == 0) creatives = argv[i + 1];
  }
  if (!creatives.empty() && !work.empty()) {
    try {
      kiblo::gen::AdCreativeGenerator(creatives, work).run();
    } catch (const std::exception& e) {
      std::cerr << "kiblo-content-gen: " << e.what() << '\n';
      return 1;
    }
    return 0;
  }
  if (icons_only && !out.empty()) {
    try {
      kiblo::gen::ContentGenerator(out, "", "").app_icons();
    } catch (const std::exception& e) {
      std::cerr << "kiblo-content-gen: " << e.what() << '\n';
      return 1;
    }
    return 0;
  }
  if (out.empty() || twemoji.empty() || work.empty()) {
    std::cerr << "usage: kiblo-content-gen --out CONTENT --twemoji SVG_FOLDER --work SCRATCH\n"
                 "       kiblo-content-gen --out CONTENT --icons\n"
                 "       kiblo-content-gen --creatives FOLDER --work SCRATCH\n";
    return 2;
  }
  try {
    kiblo::gen::ContentGenerator(out, twemoji, work).run();
  } catch (const std::exception& e) {
    std::cerr << "kiblo-content-gen: " << e.what() << '\n';
    return 1;
  }
  return 0;
}
