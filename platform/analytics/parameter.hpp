/*
 * Holds one named value of an analytics event as a whole number, a floating-point number or text.
 */
#pragma once
#include <string>
#include <utility>
#include <variant>

namespace platform::analytics {

// One (name, value) pair of an analytics event.
struct Parameter {
  using Value = std::variant<long long, double, std::string>;

  std::string name;
  Value value;

  Parameter(std::string n, long long v) : name(std::move(n)), value(v) {}
  // An int matches exactly here; without this overload it would convert equally well to long long
  // and double, and the call would be ambiguous.
  Parameter(std::string n, int v) : name(std::move(n)), value(static_cast<long long>(v)) {}
  Parameter(std::string n, double v) : name(std::move(n)), value(v) {}
  Parameter(std::string n, std::string v) : name(std::move(n)), value(std::move(v)) {}
  Parameter(std::string n, const char* v) : name(std::move(n)), value(std::string(v)) {}
  bool operator==(const Parameter&) const = default;
};

}  // namespace platform::analytics
