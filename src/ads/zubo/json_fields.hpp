#pragma once
#include <cstdint>
#include <limits>
#include <string>

#include <nlohmann/json.hpp>

namespace Orvik::Ads {

// Lenient readers of one member of a server's JSON object: the value is taken only when it
// is there with the expected type, so a malformed answer leaves defaults, never an error.
class JsonFields {
 public:
  // Throws type_error when `j` is not an object: such a text is no answer at all.
  static void RequireObject(const nlohmann::json& j, const char* what) {
    if (!j.is_object()) throw nlohmann::json::type_error::create(302, std::string(what) + " is not a JSON object", &j);
  }
  static void Read(const nlohmann::json& j, const char* key, std::string& out) {
    auto it = j.find(key);
    if (it != j.end() && it->is_string()) out = it->get<std::string>();
  }
  // Integers that fit; other numbers and types are ignored.
  static void Read(const nlohmann::json& j, const char* key, int32_t& out) {
    auto it = j.find(key);
    if (it == j.end()) return;
    if (it->is_number_integer()) {
      if (it->is_number_unsigned()) {
        auto v = it->get<uint64_t>();
        if (v <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) out = static_cast<int32_t>(v);
      } else {
        auto v = it->get<int64_t>();
        if (v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max())
          out = static_cast<int32_t>(v);
      }
    }
  }
  static void Read(const nlohmann::json& j, const char* key, float& out) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_number()) return;
    const double v = it->get<double>();
    constexpr double kMax = std::numeric_limits<float>::max();
    if (v >= -kMax && v <= kMax) out = static_cast<float>(v);
  }
};

}  // namespace Orvik::Ads
