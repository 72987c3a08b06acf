#pragma once

namespace engine {

enum class HttpMethod { Get, Post, Put };

// The method's name as sent on the request line ("GET", "POST", "PUT").
inline const char* HttpMethodName(HttpMethod method) {
  switch (method) {
    case HttpMethod::Get: return "GET";
    case HttpMethod::Post: return "POST";
    case HttpMethod::Put: return "PUT";
  }
  return "GET";
}

}  // namespace engine
