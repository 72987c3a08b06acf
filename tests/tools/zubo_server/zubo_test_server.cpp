/*
 * Runs a server and an HTTP client in one process, so that a test can send requests and read back
 * what was stored and logged. Constructing the fixture points the settings at a temporary folder,
 * starts the server and aims the client at its port. The destructor stops the server before the
 * folder is deleted.
 */
#include "zubo_test_server.hpp"

#include <gtest/gtest.h>

#include <cstdlib>

namespace kiblo::zubo::testing {

namespace fs = std::filesystem;

TempDir::TempDir() {
  std::string pattern = (fs::temp_directory_path() / "zubo-test-XXXXXX").string();
  // mkdtemp creates the folder and writes its name over the XXXXXX in place, so the path is taken
  // from the buffer only afterwards.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  // The error_code overload keeps a failed removal from throwing out of a destructor, which would
  // end the program.
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}

nlohmann::ordered_json DeviceJson(const std::string& deviceId) {
  nlohmann::ordered_json record;
  record["device_id"] = deviceId;
  record["email"] = "player@example.com";
  record["country_code"] = "US";
  record["region_code"] = "CA";
  record["year_of_birth"] = "2020";
  record["gender"] = "m";
  record["device_type"] = "Desktop";
  record["brand"] = "Unknow";
  record["manufacturer"] = "Unknow";
  record["os_system"] = "Linux";
  record["os_version"] = "Unknow";
  record["screen_resolution"] = "1280x720";
  record["game_store_id"] = "0";
  record["fb_token"] = "push-token";
  record["fb_topic"] = "Game";
  return record;
}

ServerSettings ZuboTestServer::Settings() {
  std::string error;
  auto settings = ParseServerSettings({"--http", "--port", "0", "--threads", "16"}, error);
  if (!settings) throw std::runtime_error(error);
  settings->accessKey = kKey;  // whatever the environment says
  return *settings;
}

namespace {

ServerSettings InFolder(ServerSettings settings, const fs::path& folder) {
  settings.dataDir = folder;
  return settings;
}

}  // namespace

// Members are built in declaration order: the folder and the log must exist before the server that
// uses them, and the server must start before the client can be given its port.
ZuboTestServer::ZuboTestServer(ServerSettings settings)
    : server_(std::make_unique<ZuboServer>(InFolder(std::move(settings), data_.path()), log_)),
      client_("127.0.0.1", server_->Start()) {
  client_.set_read_timeout(std::chrono::seconds(20));
}

ZuboTestServer::~ZuboTestServer() { server_->Stop(); }

httplib::Result ZuboTestServer::Post(const std::string& command, const std::string& body, const std::string& key) {
  std::string path = "/api/v1/" + command + "/";
  if (!key.empty()) path += "?access_token=" + key;
  return client_.Post(path, body, "application/json");
}

std::string ZuboTestServer::StopAndReadLog() {
  server_->Stop();
  return log_.str();
}

httplib::Result ZuboTestServer::Get(const std::string& path) { return client_.Get(path); }

void ZuboTestServer::Admin(const std::string& path, const std::string& form) {
  auto res = client_.Post(path, form, "application/x-www-form-urlencoded");
  // Without an answer there is no response to read, so this comes before the status. A failed
  // ASSERT leaves only this method, not the calling test.
  ASSERT_TRUE(res) << path;
  ASSERT_EQ(res->status, 200) << path << " " << form << ": " << res->body;
}

nlohmann::json ZuboTestServer::Requests() {
  auto res = client_.Get("/admin/requests");
  // No answer, or a status other than 200, gives an empty array.
  if (!res || res->status != 200) return nlohmann::json::array();
  return nlohmann::json::parse(res->body)["requests"];
}

}  // namespace kiblo::zubo::testing
