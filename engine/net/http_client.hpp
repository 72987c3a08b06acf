#pragma once
#include <cstddef>
#include <memory>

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
};

}  // namespace engine
