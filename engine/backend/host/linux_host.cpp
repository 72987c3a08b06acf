/*
 * Supplies a Linux desktop's folders, network state, app launching and device identity. The
 * constructor settles the data folder and fills in the clock and network probe that later calls
 * depend on. LaunchApp resolves a desktop entry to an argument list, and both it and OpenAddress
 * start their program through SpawnDetached. Reachability is kept for a second and the device info
 * for the life of the object. Report writes to the log once SetLog has supplied one, and to stderr
 * before that.
 */
#include "engine/backend/host/linux_host.hpp"

#include <pwd.h>
#include <sys/random.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/backend/host/desktop_entry.hpp"
#include "engine/backend/host/host_facts.hpp"
#include "engine/backend/host/spawn_detached.hpp"
#include "engine/log/log.hpp"

namespace engine {

namespace {

constexpr const char* kFolderName = "kiblo-eggs";

std::filesystem::path HomeDir() {
  // An empty HOME counts as unset; the user database is asked next.
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
  return "/tmp";
}

// XDG variables count only when set to an absolute path.
std::optional<std::filesystem::path> AbsoluteEnv(const char* name) {
  const char* v = std::getenv(name);
  if (!v || !*v || v[0] != '/') return std::nullopt;
  return std::filesystem::path(v);
}

// A missing or unreadable file gives an empty string, which the callers here treat as no value.
std::string ReadFirstLine(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
  return line;
}

// The kernel's random bytes; a read cut short by a signal, or shorter than asked, goes on.
bool FillRandom(unsigned char* bytes, size_t count) {
  size_t filled = 0;
  while (filled < count) {
    ssize_t got = getrandom(bytes + filled, count - filled, 0);
    if (got < 0 && errno == EINTR) continue;
    // Zero counts as failure too, since going on without progress would loop forever.
    if (got <= 0) return false;
    filled += static_cast<size_t>(got);
  }
  return true;
}

// Package identifiers become file names: nothing that could leave the folder.
bool ValidPackage(const std::string& package) {
  // ".." and hidden names fail here on their leading dot; a slash fails in the loop below.
  if (package.empty() || package.front() == '.' || package.front() == '-' || package.size() > 255) return false;
  for (char c : package) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
    if (!ok) return false;
  }
  return true;
}

}  // namespace

LinuxHost::LinuxHost(Options options) : options_(std::move(options)) {
  data_dir_ = options_.dataDir.empty() ? DefaultDataDir() : options_.dataDir;
  std::error_code ec;
  // The error_code form does not throw for a file system error: a failure is reported and
  // construction goes on. A folder that already exists is no error.
  if (options_.makeDataDir) std::filesystem::create_directories(data_dir_, ec);
  if (ec) Report(true, "Cannot create the data folder " + data_dir_.string() + ": " + ec.message());
  if (!options_.now) {
    // The origin is taken once, here, so the clock starts near zero and does not run backwards.
    options_.now = [origin = std::chrono::steady_clock::now()] {
      return std::chrono::duration<double>(std::chrono::steady_clock::now() - origin).count();
    };
  }
  if (!options_.networkProbe) options_.networkProbe = HasNetworkAddress;
}

std::filesystem::path LinuxHost::DefaultDataDir() {
  if (auto xdg = AbsoluteEnv("XDG_DATA_HOME")) return *xdg / kFolderName;
  return HomeDir() / ".local" / "share" / kFolderName;
}

std::vector<std::filesystem::path> LinuxHost::XdgDataDirs() {
  std::vector<std::filesystem::path> dirs;
  // The user's own folder comes first, so LaunchApp finds an entry there before the system's entry
  // of the same name.
  dirs.push_back(AbsoluteEnv("XDG_DATA_HOME").value_or(HomeDir() / ".local" / "share"));
  const char* list = std::getenv("XDG_DATA_DIRS");
  std::string rest = list && *list ? list : "/usr/local/share:/usr/share";
  std::stringstream parts(rest);
  for (std::string part; std::getline(parts, part, ':');) {
    // Empty and relative parts are skipped: "/a::b:/c" adds /a and /c.
    if (!part.empty() && part[0] == '/') dirs.emplace_back(part);
  }
  return dirs;
}

void LinuxHost::SetScreenSize(int width, int height) {
  // A size with a zero or negative side is ignored and the last good one stays.
  if (width > 0 && height > 0) {
    screen_width_ = width;
    screen_height_ = height;
  }
}

