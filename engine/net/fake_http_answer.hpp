#pragma once
#include <string>

#include "engine/net/http_headers.hpp"
#include "engine/net/http_result.hpp"

namespace engine {

// A scripted answer of FakeHttpClient.
struct FakeHttpAnswer {
  // Success with a status of 400 and above is reported as a protocol error, as a real
  // client would; ConnectionError and DataProcessingError carry `error` and no status.
  HttpResult result = HttpResult::Success;
  long status = 200;
  std::string body;
  HttpHeaders headers;
  std::string error;
  // Polls until the answer is complete (at least 1); progress rises evenly meanwhile.
  int polls = 1;

  static FakeHttpAnswer Ok(std::string body, int polls = 1) {
    FakeHttpAnswer a;
    a.body = std::move(body);
    a.polls = polls;
    return a;
  }
  static FakeHttpAnswer Status(long status, std::string body = {}) {
    FakeHttpAnswer a;
    a.status = status;
    a.body = std::move(body);
    return a;
  }
  static FakeHttpAnswer ConnectionFailure(std::string error = "Could not resolve host") {
    FakeHttpAnswer a;
    a.result = HttpResult::ConnectionError;
    a.status = 0;
    a.error = std::move(error);
    return a;
  }
};

}  // namespace engine
