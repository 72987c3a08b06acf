/*
 * Turns a JSON body into a record whose values sit at the same index as their names in kKeys, and
 * looks them up by name. Parse stops at the first problem and describes it in `why`.
 */
#include "device_record.hpp"

#include <cstring>

#include <nlohmann/json.hpp>

namespace kiblo::zubo {

const std::string& DeviceRecord::get(const char* key) const {
  for (std::size_t i = 0; i < kKeys.size(); ++i) {
    if (std::strcmp(kKeys[i], key) == 0) return values[i];
  }
  // Static, so the returned reference stays valid for an unknown key too.
  static const std::string none;
  return none;
}

std::optional<DeviceRecord> DeviceRecord::Parse(const std::string& body, std::string& why) {
  const auto json = nlohmann::json::parse(body, nullptr, false);
  if (json.is_discarded()) {
    why = "the body is not JSON";
    return std::nullopt;
  }
  if (!json.is_object()) {
    why = "the body is not a JSON object";
    return std::nullopt;
  }
  DeviceRecord record;
  for (std::size_t i = 0; i < kKeys.size(); ++i) {
    const auto it = json.find(kKeys[i]);
    if (it == json.end() || !it->is_string()) {
      why = std::string("the record has no text \"") + kKeys[i] + "\"";
      return std::nullopt;
    }
    record.values[i] = it->get<std::string>();
    if (record.values[i].size() > kMaxValue) {
      why = std::string("\"") + kKeys[i] + "\" is too long";
      return std::nullopt;
    }
  }
  // Index 0 is "device_id" in kKeys; reordering the keys would move this check to another field.
  if (record.values[0].empty()) {
    why = "\"device_id\" is empty";
    return std::nullopt;
  }
  return record;
}

}  // namespace kiblo::zubo
