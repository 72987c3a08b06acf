#pragma once
#include <cstddef>
#include <memory>
#include <string>

#include "engine/net/http_client.hpp"

namespace engine {

class Log;

// The HTTP client of the desktop build: libcurl's multi interface, advanced without
// blocking by Poll on the main thread. Certificates are always verified, redirects followed
// (http and https only), and a transfer that stalls ends as a connection error.
class CurlHttpClient : public HttpClient {
 public:
  struct Options {
    // A transfer slower than `lowSpeedLimit` bytes per second for `lowSpeedSeconds` is
    // given up as stalled. A server trickling a byte or two a second is stalled too: it would
    // hold a download (and its retries) for hours.
    long lowSpeedLimit = 100;
    long lowSpeedSeconds = 30;
    long connectTimeoutSeconds = 30;
    // A larger body ends the request as a data-processing error.
    std::size_t maxBodyBytes = std::size_t{512} << 20;
    std::string userAgent = "kiblo-eggs";
  };

  explicit CurlHttpClient(Log& log);
  CurlHttpClient(Log& log, Options options);
  // Requests still under way end as connection errors.
  ~CurlHttpClient() override;
  CurlHttpClient(const CurlHttpClient&) = delete;
  CurlHttpClient& operator=(const CurlHttpClient&) = delete;

  void Send(const std::shared_ptr<HttpRequest>& request) override;
  void Poll() override;
  std::size_t activeCount() const override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
