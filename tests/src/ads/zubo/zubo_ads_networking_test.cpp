/*
 * Checks how the ad commands are posted: the device record they carry, the order they leave in,
 * how an answer is judged and what reaches the log. Init builds the record, which takes one
 * geolocation lookup, and then sends "token"; posts made in the meantime wait for the record,
 * later ones leave inside the call. The calls are static, so each test makes its own app and fake
 * client and goes through Init, except where the lack of it is the point. The last tests cover the
 * HTTP client's origins and how a certificate bound to one origin follows a request.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "ads/const_value.hpp"
#include "ads/zubo/zubo_ads_networking.hpp"
#include "analytics/firebase_message_manager.hpp"
#include "common/app_link.hpp"
#include "platform/messaging/messaging.hpp"
#include "engine/log/log_sinks.hpp"
#include "zubo_fixture.hpp"

namespace {

using engine::FakeHttpAnswer;
using engine::LogLevel;
using Orvik::Ads::ZuboAdsConfig;
using Orvik::Ads::ZuboAdsNetworking;
using Strings = std::vector<std::string>;

// Empty on purpose: Init wants a component as its host, and nothing more is needed from it here.
struct Host : engine::Component {};

// The run is declared before the host because members are initialised in that order and the host
// is created in the run's world.
struct Networking : ::testing::Test {
  ZuboRun run;
  Host& host = run.t.world().CreateObject("Host").AddComponent<Host>();
  std::vector<std::pair<bool, std::string>> answers;
  // Notes each answer in the order of arrival. The callback points back to the fixture, so it must
  // not be called after the test has ended.
  ZuboAdsNetworking::Callback Note() {
    return [this](bool ok, const std::string& text) { answers.emplace_back(ok, text); };
  }
  // Init, with its "token" answered, and the device record built.
  void Ready() {
    // The answer has to be in place before Init. The first step then brings the lookup's answer
    // and sends "token", and the second brings the answer to "token".
    run.http.Answer(ZuboRun::Api("token"), FakeHttpAnswer::Ok(R"({"code":200})"));
    ZuboAdsNetworking::Init(host, true, Note());
    run.t.Step();
    run.t.Step();
    ASSERT_TRUE(ZuboAdsNetworking::IsDataPostable());
    // Drops the answer to "token", so a test finds only the answers to its own posts.
    answers.clear();
  }
  // After Ready, index 0 is the lookup, 1 is "token" and 2 is the test's first own post. An index
  // past the end throws and fails the test.
  std::string Body(size_t i) const { return run.http.sent().at(i).text(); }
};

// Compared as text, so the order of the keys, the spacing and the spelling "Unknow" all count. The
// country and region come from the lookup's answer, and fb_token is empty because no push token
// has been set.
constexpr const char* kRecordNO =
    R"({"device_id":"test-device-id","email":"player@example.com","country_code":"NO","region_code":"03",)"
    R"("year_of_birth":"2020","gender":"m","device_type":"Desktop","brand":"Unknow","manufacturer":"Unknow",)"
    R"("os_system":"Linux test","os_version":"Unknow","screen_resolution":"1920x1080","game_store_id":"0",)"
    R"("fb_token":"","fb_topic":"Game"})";

TEST_F(Networking, TheFirstPostMakesTheOneGeolocationLookupAndLaterOnesNone) {
  run.http.Answer(ZuboRun::Api("token"), FakeHttpAnswer::Ok(R"({"code":200})"));
  ZuboAdsNetworking::Init(host, true, Note());
  // Only the lookup is out at this point, because "token" cannot be sent without the record it
  // carries.
  EXPECT_EQ(run.Urls(), (Strings{ZuboRun::Geo}));  // the record first
  run.t.Step();
  ASSERT_EQ(run.Urls(), (Strings{ZuboRun::Geo, ZuboRun::Api("token")}));
  EXPECT_TRUE(run.t.logs().Contains("<color=green>Ads log [zubo_ads]:</color> Get ip: Success"));
  const auto& token = run.http.sent()[1];
  EXPECT_EQ(token.method, engine::HttpMethod::Post);
  EXPECT_EQ(token.headers, (engine::HttpHeaders{{"Content-Type", "application/json"}}));
  EXPECT_EQ(token.text(), kRecordNO);  // fifteen keys in order, compact
  run.t.Step();
  EXPECT_EQ(answers, (std::vector<std::pair<bool, std::string>>{{true, R"({"code":200})"}}));

  // No step follows these two posts: with the record ready they are sent inside the call, and a
  // null callback is accepted.
  ZuboAdsNetworking::PostData(Orvik::Ads::ConstValue::AdClick, nullptr);
  ZuboAdsNetworking::PostData(Orvik::Ads::ConstValue::AdGet, nullptr);
  EXPECT_EQ(run.Urls(), (Strings{ZuboRun::Geo, ZuboRun::Api("token"), ZuboRun::Api("ad-click"), ZuboRun::Api("ad-get")}));
  EXPECT_EQ(Body(3), kRecordNO);  // the same record, not rebuilt
}

TEST_F(Networking, ThePushTokenIsSentButNeverLogged) {
  // The stand-in's own token must not replace this one while the test runs.
  Orvik::Common::AppLink::messaging()->SetBehaviour(platform::messaging::Messaging::Behaviour::NeverComplete);
  // Set before Ready, since the record is built once during Init and then reused for the later
  // posts.
  Orvik::FirebaseLib::FCM::FirebaseMessageManager::Instance().userToken = "local:secret-push-token";
  Ready();
  ZuboAdsNetworking::PostData(Orvik::Ads::ConstValue::AdClick, nullptr);
  EXPECT_NE(Body(2).find("\"fb_token\":\"local:secret-push-token\""), std::string::npos) << Body(2);
  EXPECT_FALSE(run.t.logs().Contains("secret-push-token"));
  // The logged record keeps the key and replaces its value, so the log shows that a body was sent
  // without giving the token away.
  EXPECT_TRUE(run.t.logs().Contains("\"fb_token\":\"(not logged)\""));
}

TEST_F(Networking, ImpressionThenCountAreBothSentWhenTheRecordIsReady) {
  Ready();
  const size_t before = run.http.sent().size();
  ZuboAdsNetworking::PostData(Orvik::Ads::ConstValue::AdImpression, nullptr);
  ZuboAdsNetworking::PostData(Orvik::Ads::ConstValue::AdCount, nullptr);
  // Sent before PostData returned.
  EXPECT_EQ(run.Commands(), (Strings{"token", "ad-impression", "ad-count"}));
  EXPECT_EQ(run.http.sent().size(), before + 2);
}

// The counterpart of the test above: these posts come before the record exists, so they are held
// back and must neither overtake "token" nor start a lookup of their own.
TEST_F(Networking, PostsMadeWhileTheRecordIsBuiltAllGoOutInOrderAfterOneLookup) {
  run.http.Answer(ZuboRun::Api("token"), FakeHttpAnswer::Ok(R"({"code":200})"));
  ZuboAdsNetworking::Init(host, true, Note());
  ZuboAdsNetworking::PostData(Orvik::Ads::ConstValue::AdImpression, Note());
  ZuboAdsNetworking::PostData(Orvik::Ads::ConstValue::AdCount, Note());
  EXPECT_EQ(run.Urls(), (Strings{ZuboRun::Geo}));
  run.t.RunFor(0.5);
  EXPECT_EQ(run.Commands(), (Strings{"token", "ad-impression", "ad-count"}));
  EXPECT_EQ(run.Sent(ZuboRun::Geo), 1u);
  EXPECT_EQ(answers.size(), 3u);  // every callback, the token's first
  EXPECT_TRUE(answers[0].first);
}

// Success and log level are decided separately. Success needs a JSON object whose code is 200, as
// a number or as a string; 200.5 is not rounded and an object inside an array does not count. The
// level depends on the transport: a code of 404 inside a normal answer is logged as information, a
// status of 500 or a failed connection as an error.
TEST_F(Networking, TheAnswerIsJudgedByItsCodeAndLoggedByItsKind) {
  Ready();
  struct Case {
    FakeHttpAnswer answer;
    bool success;
    std::string text;  // given to the callback and written to the log
    LogLevel level;
  };
  const std::vector<Case> cases = {
      {FakeHttpAnswer::Ok(R"({"code":200,"ad_count":0})"), true, R"({"code":200,"ad_count":0})", LogLevel::Info},
      {FakeHttpAnswer::Ok(R"({"code":"200"})"), true, R"({"code":"200"})", LogLevel::Info},
      {FakeHttpAnswer::Ok(R"({"code":404})"), false, R"({"code":404})", LogLevel::Info},
      {FakeHttpAnswer::Ok(R"({"code":"404"})"), false, R"({"code":"404"})", LogLevel::Info},
      {FakeHttpAnswer::Ok(R"({"code":200.5})"), false, R"({"code":200.5})", LogLevel::Info},
      {FakeHttpAnswer::Ok(R"([{"code":200}])"), false, R"([{"code":200}])", LogLevel::Info},
      {FakeHttpAnswer::Ok("<html>not json</html>"), false, "<html>not json</html>", LogLevel::Info},
      {FakeHttpAnswer::Status(500, R"({"error":"boom"})"), false, R"({"error":"boom"})", LogLevel::Error},
      {FakeHttpAnswer::ConnectionFailure("Connection refused"), false, "Connection refused", LogLevel::Error},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // Cleared for each case, because the counts below expect exactly one line and the request
    // lines are the same in each round.
    run.t.logs().Clear();
    answers.clear();
    run.http.Answer(ZuboRun::Api("ad-click"), c.answer);
    ZuboAdsNetworking::PostData(Orvik::Ads::ConstValue::AdClick, Note());
    run.t.Step();
    EXPECT_EQ(answers, (std::vector<std::pair<bool, std::string>>{{c.success, c.text}}));
    const std::string line = c.level == LogLevel::Error ? "<color=red>Ads log [zubo_ads]:</color> " + c.text
                                                        : "<color=green>Ads log [zubo_ads]:</color> " + c.text;
    EXPECT_EQ(run.t.logs().Count(line, c.level), 1u);
    EXPECT_EQ(run.t.logs().Count("<color=green>Ads log [Request-ad-click]:</color> " + std::string(kRecordNO)), 1u);
    EXPECT_EQ(run.t.logs().Count("<color=green>Ads log [URL]:</color> https://localhost:8443/api/v1/ad-click/"
                                 "?access_token=",
                                 LogLevel::Info),
              1u);
  }
}

TEST_F(Networking, WithTheGeolocationDownTheRecordSaysUnknow) {
  // Set before Ready, because the lookup is made once and its result stays in the record.
  run.http.Answer(ZuboRun::Geo, FakeHttpAnswer::ConnectionFailure());
  Ready();
  EXPECT_TRUE(run.t.logs().Contains("<color=green>Ads log [zubo_ads]:</color> Get ip: Fail"));
  // Index 1 is the "token" post, which still goes out although the lookup failed.
  const std::string body = Body(1);
  EXPECT_NE(body.find(R"("country_code":"Unknow","region_code":"Unknow")"), std::string::npos) << body;
}

// Each answer needs a fresh run, since the record, once built, is not built again.
TEST(NetworkingGeolocation, AnAnswerThatIsNoObjectCountsAsNoAnswer) {
  for (const char* answer : {"<html>", "[1,2]", R"({"countryCode":7,"region":null})"}) {
    SCOPED_TRACE(answer);
    ZuboRun fresh;
    Host& freshHost = fresh.t.world().CreateObject("Host").AddComponent<Host>();
    fresh.http.Answer(ZuboRun::Geo, FakeHttpAnswer::Ok(answer));
    ZuboAdsNetworking::Init(freshHost, true, nullptr);
    fresh.t.Step();
    ASSERT_EQ(fresh.http.sent().size(), 2u);
    const std::string body = fresh.http.sent()[1].text();
    // The first character is enough to sort the three answers. The last one is an object with a
    // number and a null where texts belong, so both values are empty; the other two give "Unknow".
    const bool isObject = answer[0] == '{';
    // An object of the wrong shape leaves the two values empty; anything else is "Unknow".
    EXPECT_NE(body.find(isObject ? R"("country_code":"","region_code":"")"
                                 : R"("country_code":"Unknow","region_code":"Unknow")"),
              std::string::npos)
        << body;
  }
}

TEST_F(Networking, TheAccessKeyIsEscapedInTheQueryAndNeverLogged) {
  // Mixes characters that have a meaning in a query with one outside ASCII and four that must stay
  // as they are. Escaping works byte by byte, so the two UTF-8 bytes C3 A9 become %C3%A9, and a
  // blank becomes %20, not a plus sign.
  run.config().apiKey = "k y&=/\xC3\xA9+#~._-";
  Ready();
  EXPECT_EQ(run.http.sent().back().url,
            "https://localhost:8443/api/v1/token/?access_token=k%20y%26%3D%2F%C3%A9%2B%23~._-");
  // Looks for the key both as written and as escaped, since a logged address would hold the second
  // form.
  for (const auto& line : run.t.logs().lines()) {
    EXPECT_EQ(line.text.find("k y"), std::string::npos) << line.text;
    EXPECT_EQ(line.text.find("k%20y"), std::string::npos) << line.text;
  }
  EXPECT_EQ(ZuboAdsNetworking::EscapeQueryValue("kiblo-eggs-dev-key"), "kiblo-eggs-dev-key");
}

TEST_F(Networking, InTheEditorTrackingStaysHomeButTheAdListIsFetched) {
  run.t.host().SetPlatform(engine::PlatformKind::Editor);
  EXPECT_FALSE(ZuboAdsNetworking::IsSendTracking());
  ZuboAdsNetworking::Init(host, true, Note());  // "token" is answered here, unsent
  ZuboAdsNetworking::PostData(Orvik::Ads::ConstValue::AdClick, Note());
  // Both callbacks have run without a step, and with true, so a caller in the editor goes on as if
  // the post had succeeded.
  EXPECT_EQ(answers, (std::vector<std::pair<bool, std::string>>{{true, "No send tracking"}, {true, "No send tracking"}}));
  EXPECT_TRUE(run.http.sent().empty());
  // Nothing has been sent so far, not even the lookup, so the record is built for this post and a
  // step has to pass before it leaves.
  ZuboAdsNetworking::PostData(Orvik::Ads::ConstValue::AdGet, nullptr);
  run.t.Step();
  EXPECT_EQ(run.Commands(), (Strings{"ad-get"}));

  run.config().sendTrackingWhileEditor = true;
  EXPECT_TRUE(ZuboAdsNetworking::IsSendTracking());
  ZuboAdsNetworking::PostData(Orvik::Ads::ConstValue::AdClick, nullptr);
  // The record is ready now, so the click is sent without a step.
  EXPECT_EQ(run.Commands(), (Strings{"ad-get", "ad-click"}));
}

// The post is not kept for later and its callback is never called, so a caller must not wait for
// an answer before Init.
TEST_F(Networking, APostBeforeInitIsDropped) {
  bool called = false;
  ZuboAdsNetworking::PostData(Orvik::Ads::ConstValue::AdClick, [&](bool, const std::string&) { called = true; });
  run.t.RunFor(1);
  EXPECT_TRUE(run.http.sent().empty());
  EXPECT_FALSE(called);
}

TEST_F(Networking, TheDevelopmentCertificateIsTrustedForTheDevelopmentServerAlone) {
  // The file only has to exist. The fake client notes the path with each request and makes no
  // connection, so one header line is enough content.
  const auto cert = run.t.dataDir() / "dev-server.pem";
  { std::ofstream(cert) << "-----BEGIN CERTIFICATE-----\n"; }
  run.config().devCertificateFile = cert.string();
  Ready();
  ASSERT_EQ(run.http.sent().size(), 2u);
  EXPECT_EQ(run.http.sent()[0].caFile, cert);  // the lookup goes to the same local server
  EXPECT_EQ(run.http.sent()[1].caFile, cert);
  // A request to another host through the same client must not pick up the certificate.
  auto other = engine::HttpRequest::Get("https://cdn.test/icon.png");
  run.http.Send(other);
  EXPECT_TRUE(run.http.sent().back().caFile.empty());

  // Production: the system's certificates, whatever the record names.
  run.config().useDevServer = false;
  // The switch is made after Init and the next post follows it, so the server's address is read
  // from the settings for each post.
  EXPECT_EQ(run.config().URL(), ZuboAdsConfig::URL_Main);
  EXPECT_TRUE(run.config().DevCertificatePath().empty());
  ZuboAdsNetworking::PostData(Orvik::Ads::ConstValue::AdClick, nullptr);
  EXPECT_EQ(run.http.sent().back().url, "https://zubo-ads.invalid/api/v1/ad-click/?access_token=kiblo-eggs-dev-key");
  EXPECT_TRUE(run.http.sent().back().caFile.empty());
}

TEST(NetworkingCertificate, AMissingOneIsReportedOnceAndTheSystemsAreUsed) {
  ZuboRun run;
  run.config().devCertificateFile = "no-such-certificate.pem";
  // A relative name is resolved against the content folder, whether or not the file is there.
  EXPECT_EQ(run.config().DevCertificatePath(), std::filesystem::path(KIBLO_CONTENT_DIR) / "no-such-certificate.pem");
  Host& host = run.t.world().CreateObject("Host").AddComponent<Host>();
  ZuboAdsNetworking::Init(host, true, nullptr);
  run.t.Step();
  ZuboAdsNetworking::PostData(Orvik::Ads::ConstValue::AdClick, nullptr);
  // The lookup, "token" and the click: three requests that could each report the missing file,
  // against the single warning counted below.
  ASSERT_EQ(run.http.sent().size(), 3u);
  for (const auto& sent : run.http.sent()) EXPECT_TRUE(sent.caFile.empty());
  EXPECT_EQ(run.t.logs().Count("development certificate", LogLevel::Warning), 1u);
}

// An origin is the scheme, the host in lower case and the port, with 443 or 80 filled in when none
// is given. User name, path and query are left out, and an IPv6 host keeps its brackets. Without a
// scheme the result is empty.
TEST(HttpOrigin, AddressesOfOneServerShareAnOrigin) {
  using engine::HttpClient;
  EXPECT_EQ(HttpClient::OriginOf("https://LocalHost:8443/api/v1"), "https://localhost:8443");
  EXPECT_EQ(HttpClient::OriginOf("https://localhost/x"), "https://localhost:443");
  EXPECT_EQ(HttpClient::OriginOf("http://user@host?q"), "http://host:80");
  EXPECT_EQ(HttpClient::OriginOf("https://[::1]:9/"), "https://[::1]:9");
  EXPECT_EQ(HttpClient::OriginOf("localhost:8443"), "");
}

// A client that hands its requests to another, as the desktop build's loader of the curl
// module does: the trust it was given goes along with each request.
struct Forwarding : engine::HttpClient {
  engine::FakeHttpClient inner;
  void Send(const std::shared_ptr<engine::HttpRequest>& request) override {
    // Has to come before the hand-over, because the certificate was registered with this client
    // and the inner one knows nothing of it.
    CarryTrust(*request);
    inner.Send(request);
  }
  void Poll() override { inner.Poll(); }
  std::size_t activeCount() const override { return inner.activeCount(); }
};

TEST(HttpOrigin, ATrustGoesAlongWithARequestHandedOn) {
  Forwarding client;
  client.TrustCertificateFor("https://localhost:8443", "/dev/cert.pem");
  client.Send(engine::HttpRequest::Get("https://localhost:8443/json/"));
  // Same host but another port, so another origin: the request is passed on without the
  // certificate.
  client.Send(engine::HttpRequest::Get("https://localhost:9443/json/"));
  ASSERT_EQ(client.inner.sent().size(), 2u);
  EXPECT_EQ(client.inner.sent()[0].caFile, "/dev/cert.pem");
  EXPECT_TRUE(client.inner.sent()[1].caFile.empty());
}

}  // namespace
