/*
 * Switches faults on in a running test server and checks what a client then receives: error
 * statuses, bodies that are not JSON, cut connections, damaged pictures and videos, and slow
 * answers. A fault is bound to a target, which is a command, the geolocation address, one creative
 * or all creatives, and is set through the admin address or the command line. The tests compare
 * spoiled answers with the creatives' bytes on disk and also ask for something unspoiled, so that
 * a fault that spreads too far is noticed. Each server starts without faults left over from
 * another.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>

#include "zubo_test_server.hpp"

namespace kiblo::zubo::testing {
namespace {

using nlohmann::json;

// The file as it lies on disk, to compare with what the server sends. A missing file gives an
// empty string.
std::string CreativeBytes(const std::string& name) {
  std::ifstream in(std::string(KIBLO_ZUBO_CREATIVES_DIR) + "/" + name, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// What one request to a spoiled target gives: a command is posted, anything else fetched.
httplib::Result Hit(ZuboTestServer& server, const std::string& target) {
  // The target's form picks the request: "json" is the geolocation address, a name with a dot is a
  // creative, and the rest is posted as a command. The group target "creatives" has no dot, so
  // tests that use it fetch a file themselves.
  if (target == "json") return server.Get("/json/");
  if (target.find('.') != std::string::npos) return server.Get("/creatives/" + target);
  return server.Post(target, DeviceJson().dump());
}

// The HTTP status and the code inside the body are separate: "code-404" leaves the status at 200
// and puts 404 into the JSON alone.
struct AnswerCase {
  std::string target;
  std::string fault;
  int status;
  // The body parses as JSON and its "code" is this (0: the body is not JSON at all).
  int code;
};

TEST(ZuboServerFaults, EachAnswerFaultSpoilsItsTargetOnly) {
  const std::vector<AnswerCase> cases = {
      {"token", "http-500", 500, 500},        {"ad-get", "http-500", 500, 500},
      {"ad-impression", "not-json", 200, 0},  {"ad-get", "not-json", 200, 0},
      {"ad-count", "code-404", 200, 404},     {"ad-get", "code-404", 200, 404},
      {"json", "http-500", 500, 500},         {"json", "not-json", 200, 0},
      {"bubble_pop_icon.png", "http-500", 500, 500},
  };
  for (const auto& c : cases) {
    // A new server for each case, so no fault from the previous case is still active.
    ZuboTestServer server;
    server.Admin("/admin/fault", "target=" + c.target + "&fault=" + c.fault);
    for (int round = 0; round < 2; ++round) {  // it stays until switched off
      auto res = Hit(server, c.target);
      ASSERT_TRUE(res) << c.target << " " << c.fault;
      EXPECT_EQ(res->status, c.status) << c.target << " " << c.fault;
      EXPECT_EQ(res->get_header_value("X-Zubo-Fault"), c.fault);
      // The last argument turns exceptions off: text that is not JSON gives a discarded value,
      // which the code 0 cases look for.
      const auto body = json::parse(res->body, nullptr, false);
      if (c.code == 0) {
        EXPECT_TRUE(body.is_discarded()) << res->body;
      } else {
        EXPECT_EQ(body["code"], c.code) << res->body;
      }
    }
    // Other targets answer as always.
    const std::string other = c.target == "token" ? "ad-click" : "token";
    // The comparison target must differ from the spoiled one, hence "ad-click" when "token" itself
    // is spoiled.
    EXPECT_EQ(json::parse(Hit(server, other)->body)["code"], 200);
    server.Admin("/admin/fault", "target=" + c.target + "&fault=none");
    auto healthy = Hit(server, c.target);
    ASSERT_TRUE(healthy);
    EXPECT_EQ(healthy->status, 200) << c.target;
    EXPECT_FALSE(healthy->has_header("X-Zubo-Fault"));
  }
}

// The fault touches the answer and not the bookkeeping: the client sees 500, yet the request is in
// the store.
TEST(ZuboServerFaults, ACommandIsStoredEvenWhenItsAnswerIsSpoiled) {
  ZuboTestServer server;
  server.Admin("/admin/fault", "target=ad-impression&fault=http-500");
  EXPECT_EQ(server.Post("ad-impression", DeviceJson().dump())->status, 500);
  ASSERT_EQ(server.Requests().size(), 1u);
  EXPECT_EQ(server.Requests()[0]["command"], "ad-impression");
}

TEST(ZuboServerFaults, AResetClosesTheConnectionInTheMiddleOfTheBody) {
  for (const std::string target : {"ad-get", "json", "sunny_farm_video.mp4", "star_catcher_banner.png"}) {
    ZuboTestServer server;
    server.Admin("/admin/fault", "target=" + target + "&fault=reset");
    // The connection ends before the promised body is complete, so httplib returns no response at
    // all rather than a short one.
    auto res = Hit(server, target);
    EXPECT_FALSE(res) << target;
    // Clearing removes the faults altogether, without naming the target, and the same request then
    // succeeds.
    server.Admin("/admin/clear", "");
    auto again = Hit(server, target);
    ASSERT_TRUE(again) << target;
    EXPECT_EQ(again->status, 200) << target;
  }
}

TEST(ZuboServerFaults, ATruncatedPngIsAWholeAnswerWithHalfThePicture) {
  ZuboTestServer server;
  const std::string full = CreativeBytes("heart_garden_banner.png");
  server.Admin("/admin/fault", "target=heart_garden_banner.png&fault=truncated-png");
  auto res = server.Get("/creatives/heart_garden_banner.png");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  // Unlike a reset, the shortened body arrives as a complete answer. The division rounds down: a
  // picture of 1001 bytes would come as its first 500.
  EXPECT_EQ(res->body, full.substr(0, full.size() / 2));
  // Other pictures are whole.
  EXPECT_EQ(server.Get("/creatives/heart_garden_icon.png")->body, CreativeBytes("heart_garden_icon.png"));
}

TEST(ZuboServerFaults, ACorruptMp4KeepsItsLengthButNotItsHeaders) {
  ZuboTestServer server;
  const std::string full = CreativeBytes("color_blocks_video.mp4");
  server.Admin("/admin/fault", "target=creatives&fault=corrupt-mp4");
  auto res = server.Get("/creatives/color_blocks_video.mp4");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  ASSERT_EQ(res->body.size(), full.size());
  // An MP4 file starts with a box whose type, "ftyp", stands in bytes 4 to 7 after its length;
  // without it players do not recognise the file.
  EXPECT_NE(res->body.substr(4, 4), "ftyp");
  // The damage stays within the first 4096 bytes. The file must be at least that long, or substr
  // throws.
  EXPECT_EQ(res->body.substr(4096), full.substr(4096));
  // "creatives" spoils only what the fault fits: pictures stay whole.
  EXPECT_EQ(server.Get("/creatives/color_blocks_icon.png")->body, CreativeBytes("color_blocks_icon.png"));
}

// The request is built by hand because it needs a receiver that can stop the transfer; otherwise
// the test would wait for the whole answer at one byte a second.
TEST(ZuboServerFaults, ADripSendsOneByteASecond) {
  ZuboTestServer server;
  server.Admin("/admin/fault", "target=token&fault=drip&times=1");
  std::string received;
  const auto start = std::chrono::steady_clock::now();
  httplib::Client client("127.0.0.1", server.port());
  httplib::Request req;
  req.method = "POST";
  req.path = std::string("/api/v1/token/?access_token=") + ZuboTestServer::kKey;
  req.body = DeviceJson().dump();
  req.set_header("Content-Type", "application/json");
  // The time is looked at when data arrives, after the data is stored. With bytes at about 0, 1, 2
  // and 3 seconds, the one at 3 is the first past 2.5 and ends the transfer, so four bytes are
  // typical; the bounds of 3 and 5 leave room for timing.
  req.content_receiver = [&](const char* data, std::size_t length, std::uint64_t, std::uint64_t) {
    received.append(data, length);
    return std::chrono::steady_clock::now() - start < std::chrono::milliseconds(2500);
  };
  auto res = client.send(req);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_FALSE(res);  // cut off by the receiver
  EXPECT_GE(received.size(), 3u);
  EXPECT_LE(received.size(), 5u);
  EXPECT_GE(seconds, 2.5);
  // Compares as many characters as came in: after four bytes the expected text is {"co.
  EXPECT_EQ(received, std::string("{\"code\":200").substr(0, received.size()));
  // It was for one answer only.
  auto next = server.Post("token", DeviceJson().dump());
  ASSERT_TRUE(next);
  EXPECT_EQ(next->status, 200);
}

TEST(ZuboServerFaults, AFaultWithACountSpoilsThatManyAnswers) {
  ZuboTestServer server;
  server.Admin("/admin/fault", "target=sunny_farm_icon.png&fault=http-500&times=2");
  // With times=2 the first two answers use up the fault and the third is normal again.
  EXPECT_EQ(server.Get("/creatives/sunny_farm_icon.png")->status, 500);
  EXPECT_EQ(server.Get("/creatives/sunny_farm_icon.png")->status, 500);
  EXPECT_EQ(server.Get("/creatives/sunny_farm_icon.png")->status, 200);
}

TEST(ZuboServerFaults, FaultsCanBeSwitchedOnFromTheCommandLine) {
  std::string error;
  auto settings = ParseServerSettings({"--http", "--port", "0", "--fault", "ad-get=code-404", "--fault",
                                       "bubble_pop_icon.png=truncated-png"},
                                      error);
  ASSERT_TRUE(settings) << error;
  // The helper's requests carry kKey, so the server has to expect the same key.
  settings->accessKey = ZuboTestServer::kKey;
  ZuboTestServer server(*settings);
  EXPECT_EQ(json::parse(server.Post("ad-get", DeviceJson().dump())->body)["code"], 404);
  EXPECT_EQ(server.Get("/creatives/bubble_pop_icon.png")->get_header_value("X-Zubo-Fault"), "truncated-png");
  auto state = json::parse(server.Get("/admin/state")->body);
  EXPECT_EQ(state["faults"]["ad-get"]["fault"], "code-404");

  TempDir data;
  // The parser accepts this pair because its form is right. That a picture fault does not fit a
  // command is noticed by the server's constructor, which throws.
  auto bad = ParseServerSettings({"--http", "--data-dir", data.path().string(), "--fault", "token=truncated-png"}, error);
  ASSERT_TRUE(bad);
  std::ostringstream log;
  EXPECT_THROW(ZuboServer(*bad, log), std::runtime_error);
}

}  // namespace
}  // namespace kiblo::zubo::testing
