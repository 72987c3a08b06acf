/*
 * Checks how command-line options and the environment turn into server settings.
 * ParseServerSettings gives an empty result when it refuses and explains itself through the error
 * argument. The access key variable belongs to the whole process, so the tests that depend on it
 * set or clear it themselves.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "server_settings.hpp"
#include "zubo_test_server.hpp"

namespace kiblo::zubo::testing {
namespace {

TEST(ServerSettings, DefaultsAreTheDevelopmentEndpoint) {
  // A key left in the developer's shell would otherwise replace the default that is expected
  // below.
  unsetenv("KIBLO_ZUBO_ACCESS_KEY");
  std::string error;
  const auto s = ParseServerSettings({}, error);
  ASSERT_TRUE(s) << error;
  EXPECT_EQ(s->host, "127.0.0.1");
  EXPECT_EQ(s->port, 8443);
  EXPECT_TRUE(s->tls);
  EXPECT_EQ(s->accessKey, "kiblo-eggs-dev-key");
  EXPECT_EQ(s->dataDir, DefaultDataDir());
  EXPECT_TRUE(s->dataDir.string().ends_with("kiblo-zubo-server"));
}

TEST(ServerSettings, TheKeyComesFromTheOptionsOrTheEnvironment) {
  TempDir dir;
  const auto file = dir.path() / "key";
  std::ofstream(file) << "from-file\n";
  std::string error;
  // Stays set during all three calls, which shows that either key option wins over the
  // environment. The newline at the end of the key file does not become part of the key.
  setenv("KIBLO_ZUBO_ACCESS_KEY", "from-env", 1);
  EXPECT_EQ(ParseServerSettings({}, error)->accessKey, "from-env");
  EXPECT_EQ(ParseServerSettings({"--access-key", "given"}, error)->accessKey, "given");
  EXPECT_EQ(ParseServerSettings({"--access-key-file", file.string()}, error)->accessKey, "from-file");
  unsetenv("KIBLO_ZUBO_ACCESS_KEY");
}

TEST(ServerSettings, BadCommandLinesAreRefusedWithAReason) {
  const std::vector<std::vector<std::string>> bad = {
      {"--port", "70000"}, {"--port", "x"},          {"--port"},           {"--cert", "c.pem"},
      {"--fault", "token"}, {"--fault", "=reset"},   {"--access-key", ""}, {"--threads", "0"},
      {"--bogus", "1"},     {"--access-key-file", "/nonexistent/key"},     {"--max-body", "10"}};
  for (const auto& args : bad) {
    std::string error;
    EXPECT_FALSE(ParseServerSettings(args, error)) << args[0];
    EXPECT_FALSE(error.empty()) << args[0];
  }
  // Help gives no settings but is no mistake. The text starts as "x" so that the parser has to
  // clear it, and an empty error is how a caller tells help from a bad command line.
  std::string error = "x";
  EXPECT_FALSE(ParseServerSettings({"--help"}, error));
  EXPECT_TRUE(error.empty());
}

}  // namespace
}  // namespace kiblo::zubo::testing
