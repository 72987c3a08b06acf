#pragma once

namespace engine {

// How an HTTP exchange ended.
//   InProgress          not finished (or not sent yet)
//   Success             an answer with a status below 400
//   ConnectionError     no complete answer: refused, unreachable, name not found, TLS
//                       failure, timed out or stalled, aborted
//   ProtocolError       an answer with an HTTP error status (400 and above)
//   DataProcessingError an answer that arrived but could not be taken in (bad encoding,
//                       too large)
enum class HttpResult { InProgress, Success, ConnectionError, ProtocolError, DataProcessingError };

inline const char* HttpResultName(HttpResult result) {
  switch (result) {
    case HttpResult::InProgress: return "InProgress";
    case HttpResult::Success: return "Success";
    case HttpResult::ConnectionError: return "ConnectionError";
    case HttpResult::ProtocolError: return "ProtocolError";
    case HttpResult::DataProcessingError: return "DataProcessingError";
  }
  return "InProgress";
}

}  // namespace engine
