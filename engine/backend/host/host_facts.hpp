#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// Facts about the machine the desktop host reports, each read without side effects.

// HMAC-SHA256 of `message` under `key`, lowercase hex.
std::string KeyedHashHex(std::string_view key, std::string_view message);

// "Linux 6.1 Debian GNU/Linux 12 64bit": kernel name and major.minor release, the
// distribution's NAME and VERSION_ID from `os_release` (else its PRETTY_NAME, else
// nothing), and the pointer width.
std::string OperatingSystemDescription(const std::filesystem::path& os_release);

// Whether an interface other than loopback is up, running and has an address (IPv4, or
// IPv6 beyond link-local).
bool HasNetworkAddress();

}  // namespace engine
