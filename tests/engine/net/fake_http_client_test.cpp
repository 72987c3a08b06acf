/*
 * Checks the scripted HTTP client that stands in for a network. Answers are registered by URL,
 * Send records the request and starts it, and each Poll moves it forward until the scripted number
 * of polls is used up. The tests cover matching, progress, recorded requests, and transfers
 * dropped because the request was aborted or its owner let go. The last test has an app do the
 * polling while a component waits in a routine.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/net/fake_http_client.hpp"
#include "engine/testing/test_app.hpp"

using engine::FakeHttpAnswer;
using engine::FakeHttpClient;
using engine::HttpRequest;
using engine::HttpResult;

namespace {

std::shared_ptr<HttpRequest> SendAndFinish(FakeHttpClient& client, const std::string& url) {
  auto r = HttpRequest::Get(url);
  client.Send(r);
  // The limit of 20 polls lets a request that never finishes fail the caller's check instead of
  // looping forever.
  for (int i = 0; i < 20 && !r->isDone(); ++i) client.Poll();
  return r;
}

}  // namespace

TEST(FakeHttpClient, AnswersFollowTheScriptByUrl) {
  FakeHttpClient client;
  client.Answer("http://a.test/ok", FakeHttpAnswer::Ok("hello"));
  client.Answer("http://a.test/missing", FakeHttpAnswer::Status(404, "gone"));
  client.Answer("http://a.test/down", FakeHttpAnswer::ConnectionFailure("Connection refused"));
  client.Answer("http://a.test/*", FakeHttpAnswer::Ok("any"));
  // Both patterns match /api/x, and the longer one is expected to answer. The exact URLs above
  // also match the shorter pattern but keep their own answers.
  client.Answer("http://a.test/api/*", FakeHttpAnswer::Ok("api"));
  struct Case {
    std::string url;
    HttpResult result;
    long status;
    std::string body;
    bool hasError;
  };
  // The last URL has no scripted answer and no default, so it is expected to fail as a connection
  // error with status 0.
  std::vector<Case> cases = {
      {"http://a.test/ok", HttpResult::Success, 200, "hello", false},
      {"http://a.test/missing", HttpResult::ProtocolError, 404, "gone", true},
      {"http://a.test/down", HttpResult::ConnectionError, 0, "", true},
      {"http://a.test/other", HttpResult::Success, 200, "any", false},
      {"http://a.test/api/x", HttpResult::Success, 200, "api", false},
      {"http://b.test/", HttpResult::ConnectionError, 0, "", true},
  };
  for (const auto& c : cases) {
    auto r = SendAndFinish(client, c.url);
    SCOPED_TRACE(c.url);
    ASSERT_TRUE(r->isDone());
    EXPECT_EQ(r->result(), c.result);
    EXPECT_EQ(r->responseCode(), c.status);
    EXPECT_EQ(r->text(), c.body);
    EXPECT_EQ(!r->error().empty(), c.hasError) << r->error();
  }
}

TEST(FakeHttpClient, ProgressRisesOverPollsAndNothingFinishesInsideSend) {
  FakeHttpClient client;
  client.Answer("http://a.test/slow", FakeHttpAnswer::Ok("data", 4));
  auto r = HttpRequest::Get("http://a.test/slow");
  client.Send(r);
  EXPECT_FALSE(r->isDone());
  EXPECT_EQ(r->result(), HttpResult::InProgress);
  std::vector<float> seen;
  while (!r->isDone()) {
    client.Poll();
    seen.push_back(r->downloadProgress());
  }
  // With four polls each one adds a quarter. These fractions are exact in binary, so comparing the
  // floats for equality works here.
  EXPECT_EQ(seen, (std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f}));
  EXPECT_EQ(client.activeCount(), 0u);
}

TEST(FakeHttpClient, RecordsWhatWasSentAndIgnoresASecondSend) {
  engine::Log log;
  auto capture = std::make_shared<engine::CaptureLogSink>();
  log.AddSink(capture);
  FakeHttpClient client(&log);
  auto r = HttpRequest::Post("http://a.test/post", R"({"a":1})");
  r->SetHeader("X-Key", "one");
  // Names match without regard to case, so this replaces the value while the spelling of the first
  // call stays.
  r->SetHeader("x-key", "two");
  client.Send(r);
  // Changed after sending: the record must still hold the body as it was at the first Send.
  r->SetBody(std::string_view("changed later"));
  client.Send(r);
  ASSERT_EQ(client.sent().size(), 1u);
  EXPECT_EQ(client.sent()[0].method, engine::HttpMethod::Post);
  EXPECT_EQ(client.sent()[0].text(), R"({"a":1})");
  EXPECT_EQ(client.sent()[0].headers,
            (engine::HttpHeaders{{"Content-Type", "application/json"}, {"X-Key", "two"}}));
  EXPECT_EQ(capture->Count("sent twice", engine::LogLevel::Warning), 1u);
}

TEST(FakeHttpClient, ReleasedOrAbortedRequestsAreDropped) {
  FakeHttpClient client;
  // A hundred polls per answer means that the single Poll below cannot finish a transfer, so any
  // that leave were dropped.
  client.SetDefaultAnswer(FakeHttpAnswer::Ok("x", 100));
  auto kept = HttpRequest::Get("http://a.test/kept");
  auto aborted = HttpRequest::Get("http://a.test/aborted");
  client.Send(kept);
  client.Send(aborted);
  // The only handle made here is a temporary that ends with this statement, so the client must not
  // keep the request alive itself.
  client.Send(HttpRequest::Get("http://a.test/released"));
  aborted->Abort();
  client.Poll();
  EXPECT_EQ(client.activeCount(), 1u);
  // Counts the aborted request and the released one.
  EXPECT_EQ(client.abandoned(), 2);
  EXPECT_EQ(aborted->result(), HttpResult::ConnectionError);
  EXPECT_EQ(aborted->error(), "Request aborted");
  EXPECT_FALSE(kept->isDone());
}

TEST(HttpRequest, TextDropsAByteOrderMarkAndHeadersIgnoreCase) {
  HttpRequest r(engine::HttpMethod::Get, "http://a.test/");
  engine::HttpResponse answer;
  answer.result = HttpResult::Success;
  answer.status = 200;
  // The first three bytes are the UTF-8 byte order mark: text() leaves them out and gives 2
  // characters, while data() keeps all 5 bytes.
  answer.body = {0xEF, 0xBB, 0xBF, 'h', 'i'};
  answer.headers = {{"Content-Type", "text/plain"}};
  r.Finish(std::move(answer));
  EXPECT_EQ(r.text(), "hi");
  EXPECT_EQ(r.data().size(), 5u);
  EXPECT_EQ(r.responseHeader("content-type"), "text/plain");
  EXPECT_EQ(r.responseHeader("X-None"), "");
  r.Abort();  // already done: stays a success
  EXPECT_EQ(r.result(), HttpResult::Success);
}

namespace {

// A component that downloads in a routine, the way game code does.
struct Downloader : engine::Component {
  std::vector<float> progress;
  std::string body;
  bool finished = false;
  // Weak, so the component does not prolong the request's life; the routine's local r is the
  // strong reference on this side.
  std::weak_ptr<HttpRequest> request;

  // The URL is taken by value, so the coroutine has its own copy and does not depend on the
  // caller's string.
  engine::Routine Fetch(std::string url) {
    auto r = HttpRequest::Get(std::move(url));
    request = r;
    context().http()->Send(r);
    while (!r->isDone()) {
      // Recorded before waiting, so the first entry is the progress right after Send.
      progress.push_back(r->downloadProgress());
      co_await engine::NextFrame();
    }
    body = r->text();
    finished = true;
  }
};

}  // namespace

TEST(FakeHttpClient, AppPollsItOncePerFrameAndAHostsDeathAbortsTheTransfer) {
  engine::TestApp t;
  FakeHttpClient client;
  t.app().SetHttp(&client);
  client.Answer("http://a.test/file", FakeHttpAnswer::Ok("payload", 3));

  auto& done = t.world().CreateObject("Done").AddComponent<Downloader>();
  done.StartRoutine(done.Fetch("http://a.test/file"));
  // Three polls are needed, so the routine sees 0, then one third, then two thirds, and leaves its
  // loop once the third poll is done.
  EXPECT_TRUE(t.RunUntil([&] { return done.finished; }, 1.0));
  EXPECT_EQ(done.body, "payload");
  EXPECT_EQ(done.progress.front(), 0.0f);  // first report in the frame of sending
  EXPECT_EQ(done.progress.size(), 3u);     // one per frame until the third poll finishes it

  auto& doomed = t.world().CreateObject("Doomed").AddComponent<Downloader>();
  // A thousand polls cannot pass in the few steps below, so the transfer can end only by being
  // dropped.
  client.Answer("http://a.test/big", FakeHttpAnswer::Ok("big", 1000));
  doomed.StartRoutine(doomed.Fetch("http://a.test/big"));
  t.Step();
  EXPECT_EQ(client.activeCount(), 1u);
  // Destroying the object ends its routine and with it the last strong reference to the request,
  // which the client then counts as abandoned when polled.
  t.world().Destroy(&doomed.object());
  t.Step();
  t.Step();
  EXPECT_EQ(client.activeCount(), 0u);
  EXPECT_EQ(client.abandoned(), 1);
}
