/*
 * Re-indents JSON text character by character and writes JSON files into the linked app's data
 * folder. The formatter tracks only bracket depth and whether it is inside a string; it does not
 * parse values. Both write calls take one path: find the app, confine the name to the folder,
 * write, log a failure.
 */
#include "common/json_tool.hpp"

#include <span>
#include <stdexcept>

#include "common/app_link.hpp"
#include "common/safe_path.hpp"
#include "engine/app/app.hpp"
#include "engine/host/host.hpp"
#include "engine/log/log.hpp"
#include "engine/store/atomic_file.hpp"

namespace Orvik::Common {

namespace {

void AppendLine(std::string& out, int depth) {
  out += '\n';
  for (int i = 0; i < depth; ++i) out += JsonTool::INDENT_STRING;
}

}  // namespace

std::string JsonTool::FormatJson(std::string_view str) {
  std::string out;
  out.reserve(str.size() * 2);
  int depth = 0;
  bool quoted = false;
  for (size_t i = 0; i < str.size(); ++i) {
    const char c = str[i];
    switch (c) {
      case '{':
      case '[':
        out += c;
        // The depth rises before the break, so the contents sit one level deeper. An empty "{}"
        // therefore becomes "{", a line of four spaces, and "}".
        if (!quoted) AppendLine(out, ++depth);
        break;
      case '}':
      case ']':
        if (!quoted) {
          if (depth == 0) {
            throw std::invalid_argument(std::string("FormatJson: '") + c + "' at offset " + std::to_string(i) +
                                        " closes nothing");
          }
          AppendLine(out, --depth);
        }
        out += c;
        break;
      case '"': {
        out += c;
        size_t backslashes = 0;
        while (backslashes < i && str[i - 1 - backslashes] == '\\') ++backslashes;
        // An odd run of backslashes escapes the quote; an even run is made of escaped backslashes,
        // so the quote counts. In "a\\" two precede the last quote, which ends the string.
        if (backslashes % 2 == 0) quoted = !quoted;
        break;
      }
      case ',':
        out += c;
        if (!quoted) AppendLine(out, depth);
        break;
      case ':':
        out += c;
        if (!quoted) out += ' ';
        break;
      default:
        out += c;
    }
  }
  return out;
}

void JsonTool::ReportReadFailure(const char* what) {
  if (auto* app = AppLink::app()) app->log().Error(std::string("JsonTool: cannot read the JSON text: ") + what);
}

std::error_code JsonTool::CreateJsonFile(std::string_view path, std::string_view jsonString) {
  // Whether the file exists or not, the outcome is the same file with the new text.
  return SaveJson(path, jsonString);
}

std::error_code JsonTool::SaveJson(std::string_view path, std::string_view jsonString) {
  engine::App* app = AppLink::app();
  // With an empty folder the joined path would be relative to the process's working directory.
  if (!app || app->host().applicationDataPath().empty()) {
    return std::make_error_code(std::errc::no_such_file_or_directory);
  }
  // Joining a path that starts with a separator would replace the data folder instead of extending
  // it, so "/save" is cut to "save" first.
  std::string_view relative = path;
  while (!relative.empty() && relative.front() == '/') relative.remove_prefix(1);
  if (!SafePath::StaysInside(relative)) {
    app->log().Error("JsonTool: refused to write \"" + std::string(path) +
                     ".json\": the name must stay inside the application data folder");
    return std::make_error_code(std::errc::invalid_argument);
  }
  const auto file = app->host().applicationDataPath() / (std::string(relative) + ".json");
  auto saved = engine::AtomicFile::Write(
      file, std::span(reinterpret_cast<const uint8_t*>(jsonString.data()), jsonString.size()));
  if (!saved) {
    app->log().Error("JsonTool: cannot write " + file.string() + ": " + saved.step + " failed (" +
                     saved.error.message() + ")");
  }
  return saved.error;
}

}  // namespace Orvik::Common
