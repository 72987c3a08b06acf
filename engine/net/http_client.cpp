/*
 * Picks the certificate file a request's server is checked against, keyed by origin. Registration
 * and lookup both go through OriginOf, so addresses that differ only in letter case, path or a
 * written-out default port share one entry. CarryTrust writes the choice into the request itself.
 */
#include "engine/net/http_client.hpp"

#include <cctype>

namespace engine {

void HttpClient::TrustCertificateFor(std::string_view origin, std::filesystem::path caFile) {
  std::string key = OriginOf(origin);
  if (key.empty()) return;
  if (caFile.empty()) {
    trusted_.erase(key);
  } else {
    trusted_[key] = std::move(caFile);
  }
}

std::filesystem::path HttpClient::CaFileFor(const HttpRequest& request) const {
  if (!request.caFile().empty()) return request.caFile();
  if (trusted_.empty()) return {};
  // An address without an origin yields an empty key, which TrustCertificateFor refuses to store,
  // so nothing matches.
  auto it = trusted_.find(OriginOf(request.url()));
  return it == trusted_.end() ? std::filesystem::path() : it->second;
}

void HttpClient::CarryTrust(HttpRequest& request) const {
  if (!request.caFile().empty() || trusted_.empty()) return;
  if (auto file = CaFileFor(request); !file.empty()) request.SetCaFile(std::move(file));
}

std::string HttpClient::OriginOf(std::string_view url) {
  const size_t colon = url.find("://");
  if (colon == std::string_view::npos || colon == 0) return {};
  std::string scheme(url.substr(0, colon));
  for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  std::string_view rest = url.substr(colon + 3);
  std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
  // User info is dropped before the port search, or the colon in "user:pw@host" would pass for a
  // port's.
  if (const size_t at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
  if (authority.empty()) return {};
  std::string host(authority);
  for (char& c : host) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // A port is what follows the last ':' outside an IPv6 literal's brackets.
  const size_t bracket = host.rfind(']');
  // "[::1]:8443" has its last colon at 5, after the bracket at 4: a port. In "[::1]" it is at 2,
  // so the default is added.
  const size_t port_colon = host.rfind(':');
  const bool has_port = port_colon != std::string::npos && (bracket == std::string::npos || port_colon > bracket);
  if (!has_port) {
    if (scheme == "http") host += ":80";
    else if (scheme == "https") host += ":443";
  }
  return scheme + "://" + host;
}

}  // namespace engine
