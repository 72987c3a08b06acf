/*
 * Checks the server's normal behaviour over real HTTP: which requests are accepted, refused and
 * stored, what the answers hold, and what the stats page and the log show. Most tests start their
 * own ZuboTestServer, post device records to it and then look at the answer and at the stored
 * requests. Refusals are checked on both sides: the client gets a status, and the store stays
 * empty. The admin addresses change the answers of a running server, so their effect shows in the
 * next request.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "stats_page.hpp"
#include "zubo_test_server.hpp"

namespace kiblo::zubo::testing {
namespace {

using nlohmann::json;

// Posted in this order and compared by index with the stored requests.
constexpr const char* kCommands[] = {"token", "ad-get", "ad-impression", "ad-count", "ad-click"};

// Gives a discarded value instead of throwing when the body is not JSON. The result must hold a
// response, since it is dereferenced unchecked.
json Parse(const httplib::Result& res) { return json::parse(res->body, nullptr, false); }

TEST(ZuboServer, EachCommandIsAcceptedAndStoredInOrder) {
  ZuboTestServer server;
  for (const char* command : kCommands) {
    auto res = server.Post(command, DeviceJson("dev-7").dump());
    ASSERT_TRUE(res) << command;
    EXPECT_EQ(res->status, 200) << command;
    EXPECT_EQ(Parse(res)["code"], 200) << command;
  }
  // The stored rows come back oldest first, so row i belongs to the i-th command.
  const json stored = server.Requests();
  ASSERT_EQ(stored.size(), std::size(kCommands));
  for (std::size_t i = 0; i < stored.size(); ++i) {
    EXPECT_EQ(stored[i]["command"], kCommands[i]);
    EXPECT_EQ(stored[i]["device_id"], "dev-7");
    EXPECT_FALSE(stored[i]["time"].get<std::string>().empty());
  }
}

TEST(ZuboServer, AWrongOrMissingKeyIsRefusedWith401) {
  ZuboTestServer server;
  // Besides an empty and an unrelated key, the list has the right key with one letter added and a
  // key that breaks off early, so comparing just the beginning is not enough.
  for (const auto& key : std::vector<std::string>{"", "wrong", std::string(ZuboTestServer::kKey) + "x", "kiblo-eggs-dev-ke"}) {
    auto res = server.Post("token", DeviceJson().dump(), key);
    ASSERT_TRUE(res) << key;
    EXPECT_EQ(res->status, 401) << key;
    EXPECT_EQ(Parse(res)["code"], 401) << key;
  }
  EXPECT_TRUE(server.Requests().empty());
}

TEST(ZuboServer, AnUnknownCommandIs404) {
  ZuboTestServer server;
  // Near misses: a letter too many, another case, the name of a different address, and an encoded
  // slash. Names have to match exactly.
  for (const char* command : {"ad-gets", "Token", "admin", "ad-get%2F.."}) {
    auto res = server.Post(command, DeviceJson().dump());
    ASSERT_TRUE(res) << command;
    EXPECT_EQ(res->status, 404) << command;
  }
  EXPECT_TRUE(server.Requests().empty());
}

TEST(ZuboServer, ABodyThatIsNotADeviceRecordIs400AndTheServerGoesOn) {
  ZuboTestServer server;
  // Three records that are valid JSON but break one rule each: a missing field, a number where
  // text belongs, and a text of 5000 characters that is too long.
  auto missing = DeviceJson();
  missing.erase("fb_topic");
  auto number = DeviceJson();
  number["game_store_id"] = 0;
  auto huge = DeviceJson();
  huge["fb_token"] = std::string(5000, 't');
  // Also covers JSON that is no object, an empty device id and bytes that are not UTF-8. Each must
  // give 400 and leave nothing in the store.
  const std::vector<std::string> bodies = {
      "", "{", "{\"device_id\":", "not json", "[]", "\"device\"", "null", "{}", missing.dump(), number.dump(),
      DeviceJson("").dump(), huge.dump(), std::string("{\"device_id\":\"\xff\xfe\"}")};
  for (const auto& body : bodies) {
    auto res = server.Post("ad-impression", body);
    ASSERT_TRUE(res) << body;
    EXPECT_EQ(res->status, 400) << body;
    EXPECT_EQ(Parse(res)["code"], 400) << body;
  }
  EXPECT_TRUE(server.Requests().empty());
  // A proper record afterwards shows that the refusals did no harm to the server.
  auto res = server.Post("ad-impression", DeviceJson().dump());
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
}

TEST(ZuboServer, AHugeBodyIsRefusedWith413) {
  ZuboTestServer server;
  // 2 MiB of opening braces is no JSON either. The answer is 413 and not 400, so the size is
  // judged before the content.
  auto res = server.Post("token", std::string(2 * 1024 * 1024, '{'));
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 413);
  EXPECT_EQ(server.Post("token", DeviceJson().dump())->status, 200);
}

TEST(ZuboServer, AdGetAnswersTheCatalogueWithCreativesServedByTheServer) {
  ZuboTestServer server;
  auto res = server.Post("ad-get", DeviceJson().dump());
  ASSERT_TRUE(res);
  ASSERT_EQ(res->status, 200);
  // ordered_json keeps the keys in the order they were sent, which the comparison below needs;
  // plain json would sort them by name.
  const auto answer = nlohmann::ordered_json::parse(res->body);
  std::vector<std::string> keys;
  for (const auto& [key, value] : answer.items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"code", "ad_count", "data"}));
  EXPECT_EQ(answer["code"], 200);
  EXPECT_TRUE(answer["ad_count"].is_number_integer());
  ASSERT_EQ(answer["data"].size(), 5u);
  const std::string base = "http://127.0.0.1:" + std::to_string(server.port()) + "/creatives/";
  for (const auto& ad : answer["data"]) {
    std::vector<std::string> fields;
    for (const auto& [key, value] : ad.items()) fields.push_back(key);
    EXPECT_EQ(fields, (std::vector<std::string>{"id", "ad_game_store_id", "icon", "title", "short", "video_url",
                                                "website", "banner", "install_url"}));
    EXPECT_TRUE(ad["id"].is_number_integer());
    EXPECT_TRUE(ad["ad_game_store_id"].is_number_integer());
    EXPECT_TRUE(ad["install_url"].get<std::string>().starts_with("https://"));
    for (const auto* field : {"icon", "banner", "video_url"}) {
      const std::string url = ad[field];
      ASSERT_TRUE(url.starts_with(base)) << url;
      auto file = server.Get(url.substr(url.find("/creatives/")));
      ASSERT_TRUE(file) << url;
      EXPECT_EQ(file->status, 200) << url;
      if (std::string(field) == "video_url") {
        EXPECT_EQ(file->get_header_value("Content-Type"), "video/mp4");
        // Bytes 4 to 7 of an MP4 file name its first box, so this looks at the content and not
        // just at the header.
        EXPECT_EQ(file->body.substr(4, 4), "ftyp");
      } else {
        EXPECT_EQ(file->get_header_value("Content-Type"), "image/png");
        EXPECT_EQ(file->body.substr(0, 8), "\x89PNG\r\n\x1a\n");
      }
    }
  }
  EXPECT_EQ(server.Get("/creatives/missing.png")->status, 404);
  // An encoded "../" must not lead out of the creatives folder.
  EXPECT_EQ(server.Get("/creatives/..%2Fcatalogue.json")->status, 404);
}

TEST(ZuboServer, AdGetLeavesOutTheAskingGameAndFollowsTheAdminLimits) {
  ZuboTestServer server;
  auto own = DeviceJson();
  // One of the five advertised games has this store id. A game is not shown its own ad, so four
  // remain.
  own["game_store_id"] = "101";
  const auto listed = [&](const nlohmann::ordered_json& record) {
    return json::parse(server.Post("ad-get", record.dump())->body)["data"].size();
  };
  EXPECT_EQ(listed(own), 4u);
  // The two numbers are independent: the list is cut to 2 entries while ad_count reports 3.
  server.Admin("/admin/ads", "limit=2&ad_count=3");
  auto res = server.Post("ad-get", DeviceJson().dump());
  EXPECT_EQ(Parse(res)["data"].size(), 2u);
  EXPECT_EQ(Parse(res)["ad_count"], 3);
  // A limit of 0 means no ads at all, not an unlimited list.
  server.Admin("/admin/ads", "limit=0");
  EXPECT_TRUE(Parse(server.Post("ad-get", DeviceJson().dump()))["data"].empty());
}

TEST(ZuboServer, JsonAnswersASettableGeolocationRecord) {
  // The place comes from the settings at the start and can be changed later through the admin
  // address, without a restart.
  auto settings = ZuboTestServer::Settings();
  settings.countryCode = "FR";
  settings.region = "IDF";
  ZuboTestServer server(settings);
  auto geo = Parse(server.Get("/json/"));
  for (const auto* key : {"status", "country", "countryCode", "region", "regionName", "city", "zip", "lat", "lon",
                          "timezone", "isp", "org", "as", "query"}) {
    EXPECT_TRUE(geo.contains(key)) << key;
  }
  EXPECT_EQ(geo["status"], "success");
  EXPECT_EQ(geo["countryCode"], "FR");
  EXPECT_EQ(geo["region"], "IDF");
  EXPECT_TRUE(geo["lat"].is_number());
  server.Admin("/admin/geo", "country=VN&region=HN");
  geo = Parse(server.Get("/json/"));
  EXPECT_EQ(geo["countryCode"], "VN");
  EXPECT_EQ(geo["region"], "HN");
}

TEST(ZuboServer, TheStatsPageEscapesWhatClientsSent) {
  ZuboTestServer server;
  auto record = DeviceJson("<script>alert('x')</script>&");
  // The quote and bracket would close an HTML attribute and open a new tag if the page printed
  // them as they are.
  record["os_system"] = "\"><img src=x>";
  ASSERT_EQ(server.Post("ad-click", record.dump())->status, 200);
  ASSERT_EQ(server.Post("ad-impression", DeviceJson("plain").dump())->status, 200);
  auto page = server.Get("/");
  ASSERT_TRUE(page);
  EXPECT_EQ(page->status, 200);
  EXPECT_EQ(page->body.find("<script>"), std::string::npos);
  EXPECT_EQ(page->body.find("<img"), std::string::npos);
  // The text must still be readable on the page, with each special character replaced by its
  // entity, rather than dropped.
  EXPECT_NE(page->body.find("&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt;&amp;"), std::string::npos);
  EXPECT_NE(page->body.find("Bubble Pop Party"), std::string::npos);
}

// The key travels in the address as access_token, so the log must give the path without its query.
// That holds for refused keys too, as a mistyped key may be close to the real one.
TEST(ZuboServer, TheLogHasOneLineARequestAndNeverTheKey) {
  ZuboTestServer server;
  server.Post("token", DeviceJson().dump());
  server.Post("token", DeviceJson().dump(), "some-wrong-key");
  server.Get("/json/");
  const std::string log = server.StopAndReadLog();
  EXPECT_NE(log.find("POST /api/v1/token/ 200"), std::string::npos) << log;
  EXPECT_NE(log.find("POST /api/v1/token/ 401"), std::string::npos) << log;
  EXPECT_NE(log.find("GET /json/ 200"), std::string::npos) << log;
  EXPECT_EQ(log.find(ZuboTestServer::kKey), std::string::npos) << log;
  EXPECT_EQ(log.find("some-wrong-key"), std::string::npos) << log;
}

TEST(ZuboServer, ManyClientsAtOnceAreAllServedAndStored) {
  ZuboTestServer server;
  constexpr int kClients = 50;
  constexpr int kEach = 10;
  std::atomic<int> ok{0};
  std::vector<std::thread> clients;
  for (int c = 0; c < kClients; ++c) {
    // The loop variable is captured by value because it changes while the threads run; the rest is
    // shared by reference and outlives them thanks to the joins below.
    clients.emplace_back([&, c] {
      // Each thread has a client and thus a connection of its own, so the requests really overlap.
      httplib::Client client("127.0.0.1", server.port());
      for (int i = 0; i < kEach; ++i) {
        auto res = client.Post(std::string("/api/v1/ad-count/?access_token=") + ZuboTestServer::kKey,
                               DeviceJson("dev-" + std::to_string(c)).dump(), "application/json");
        if (res && res->status == 200) ++ok;
      }
    });
  }
  for (auto& t : clients) t.join();
  // 50 clients with 10 requests each make 500; the store must hold the same number, so no write
  // was lost or doubled.
  EXPECT_EQ(ok, kClients * kEach);
  EXPECT_EQ(server.Requests().size(), static_cast<std::size_t>(kClients * kEach));
}

TEST(ZuboServer, TheStoreAndItsCatalogueOutliveARestart) {
  TempDir data;
  auto settings = ZuboTestServer::Settings();
  settings.dataDir = data.path();
  {
    // The inner block ends the first server before the second opens the same data folder. The log
    // is declared before the server, so it is destroyed after it.
    std::ostringstream log;
    ZuboServer first(settings, log);
    first.Start();
    httplib::Client client("127.0.0.1", first.port());
    ASSERT_EQ(client.Post(std::string("/api/v1/token/?access_token=") + ZuboTestServer::kKey,
                          DeviceJson("kept").dump(), "application/json")
                  ->status,
              200);
  }
  std::ostringstream log;
  ZuboServer second(settings, log);
  second.Start();
  const auto rows = second.store().Requests();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].deviceId, "kept");
  // Asked this way the store returns the full catalogue. Five entries and not ten show that the
  // second start did not add them again.
  EXPECT_EQ(second.store().Ads(-1, 0).size(), 5u);
}

TEST(ZuboServer, AdminAnswersBadRequestsWith400) {
  ZuboTestServer server;
  // Each form breaks one rule: an unknown fault, no target, an unknown target, four faults that do
  // not fit their target, and a count that is no number.
  for (const char* form : {"target=ad-get&fault=explode", "fault=http-500", "target=nothing&fault=http-500",
                           "target=token&fault=truncated-png", "target=bubble_pop_icon.png&fault=corrupt-mp4",
                           "target=bubble_pop_video.mp4&fault=not-json", "target=json&fault=code-404",
                           "target=token&fault=reset&times=many"}) {
    auto res = server.client().Post("/admin/fault", form, "application/x-www-form-urlencoded");
    ASSERT_TRUE(res) << form;
    EXPECT_EQ(res->status, 400) << form;
  }
  EXPECT_EQ(server.client().Post("/admin/ads", "limit=x", "application/x-www-form-urlencoded")->status, 400);
  // An unknown admin address is 404, in contrast to a known one with bad values.
  EXPECT_EQ(server.client().Post("/admin/nothing", "", "application/x-www-form-urlencoded")->status, 404);
}

}  // namespace
}  // namespace kiblo::zubo::testing
