#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/net/http_headers.hpp"
#include "engine/net/http_result.hpp"

namespace engine {

// What a client hands to a request when the exchange ends.
struct HttpResponse {
  HttpResult result = HttpResult::ConnectionError;
  long status = 0;     // 0 when no status line arrived
  std::string error;   // empty on success
  std::vector<uint8_t> body;
  HttpHeaders headers;
};

}  // namespace engine
