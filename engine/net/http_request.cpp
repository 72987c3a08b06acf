/*
 * Builds a request and keeps its state as it moves from unsent to sent to done. Abort and a
 * client's result both end it through Finish, where the first call wins and later ones, like late
 * progress reports, change nothing.
 */
#include "engine/net/http_request.hpp"

#include <algorithm>

namespace engine {

HttpRequest::HttpRequest(HttpMethod method, std::string url) : method_(method), url_(std::move(url)) {}

std::shared_ptr<HttpRequest> HttpRequest::Get(std::string url) {
  return std::make_shared<HttpRequest>(HttpMethod::Get, std::move(url));
}

std::shared_ptr<HttpRequest> HttpRequest::Post(std::string url, std::string_view body,
                                               std::string_view content_type) {
  auto request = std::make_shared<HttpRequest>(HttpMethod::Post, std::move(url));
  request->SetBody(body);
  if (!content_type.empty()) request->SetHeader("Content-Type", std::string(content_type));
  return request;
}

void HttpRequest::SetHeader(std::string name, std::string value) {
  for (auto& [n, v] : headers_) {
    if (HeaderNameEquals(n, name)) {
      v = std::move(value);
      return;
    }
  }
  headers_.emplace_back(std::move(name), std::move(value));
}

std::string HttpRequest::text() const {
  const auto& b = response_.body;
  // Skips a leading UTF-8 byte-order mark; a body under three bytes is returned whole.
  size_t skip = (b.size() >= 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF) ? 3 : 0;
  return std::string(b.begin() + static_cast<std::ptrdiff_t>(skip), b.end());
}

std::string HttpRequest::responseHeader(std::string_view name) const {
  const std::string* v = FindHeader(response_.headers, name);
  return v ? *v : std::string();
}

void HttpRequest::Abort() {
  if (done_) return;
  HttpResponse r;
  r.result = HttpResult::ConnectionError;
  // Finish replaces the whole response, so a status already reported is copied over to survive the
  // abort.
  r.status = response_.status;
  r.error = "Request aborted";
  Finish(std::move(r));
}

bool HttpRequest::MarkSent() {
  if (sent_) return false;
  sent_ = true;
  return true;
}

void HttpRequest::ReportProgress(float progress, long status) {
  if (done_) return;
  progress_ = std::clamp(progress, 0.0f, 1.0f);
  // A status of 0 means none has arrived yet and must not erase one reported earlier.
  if (status > 0) response_.status = status;
}

void HttpRequest::Finish(HttpResponse response) {
  if (done_) return;
  done_ = true;
  // A done request must not still read as InProgress.
  if (response.result == HttpResult::InProgress) response.result = HttpResult::ConnectionError;
  // Reads the result before the move below; other failures keep the progress last reported.
  if (response.result == HttpResult::Success || response.result == HttpResult::ProtocolError) progress_ = 1;
  response_ = std::move(response);
}

ConditionWait UntilDone(std::weak_ptr<HttpRequest> request) {
  // The weak capture keeps a waiting routine from prolonging the request's life; a released
  // request ends the wait.
  return Until([request = std::move(request)] {
    auto r = request.lock();
    return !r || r->isDone();
  });
}

}  // namespace engine
