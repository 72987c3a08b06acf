/*
 * Gives a test its own directory on disk: the constructor creates it, the helpers resolve and
 * write paths inside it, and the destructor deletes the tree, so files last only as long as the
 * object. ReadBytes returns a file's raw content for comparison.
 */
#pragma once
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kiblo-store-XXXXXX").string();
    // mkdtemp replaces the six X's in place, so the pattern has to be a writable string.
    path_ = mkdtemp(pattern.data());
  }
  ~TempFolder() {
    // Taking an error code keeps a failed removal from throwing out of the destructor, which would
    // end the program.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& relative) const { return path_ / relative; }

  // Writes `bytes` at `relative`, making its folders.
  void Write(const std::string& relative, const std::string& bytes) const {
    auto file = path_ / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
  }

 private:
  std::filesystem::path path_;
};

inline std::string ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
