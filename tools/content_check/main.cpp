// kiblo-content check [DIR]: reports every authoring error of a content folder.
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>

#include "content_checker.hpp"

// Exit status 0 means no findings, 1 that some were printed, and 2 a wrong call or a path that is
// not a folder. Findings go to standard output, usage errors to standard error.
int main(int argc, char** argv) {
  if (argc < 2 || std::strcmp(argv[1], "check") != 0 || argc > 3) {
    std::cerr << "usage: kiblo-content check [DIR]\n";
    return 2;
  }
  const std::filesystem::path root = argc == 3 ? argv[2] : "content";
  std::error_code ec;
  // Tested up front because the directory walk throws on a path it cannot open.
  if (!std::filesystem::is_directory(root, ec)) {
    std::cerr << root.string() << ": not a folder\n";
    return 2;
  }
  const auto findings = kiblo::content::ContentChecker(root).run();
  for (const auto& finding : findings) std::cout << finding.to_string() << '\n';
  if (!findings.empty()) {
    std::cout << findings.size() << (findings.size() == 1 ? " problem" : " problems") << " in " << root.string() << '\n';
    return 1;
  }
  std::cout << root.string() << ": content OK\n";
  return 0;
}
