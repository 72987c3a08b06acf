/*
 * Compares the JSON formatter's output character by character, then checks typed reads and writes
 * and the saving of files. The formatter tests are plain string comparisons without an
 * application. The tests that expect log entries or files build a TestApp first and then hold an
 * AppLink scope on it, so the static JsonTool calls can be judged by that application's logs and
 * data folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "common/app_link.hpp"
#include "common/json_tool.hpp"
#include "engine/log/log.hpp"
#include "engine/testing/test_app.hpp"

namespace {

using Orvik::Common::JsonTool;

struct Format {
  const char* what;
  const char* in;
  const char* out;
};

TEST(JsonTool, FormatJsonCases) {
  // An opening bracket writes a line break and the deeper indent at once, before the next
  // character is known, so "{}" becomes a brace, a line holding four spaces, and a brace. Existing
  // white space is copied on top of what is added, so "a": 1 ends up with two spaces after its
  // colon.
  const Format cases[] = {
      {"empty object", "{}", "{\n    \n}"},
      {"empty array", "[]", "[\n    \n]"},
      {"object with an array", R"({"a":1,"b":[2,3]})",
       "{\n    \"a\": 1,\n    \"b\": [\n        2,\n        3\n    ]\n}"},
      {"brackets, commas and colons inside a string are copied", R"({"s":"{[a,b]:c}"})",
       "{\n    \"s\": \"{[a,b]:c}\"\n}"},
      {"an escaped quote does not end the string", R"({"s":"a\",{b"})", "{\n    \"s\": \"a\\\",{b\"\n}"},
      {"two backslashes end the string at the quote", R"({"s":"a\\","t":[1]})",
       "{\n    \"s\": \"a\\\\\",\n    \"t\": [\n        1\n    ]\n}"},
      {"three backslashes escape the quote", R"(["a\\\",b"])", "[\n    \"a\\\\\\\",b\"\n]"},
      {"old white space is kept", "{\n  \"a\": 1\n}", "{\n    \n  \"a\":  1\n\n}"},
      {"scalars and white space alone", " 12 true ", " 12 true "},
      {"nothing", "", ""},
      {"a closing bracket inside a string at depth 0", R"("]}")", R"("]}")"},
      {"an unclosed bracket leaves its depth", "[[1", "[\n    [\n        1"},
  };
  for (const Format& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(JsonTool::FormatJson(c.in), c.out);
  }
}

TEST(JsonTool, FormatJsonRefusesAClosingBracketAtDepthZero) {
  // "{}}" is back at depth 0 after its second character, so the third one throws. In the last
  // input the string has already ended, so its final bracket counts.
  for (const char* in : {"}", "]", "{}}", R"({"a":1}])", "[\"x\"]]"}) {
    SCOPED_TRACE(in);
    EXPECT_THROW(JsonTool::FormatJson(in), std::invalid_argument);
  }
}

struct IpUser {
  std::string countryCode = "none";
  std::string region = "none";
  int zip = 0;
};
// The macro must stand in the same namespace as IpUser, because the library finds the generated
// functions by argument-dependent lookup.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(IpUser, countryCode, region, zip)

TEST(JsonTool, SerializeAndDeserializeThroughTheSerializer) {
  const IpUser user{"VN", "HN", 7};
  EXPECT_EQ(JsonTool::SerializeObject(user),
            "{\n    \"countryCode\": \"VN\",\n    \"region\": \"HN\",\n    \"zip\": 7\n}");

  auto read = JsonTool::DeserializeObject<IpUser>(R"({"region":"SG","extra":[1,2]})");
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->countryCode, "none");  // missing fields keep their default
  EXPECT_EQ(read->region, "SG");

  engine::TestApp t;
  Orvik::Common::AppLink::Scope link{t.app()};
  // The first two texts fail to parse. The last two are valid JSON that does not fit IpUser. Both
  // kinds give an empty optional and one logged error; clearing the logs in each round keeps that
  // count at one.
  for (const char* bad : {"", "{\"region\":", "[1,2]", R"({"zip":"seven"})"}) {
    SCOPED_TRACE(bad);
    t.logs().Clear();
    EXPECT_FALSE(JsonTool::DeserializeObject<IpUser>(bad).has_value());
    EXPECT_EQ(t.logs().Count("JsonTool: cannot read the JSON text", engine::LogLevel::Error), 1u);
  }
}

TEST(JsonTool, SaveJsonWritesInsideTheApplicationDataFolderOnly) {
  engine::TestApp t;
  Orvik::Common::AppLink::Scope link{t.app()};
  const auto appData = t.dataDir() / "app";
  std::filesystem::create_directories(appData);
  t.host().SetDataPaths(t.dataDir(), appData);

  // The result is an error value, so false means the write succeeded.
  EXPECT_FALSE(JsonTool::CreateJsonFile("/settings", "{\"a\":1}"));
  EXPECT_FALSE(JsonTool::SaveJson("/settings", "{}"));  // replaces
  std::ifstream in(appData / "settings.json");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "{}");

  // This path would resolve to escape.json directly under dataDir, one level above the application
  // folder, which is where the next check looks.
  EXPECT_EQ(JsonTool::SaveJson("/../escape", "{}"), std::errc::invalid_argument);
  EXPECT_FALSE(std::filesystem::exists(t.dataDir() / "escape.json"));
  EXPECT_EQ(t.logs().Count("JsonTool: refused to write \"/../escape.json\"", engine::LogLevel::Error), 1u);
  EXPECT_EQ(JsonTool::SaveJson("/missing/folder", "{}"), std::errc::no_such_file_or_directory);
}

}  // namespace
