#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include <nlohmann/json.hpp>

namespace Orvik::Common {

// JSON helpers of the game library: a fixed pretty-printer and the serializer's reading and
// writing of plain records (nlohmann::json's to_json / from_json of T, fields by name).
class JsonTool {
 public:
  static constexpr const char* INDENT_STRING = "    ";

  // Pretty-prints JSON text in one pass over its characters: after "{", "[" and "," a line
  // break and the indent of the new depth, before "}" and "]" a line break and the indent
  // of the depth they close, one space after ":"; inside strings (an escaped quote does not
  // end one) everything is copied as it is, and white space already present is kept.
  // A closing bracket outside a string at depth 0 throws std::invalid_argument: the text is
  // not JSON and there is no sensible output for it.
  static std::string FormatJson(std::string_view str);

  // The compact serializer text of `obj`, pretty-printed.
  template <class T>
  static std::string SerializeObject(const T& obj) {
    return FormatJson(nlohmann::json(obj).dump());
  }

  // `st` read as a T. Text that is not JSON, or not of T's shape, gives none and an error
  // line in the linked app's log.
  template <class T>
  static std::optional<T> DeserializeObject(std::string_view st) {
    try {
      return nlohmann::json::parse(st).get<T>();
    } catch (const nlohmann::json::exception& e) {
      ReportReadFailure(e.what());
      return std::nullopt;
    }
  }

  // Writes `jsonString` whole to the file `path` + ".json" inside the application data
  // folder (`path` begins with a separator; one is put in when it does not), creating or
  // replacing it. A `path` with a ".." part is refused (invalid_argument) and logged; errors
  // of the file system are logged and returned. No app linked: no_such_file_or_directory.
  static std::error_code CreateJsonFile(std::string_view path, std::string_view jsonString);
  // The same file, the same writing.
  static std::error_code SaveJson(std::string_view path, std::string_view jsonString);

 private:
  static void ReportReadFailure(const char* what);
};

}  // namespace Orvik::Common
