#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/net/fake_http_answer.hpp"
#include "engine/net/http_client.hpp"

namespace engine {

class Log;

// An HTTP client for tests: answers come from a script keyed by URL, and every request
// sent is recorded as it was at the moment of sending.
class FakeHttpClient : public HttpClient {
 public:
  struct SentRequest {
    HttpMethod method;
    std::string url;
    HttpHeaders headers;
    std::vector<uint8_t> body;
    // The certificate file the server's would have been checked against (CaFileFor);
    // empty: the system's.
    std::filesystem::path caFile;
    std::string text() const { return std::string(body.begin(), body.end()); }
  };

  explicit FakeHttpClient(Log* log = nullptr) : log_(log) {}

  // The answer for `pattern`: an exact URL, or a prefix followed by '*'. Exact matches win,
  // then the longest prefix. Setting a pattern again replaces its answer.
  void Answer(std::string pattern, FakeHttpAnswer answer);
  // For URLs that match nothing; a connection error "Could not resolve host" unless set.
  void SetDefaultAnswer(FakeHttpAnswer answer) { default_ = std::move(answer); }

  const std::vector<SentRequest>& sent() const { return sent_; }
  // How many transfers were dropped because their request was released or aborted.
  int abandoned() const { return abandoned_; }

  void Send(const std::shared_ptr<HttpRequest>& request) override;
  void Poll() override;
  std::size_t activeCount() const override { return transfers_.size(); }

 private:
  struct Transfer {
    std::weak_ptr<HttpRequest> request;
    FakeHttpAnswer answer;
    int polled = 0;
  };
  const FakeHttpAnswer& Lookup(const std::string& url) const;

  Log* log_;
  std::map<std::string, FakeHttpAnswer> script_;
  FakeHttpAnswer default_ = FakeHttpAnswer::ConnectionFailure();
  std::vector<SentRequest> sent_;
  std::vector<Transfer> transfers_;
  int abandoned_ = 0;
};

}  // namespace engine
