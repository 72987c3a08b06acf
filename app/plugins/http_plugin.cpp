// The curl HTTP client as a module of its own, loaded when the first request is sent. It
// uses the engine's own code (log, requests) from the executable that loads it.
#include "engine/backend/net/curl_http_client.hpp"

extern "C" __attribute__((visibility("default"))) engine::HttpClient* kiblo_make_http_client(engine::Log& log) {
  return new engine::CurlHttpClient(log);
}
