#pragma once
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/store/image_codec.hpp"

// Runs kiblo-eggs with no display in a scratch folder of its own (screenshots land there) and
// a fresh data folder inside it; the run's output is kept in out.txt and err.txt.
class ExecutableFixture : public ::testing::Test {
 protected:
  explicit ExecutableFixture(std::string folderPrefix) : prefix_(std::move(folderPrefix)) {}

  void SetUp() override {
    dir = std::filesystem::temp_directory_path() / (prefix_ + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  // The exit code. A later --data-dir or --content-dir in `args` wins over these.
  int Run(const std::string& args) {
    return RunAs(KIBLO_EXE, "--data-dir '" + (dir / "data").string() + "' --content-dir '" KIBLO_CONTENT "' " + args);
  }
  int RunAs(const std::string& exe, const std::string& args, const std::string& env = "-u DISPLAY -u WAYLAND_DISPLAY") {
    std::string cmd = "cd '" + dir.string() + "' && env " + env + " '" + exe + "' " + args + " >out.txt 2>err.txt";
    int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  std::string Err() { return Read(dir / "err.txt"); }
  static size_t CountOf(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
  }
  std::shared_ptr<engine::Texture> Shot(const std::string& name) {
    std::ifstream in(dir / name, std::ios::binary);
    std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    return bytes.empty() ? nullptr : engine::DecodeImage(bytes);
  }

  std::filesystem::path dir;

 private:
  std::string prefix_;
};
