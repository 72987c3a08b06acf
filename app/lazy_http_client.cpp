/*
 * Forwards to the loaded client, or without one holds requests and fails them at the next Poll, so
 * a refused caller gets its answer outside Send.
 */
#include "app/lazy_http_client.hpp"

#include "app/plugin_loader.hpp"
#include "engine/log/log.hpp"

namespace kiblo {

void LazyHttpClient::Send(const std::shared_ptr<engine::HttpRequest>& request) {
  if (!tried_) {
    // Set before the load, so a failure is not retried on later requests.
    tried_ = true;
    using Make = engine::HttpClient* (*)(engine::Log&);
    if (auto make = reinterpret_cast<Make>(PluginLoader::Find("http", "kiblo_make_http_client", log_)))
      client_.reset(make(log_));
  }
  if (client_) {
    if (request) CarryTrust(*request);
    return client_->Send(request);
  }
  if (!request || !request->MarkSent()) return;
  // Held weakly: a request its owners drop before Poll gets no answer.
  refused_.push_back(request);
}

void LazyHttpClient::Poll() {
  if (client_) client_->Poll();
  for (auto& weak : refused_) {
    if (auto r = weak.lock()) {
      engine::HttpResponse answer;
      answer.result = engine::HttpResult::ConnectionError;
      answer.error = "No HTTP backend";
      r->Finish(std::move(answer));
    }
  }
  refused_.clear();
}

std::size_t LazyHttpClient::activeCount() const { return client_ ? client_->activeCount() : refused_.size(); }

}  // namespace kiblo
