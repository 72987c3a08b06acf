#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/net/http_headers.hpp"
#include "engine/net/http_method.hpp"
#include "engine/net/http_response.hpp"
#include "engine/net/http_result.hpp"
#include "engine/routine/routine.hpp"

namespace engine {

// One HTTP exchange: what to send, set before it is sent, and what came back, filled in by
// the client as it polls (main thread only). The caller owns it through a shared_ptr and the
// client holds it weakly: when the last owner lets go before it is done, the client aborts
// the transfer at its next poll.
class HttpRequest {
 public:
  HttpRequest(HttpMethod method, std::string url);
  static std::shared_ptr<HttpRequest> Get(std::string url);
  // A POST of `body` with the header Content-Type = `content_type` (none when empty).
  static std::shared_ptr<HttpRequest> Post(std::string url, std::string_view body,
                                           std::string_view content_type = "application/json");

  HttpMethod method() const { return method_; }
  const std::string& url() const { return url_; }

  // What is sent; changes after sending do not reach the transfer under way.
  // A header set twice keeps the last value (names compare without case).
  void SetHeader(std::string name, std::string value);
  void SetBody(std::vector<uint8_t> bytes) { body_ = std::move(bytes); }
  void SetBody(std::string_view text) { body_.assign(text.begin(), text.end()); }
  // Limit in seconds for the whole exchange; 0 leaves only the client's stall limit.
  void SetTimeout(double seconds) { timeout_ = seconds > 0 ? seconds : 0; }
  // The certificates the server's is checked against for this request only, instead of the
  // system's (a development server's self-signed one); empty: the client's choice for the
  // address (HttpClient::TrustCertificateFor), else the system's. Checking is never off.
  void SetCaFile(std::filesystem::path file) { ca_file_ = std::move(file); }
  const std::filesystem::path& caFile() const { return ca_file_; }
  const HttpHeaders& headers() const { return headers_; }
  const std::vector<uint8_t>& body() const { return body_; }
  double timeout() const { return timeout_; }

  bool isSent() const { return sent_; }
  bool isDone() const { return done_; }
  // InProgress until done.
  HttpResult result() const { return response_.result; }
  // Share of the answer's body received, 0 to 1: 0 while its length is unknown, 1 once done
  // with an answer.
  float downloadProgress() const { return progress_; }
  // The answer's HTTP status; 0 until one arrived.
  long responseCode() const { return response_.status; }
  // Why it failed ("HTTP/1.1 404 Not Found", the client's connection error); empty otherwise.
  const std::string& error() const { return response_.error; }
  // The answer's body as bytes, and as UTF-8 text without a byte-order mark.
  const std::vector<uint8_t>& data() const { return response_.body; }
  std::string text() const;
  const HttpHeaders& responseHeaders() const { return response_.headers; }
  // The first answer header of that name; empty when absent.
  std::string responseHeader(std::string_view name) const;

  // Ends it now as a connection error "Request aborted"; the client drops the transfer.
  void Abort();

  // The sending client's side. MarkSent is false when the request was sent before.
  bool MarkSent();
  void ReportProgress(float progress, long status);
  // Ends the exchange; ignored once done. A successful answer's progress becomes 1.
  void Finish(HttpResponse response);

 private:
  HttpMethod method_;
  std::string url_;
  HttpHeaders headers_;
  std::vector<uint8_t> body_;
  double timeout_ = 0;
  std::filesystem::path ca_file_;
  bool sent_ = false;
  bool done_ = false;
  float progress_ = 0;
  HttpResponse response_{HttpResult::InProgress, 0, {}, {}, {}};
};

// A routine wait that ends once the request is done, or gone.
ConditionWait UntilDone(std::weak_ptr<HttpRequest> request);

}  // namespace engine
