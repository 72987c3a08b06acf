#pragma once
#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/net/http_request.hpp"

namespace engine {

// Sends HTTP requests and advances them once per frame on the main thread. The desktop
// build uses libcurl; tests use FakeHttpClient.
class HttpClient {
 public:
  virtual ~HttpClient() = default;

  // Starts sending `request`, which it holds weakly; progress and outcome appear on the
  // request as Poll runs, never inside Send. A request sent before is left as it is and
  // the attempt logged. A client that cannot start a transfer finishes the request at the
  // next Poll as a connection error.
  virtual void Send(const std::shared_ptr<HttpRequest>& request) = 0;
  // Advances every transfer, reports progress, finishes those that ended, and drops those
  // whose request was released or aborted. Main thread, once per frame.
  virtual void Poll() = 0;
  // Transfers still under way.
  virtual std::size_t activeCount() const = 0;

  // Requests to `origin` (scheme, host and port of an address: "https://localhost:8443")
  // that name no certificate file of their own check the server's certificate against
  // `caFile` instead of the system's: a development server's self-signed certificate is
  // trusted there and nowhere else. An empty file takes the origin back to the system's.
  void TrustCertificateFor(std::string_view origin, std::filesystem::path caFile);
  // What a request's certificate is checked against: its own file, else its origin's,
  // else empty (the system's certificates).
  std::filesystem::path CaFileFor(const HttpRequest& request) const;
  // "scheme://host:port" of an absolute address, lower case, the port written out (80 for
  // http, 443 for https when absent); empty when `url` has no scheme and host.
  static std::string OriginOf(std::string_view url);

 protected:
  // For a client that hands its requests on to another: gives `request` the certificate file
  // this client trusts for its origin (when it names none), so the trust travels with it.
  void CarryTrust(HttpRequest& request) const;

 private:
  std::map<std::string, std::filesystem::path, std::less<>> trusted_;
};

}  // namespace engine
