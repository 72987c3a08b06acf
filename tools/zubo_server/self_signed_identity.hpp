#pragma once

#include <filesystem>

namespace kiblo::zubo {

// The development TLS identity: an EC P-256 key and a certificate that signs itself, for
// the names "localhost" and 127.0.0.1, valid ten years. Clients trust this certificate
// file for the development endpoint only.
class SelfSignedIdentity {
 public:
  // Writes `keyFile` (owner read-write only) and `certFile` unless both exist. Throws
  // std::runtime_error when OpenSSL or the file system fails.
  static void EnsureFiles(const std::filesystem::path& certFile, const std::filesystem::path& keyFile);
};

}  // namespace kiblo::zubo
