/*
 * Computes a keyed hash, describes the operating system and looks for a usable network address;
 * the three share no state. The description joins what uname reports with fields that
 * ReadOsRelease parses from a file, and leaves out what it cannot find.
 */
#include "engine/backend/host/host_facts.hpp"

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <nettle/hmac.h>
#include <sys/utsname.h>

#include <cstring>
#include <fstream>
#include <map>

namespace engine {

std::string KeyedHashHex(std::string_view key, std::string_view message) {
  hmac_sha256_ctx context;
  hmac_sha256_set_key(&context, key.size(), reinterpret_cast<const uint8_t*>(key.data()));
  hmac_sha256_update(&context, message.size(), reinterpret_cast<const uint8_t*>(message.data()));
  uint8_t out[SHA256_DIGEST_SIZE];
  hmac_sha256_digest(&context, sizeof out, out);
  // The message is the machine's secret: nothing derived from it stays on the stack.
  explicit_bzero(&context, sizeof context);
  static const char* digits = "0123456789abcdef";
  std::string hex;
  hex.reserve(sizeof out * 2);
  for (uint8_t b : out) {
    // High half first: the byte 0x3f becomes "3f", and 32 bytes give 64 digits.
    hex += digits[b >> 4];
    hex += digits[b & 15];
  }
  return hex;
}

namespace {

// Reads KEY=value lines. A file that cannot be opened gives an empty map, and a repeated key keeps
// its last value.
std::map<std::string, std::string> ReadOsRelease(const std::filesystem::path& path) {
  std::map<std::string, std::string> fields;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    size_t eq = line.find('=');
    if (line.empty() || line[0] == '#' || eq == std::string::npos) continue;
    std::string value = line.substr(eq + 1);
    // The length check keeps a lone quote character from counting as both the opening and the
    // closing one.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
      std::string unquoted;
      for (size_t i = 1; i + 1 < value.size(); ++i) {
        // A backslash is dropped and the character after it kept, so "a\"b" gives a"b. The bound
        // stops the closing quote from being taken as that character.
        if (value[i] == '\\' && i + 2 < value.size()) ++i;
        unquoted += value[i];
      }
      value = unquoted;
    }
    fields[line.substr(0, eq)] = value;
  }
  return fields;
}

// "6.1.0-18-amd64" -> "6.1"
std::string MajorMinor(const std::string& release) {
  size_t first = release.find('.');
  // A release without a dot is returned whole; "6.10.2" gives "6.10" and "6.1-rc3" gives "6.1".
  if (first == std::string::npos) return release;
  size_t end = first + 1;
  while (end < release.size() && release[end] >= '0' && release[end] <= '9') ++end;
  return release.substr(0, end);
}

}  // namespace

std::string OperatingSystemDescription(const std::filesystem::path& os_release) {
  std::string text;
  utsname u{};
  if (uname(&u) == 0) text = std::string(u.sysname) + " " + MajorMinor(u.release);
  else text = "Linux";
  auto fields = ReadOsRelease(os_release);
  std::string distribution;
  // Looking up a missing key yields an empty string, so absent and empty fields are treated alike.
  // A distribution without VERSION_ID falls through to PRETTY_NAME.
  if (!fields["NAME"].empty() && !fields["VERSION_ID"].empty()) distribution = fields["NAME"] + " " + fields["VERSION_ID"];
  else distribution = fields["PRETTY_NAME"];
  if (!distribution.empty()) text.append(" ").append(distribution);
  // The width of this program's pointers: a 32-bit build on a 64-bit kernel says "32bit".
  text.append(" ").append(std::to_string(sizeof(void*) * 8)).append("bit");
  return text;
}

bool HasNetworkAddress() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return false;
  bool found = false;
  for (ifaddrs* a = list; a && !found; a = a->ifa_next) {
    // getifaddrs also lists interfaces without an address, so the null test must come before
    // sa_family is read.
    if (!a->ifa_addr || (a->ifa_flags & IFF_LOOPBACK)) continue;
    // UP says the interface is enabled, RUNNING that it is operational; an unplugged cable can
    // leave the first without the second.
    if (!(a->ifa_flags & IFF_UP) || !(a->ifa_flags & IFF_RUNNING)) continue;
    if (a->ifa_addr->sa_family == AF_INET) {
      found = true;
    } else if (a->ifa_addr->sa_family == AF_INET6) {
      const auto* in6 = reinterpret_cast<const sockaddr_in6*>(a->ifa_addr);
      found = !IN6_IS_ADDR_LINKLOCAL(&in6->sin6_addr);
    }
  }
  freeifaddrs(list);
  return found;
}

}  // namespace engine
