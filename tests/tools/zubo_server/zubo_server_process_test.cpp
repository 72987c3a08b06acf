/*
 * Tests the server from the outside: as a separate process, over HTTPS with its own certificate,
 * and on a second plain port. The first test starts the executable, learns the port from its first
 * output line, sends requests and ends it with a signal. The others run the server inside the test
 * on a temporary data folder, since they need its certificate path and its ports. Port 0 asks the
 * system for a free port, so the number has to be read back before a client can connect.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "self_signed_identity.hpp"
#include "zubo_test_server.hpp"

// The child is started with the test's own environment.
extern char** environ;

namespace kiblo::zubo::testing {
namespace {

// Gives the bytes of the certificate file, to compare two runs.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The executable as a developer or the game's tests start it: it says its port on standard
// output, serves, and stops cleanly on SIGTERM.
TEST(ZuboServerProcess, PrintsItsPortServesAndStopsOnSigterm) {
  TempDir data;
  int out[2];
  ASSERT_EQ(pipe(out), 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // In the child the pipe's write end becomes standard output, and the read end, which it has no
  // use for, is closed.
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  const std::string dir = data.path().string();
  std::vector<std::string> args = {KIBLO_ZUBO_SERVER_EXE, "--http", "--port", "0", "--data-dir", dir, "--quiet",
                                   "--access-key", "process-key"};
  // The pointers lead into the strings of args, so args must not change or go away before the
  // spawn. The list has to end with a null pointer.
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, KIBLO_ZUBO_SERVER_EXE, &actions, nullptr, argv.data(), environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  // While the parent holds a write end, the pipe never reports its end, and fgets would wait
  // forever if the child died without a word.
  close(out[1]);
  FILE* stream = fdopen(out[0], "r");
  char line[128] = {};
  const bool said = std::fgets(line, sizeof line, stream) != nullptr;
  // Stays 0 when no line comes or it reads differently. The requests are then skipped, but the
  // child is still stopped and collected below.
  int port = 0;
  if (said) std::sscanf(line, "listening on %d", &port);
  EXPECT_GT(port, 0) << line;
  if (port > 0) {
    httplib::Client client("127.0.0.1", port);
    auto geo = client.Get("/json/");
    ASSERT_TRUE(geo);
    EXPECT_EQ(geo->status, 200);
    auto token = client.Post("/api/v1/token/?access_token=process-key", DeviceJson().dump(), "application/json");
    ASSERT_TRUE(token);
    EXPECT_EQ(token->status, 200);
    // The key given on the command line replaces the usual one, so kKey is refused here.
    auto wrong = client.Post(std::string("/api/v1/token/?access_token=") + ZuboTestServer::kKey,
                             DeviceJson().dump(), "application/json");
    ASSERT_TRUE(wrong);
    EXPECT_EQ(wrong->status, 401);
  }
  kill(pid, SIGTERM);
  int status = 0;
  // Waits for the end before the pipe is closed, so the child never writes to a pipe without a
  // reader.
  waitpid(pid, &status, 0);
  std::fclose(stream);
  // True when the process ended by itself, which means it handled SIGTERM; a process killed by the
  // signal would fail here.
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_TRUE(std::filesystem::exists(data.path() / "zubo.sqlite3"));
}

TEST(ZuboServerProcess, TheDevelopmentCertificateIsMadeOnceAndTrustedByItsFile) {
  TempDir data;
  auto settings = ZuboTestServer::Settings();
  settings.tls = true;
  settings.dataDir = data.path();
  std::string firstCert;
  // Both runs share one data folder: the first makes the certificate and the second has to find
  // and use it again.
  for (int run = 0; run < 2; ++run) {
    std::ostringstream log;
    ZuboServer server(settings, log);
    const int port = server.Start();
    EXPECT_EQ(server.certFile(), data.path() / "cert.pem");
    // Masks out the group's read bit, which must not be set on the private key.
    EXPECT_EQ(std::filesystem::status(data.path() / "key.pem").permissions() & std::filesystem::perms::group_read,
              std::filesystem::perms::none);
    // The certificate has to hold for the host name and for the numeric address.
    for (const char* host : {"localhost", "127.0.0.1"}) {
      httplib::SSLClient client(host, port);
      // A self-signed certificate is its own authority, so the client is given the certificate
      // file itself to check against.
      client.set_ca_cert_path(server.certFile().c_str());
      client.enable_server_certificate_verification(true);
      auto res = client.Get("/json/");
      ASSERT_TRUE(res) << host << " " << httplib::to_string(res.error());
      EXPECT_EQ(res->status, 200);
    }
    // Without the file the certificate is not trusted.
    httplib::SSLClient untrusting("localhost", port);
    untrusting.set_ca_cert_path("/nonexistent.pem");
    untrusting.enable_server_certificate_verification(true);
    EXPECT_FALSE(untrusting.Get("/json/"));
    if (run == 0) firstCert = ReadFile(server.certFile());
    else EXPECT_EQ(ReadFile(server.certFile()), firstCert);
  }
}

// With TLS on and plainPort set to 0, the server listens on two ports chosen by the system.
TEST(ZuboServerProcess, APlainPortBesideHttpsServesTheSameAddresses) {
  TempDir data;
  auto settings = ZuboTestServer::Settings();
  settings.tls = true;
  settings.plainPort = 0;
  settings.dataDir = data.path();
  std::ostringstream log;
  ZuboServer server(settings, log);
  const int port = server.Start();
  ASSERT_GT(server.plainPort(), 0);
  EXPECT_NE(server.plainPort(), port);
  httplib::Client plain("127.0.0.1", server.plainPort());
  auto geo = plain.Get("/json/");
  ASSERT_TRUE(geo);
  EXPECT_EQ(nlohmann::json::parse(geo->body)["status"], "success");
  auto ads = plain.Post(std::string("/api/v1/ad-get/?access_token=") + ZuboTestServer::kKey, DeviceJson().dump(),
                        "application/json");
  ASSERT_TRUE(ads);
  const std::string icon = nlohmann::json::parse(ads->body)["data"][0]["icon"];
  // The links in an answer lead to the HTTPS port even when the question came through the plain
  // one.
  EXPECT_TRUE(icon.starts_with("https://localhost:" + std::to_string(port) + "/creatives/")) << icon;
}

}  // namespace
}  // namespace kiblo::zubo::testing
