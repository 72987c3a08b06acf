#pragma once
#include <memory>
#include <vector>

#include "engine/net/http_client.hpp"

namespace engine {
class Log;
}

namespace kiblo {

// The curl HTTP client, loaded from its module when the first request is sent. When the
// module cannot be loaded, requests end at once as connection errors.
class LazyHttpClient : public engine::HttpClient {
 public:
  explicit LazyHttpClient(engine::Log& log) : log_(log) {}
  void Send(const std::shared_ptr<engine::HttpRequest>& request) override;
  void Poll() override;
  std::size_t activeCount() const override;

 private:
  engine::Log& log_;
  std::unique_ptr<engine::HttpClient> client_;
  bool tried_ = false;
  std::vector<std::weak_ptr<engine::HttpRequest>> refused_;  // without a client: ended at the next Poll
};

}  // namespace kiblo