void LinuxHost::Report(bool error, const std::string& line) {
  if (log_) {
    error ? log_->Error(line) : log_->Warning(line);
  } else {
    std::fprintf(stderr, "%s\n", line.c_str());
  }
}

Reachability LinuxHost::reachability() {
  double now = options_.now();
  // The default clock starts near zero, as does probed_at_; without the flag, calls in the first
  // second would answer NotReachable without a probe.
  if (!probed_ || now - probed_at_ >= 1.0) {
    probed_ = true;
    probed_at_ = now;
    reachability_ = options_.networkProbe() ? Reachability::ViaLocalAreaNetwork : Reachability::NotReachable;
  }
  return reachability_;
}

// True means that xdg-open was started, not that it managed to open the address.
bool LinuxHost::OpenAddress(const std::string& address) {
  std::string error;
  if (SpawnDetached({"xdg-open", address}, error)) return true;
  Report(true, "Cannot open \"" + address + "\": xdg-open could not be started (" + error + ")");
  return false;
}

bool LinuxHost::LaunchApp(const std::string& package) {
  // Checked before the name becomes part of a path.
  if (!ValidPackage(package)) return false;
  auto dirs = options_.dataDirs.empty() ? XdgDataDirs() : options_.dataDirs;
  for (const auto& dir : dirs) {
    std::filesystem::path file = dir / "applications" / (package + ".desktop");
    std::error_code ec;
    // With the error_code form a folder that cannot be examined counts as not having the entry,
    // instead of throwing.
    if (!std::filesystem::is_regular_file(file, ec)) continue;
    // The first folder that has the entry decides, as desktop environments do.
    auto entry = DesktopEntry::Load(file);
    // Returns instead of trying the next folder, so a hidden entry in the user's folder masks the
    // system's one. An entry without a Type is accepted.
    if (!entry || entry->hidden() || (!entry->type().empty() && entry->type() != "Application")) return false;
    auto args = entry->Arguments();
    if (args.empty()) {
      Report(false, "Cannot launch " + package + ": " + file.string() + " has no usable Exec line");
      return false;
    }
    std::string error;
    if (SpawnDetached(args, error)) return true;
    Report(true, "Cannot launch " + package + ": " + args[0] + " could not be started (" + error + ")");
    return false;
  }
  return false;
}

bool LinuxHost::HasPermission(const std::string& /*permission*/) { return true; }
void LinuxHost::RequestPermission(const std::string& /*permission*/) {}

// Prefers the machine id, then a secret saved by an earlier run, and makes a new one only when
// both are missing.
std::string LinuxHost::DeviceSecret() {
  std::string id = ReadFirstLine(options_.machineIdFile);
  if (!id.empty()) return id;
  // No machine id (a container, say): a random one of our own, kept in the data folder.
  std::filesystem::path own = data_dir_ / "device-secret";
  id = ReadFirstLine(own);
  if (!id.empty()) return id;
  unsigned char bytes[16];
  // With no random bytes the result is empty and nothing is saved, so a later run can try again.
  if (!FillRandom(bytes, sizeof bytes)) return {};
  static const char* digits = "0123456789abcdef";
  for (unsigned char b : bytes) {
    // Two digits a byte: 16 bytes become 32 hex digits.
    id += digits[b >> 4];
    id += digits[b & 15];
  }
  // If the file cannot be opened, the new secret still serves this run, because deviceInfo keeps
  // its result.
  std::ofstream out(own, std::ios::trunc);
  out << id << '\n';
  if (!out) Report(false, "Cannot keep the device secret in " + own.string() + "; the device id will change");
  return id;
}

DeviceInfo LinuxHost::deviceInfo() {
  if (!device_) {
    DeviceInfo info;
    // The application identifier is the key and the secret the message, so applications with
    // different identifiers get different ids on one machine, and the secret cannot be read back
    // from the id.
    info.uniqueIdentifier = KeyedHashHex(options_.appIdentifier, DeviceSecret());
    info.deviceKind = "Desktop";
    info.operatingSystem = OperatingSystemDescription(options_.osReleaseFile);
    // Not every machine offers this file; without it the model is "PC".
    std::string model = ReadFirstLine("/sys/class/dmi/id/product_name");
    info.model = model.empty() ? "PC" : model;
    device_ = std::move(info);
  }
  return *device_;
}

}  // namespace engine
