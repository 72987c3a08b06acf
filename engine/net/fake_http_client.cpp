/*
 * Plays scripted HTTP answers without touching the network. Send records the request and pairs it
 * with the answer chosen for its URL, and each Poll moves the running transfers one step until
 * they finish. Transfers hold their request weakly, so the caller must keep it alive to receive
 * the answer.
 */
#include "engine/net/fake_http_client.hpp"

#include <algorithm>

#include "engine/log/log.hpp"

namespace engine {

void FakeHttpClient::Answer(std::string pattern, FakeHttpAnswer answer) {
  answer.polls = std::max(1, answer.polls);
  script_[std::move(pattern)] = std::move(answer);
}

const FakeHttpAnswer& FakeHttpClient::Lookup(const std::string& url) const {
  if (auto it = script_.find(url); it != script_.end()) return it->second;
  const FakeHttpAnswer* best = &default_;
  size_t best_len = 0;
  for (const auto& [pattern, answer] : script_) {
    if (pattern.empty() || pattern.back() != '*') continue;
    std::string_view prefix(pattern.data(), pattern.size() - 1);
    // The check against the default lets a bare "*" win, since its prefix length of 0 is not
    // greater than the initial best_len.
    if (url.compare(0, prefix.size(), prefix) == 0 && (best == &default_ || prefix.size() > best_len)) {
      best = &answer;
      best_len = prefix.size();
    }
  }
  return *best;
}

void FakeHttpClient::Send(const std::shared_ptr<HttpRequest>& request) {
  if (!request) return;
  // A request can be sent once; a repeat is neither recorded nor given a second transfer.
  if (!request->MarkSent()) {
    if (log_) log_->Warning("HTTP request sent twice, ignored: " + request->url());
    return;
  }
  sent_.push_back({request->method(), request->url(), request->headers(), request->body(), CaFileFor(*request)});
  transfers_.push_back({request, Lookup(request->url()), 0});
}

void FakeHttpClient::Poll() {
  // Answers are copied at sending, so a test may change the script while requests run.
  std::vector<Transfer> still;
  still.reserve(transfers_.size());
  for (auto& t : transfers_) {
    auto request = t.request.lock();
    // The caller let go of the request, or it was completed some other way, such as by an abort,
    // so there is nobody to answer.
    if (!request || request->isDone()) {
      ++abandoned_;
      continue;
    }
    ++t.polled;
    const FakeHttpAnswer& a = t.answer;
    // With polls at 4, the first three calls report 0.25, 0.5 and 0.75 and the fourth finishes the
    // request.
    if (t.polled < a.polls) {
      long status = a.result == HttpResult::Success ? a.status : 0;
      request->ReportProgress(static_cast<float>(t.polled) / static_cast<float>(a.polls), status);
      still.push_back(std::move(t));
      continue;
    }
    HttpResponse r;
    r.result = a.result;
    if (a.result == HttpResult::Success || a.result == HttpResult::ProtocolError) {
      r.status = a.status;
      r.body.assign(a.body.begin(), a.body.end());
      r.headers = a.headers;
      // Applies even when the script says Success: a 404 with no error text finishes as a protocol
      // error reading "HTTP/1.1 404", with its body and headers kept.
      if (a.status >= 400) {
        r.result = HttpResult::ProtocolError;
        r.error = a.error.empty() ? "HTTP/1.1 " + std::to_string(a.status) : a.error;
      }
    } else {
      r.error = a.error;
    }
    request->Finish(std::move(r));
  }
  transfers_ = std::move(still);
}

}  // namespace engine
