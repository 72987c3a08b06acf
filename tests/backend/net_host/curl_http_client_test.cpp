/*
 * Sends requests through the curl client to a small server inside the test process and checks how
 * each one ends. A request is made, handed to Send and then moved along by Poll on the test's own
 * thread until it is done; its result, status, body and error are read from the request itself.
 * The server answers on other threads, so what its handlers record is shared under a mutex.
 */
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/backend/net/curl_http_client.hpp"
#include "engine/log/log.hpp"
#include "engine/log/log_sinks.hpp"

using engine::CurlHttpClient;
using engine::HttpRequest;
using engine::HttpResult;
using namespace std::chrono_literals;

namespace {

// Sent as 16 pieces of 16 KiB by "/big".
constexpr size_t kBigSize = 256 * 1024;

// A server on 127.0.0.1 and an ephemeral port, running for the length of one test.
class TestServer {
 public:
  // Sets up every route before the server starts to listen, then binds, starts the thread and
  // waits until the server runs.
  TestServer() {
    server_.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
      res.set_header("X-Answer", "42");
      res.set_content("hello world", "text/plain");
    });
    server_.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
      res.status = 404;
      res.set_content("no such thing", "text/plain");
    });
    server_.Get("/broken", [](const httplib::Request&, httplib::Response& res) {
      res.status = 500;
      res.set_content("{\"code\":500}", "application/json");
    });
    server_.Get("/moved", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/hello"); });
    // Known length, sent in pieces with pauses, so progress can be seen between 0 and 1.
    server_.Get("/big", [](const httplib::Request&, httplib::Response& res) {
      res.set_content_provider(kBigSize, "application/octet-stream",
                               [](size_t offset, size_t length, httplib::DataSink& sink) {
                                 // Sixteen pauses of 3 ms spread the answer over about 50 ms,
                                 // while Run polls roughly every millisecond and so sees values in
                                 // between.
                                 std::this_thread::sleep_for(3ms);
                                 // `length` is what is still to be sent, so a piece never passes
                                 // the announced size.
                                 std::string piece(std::min<size_t>(length, kBigSize / 16), 'b');
                                 (void)offset;
                                 return sink.write(piece.data(), piece.size());
                               });
    });
    // Sends a little, then nothing until the test ends.
    server_.Get("/stall", [this](const httplib::Request&, httplib::Response& res) {
      res.set_content_provider(1000, "text/plain", [this](size_t offset, size_t, httplib::DataSink& sink) {
        // The first call sends one byte of the 1000 announced; the next call comes with offset 1
        // and waits below.
        if (offset == 0) return sink.write("x", 1);
        while (!stopping_) std::this_thread::sleep_for(5ms);
        // Returning false breaks off the answer, which lets the handler's thread end.
        return false;
      });
    });
    server_.Post("/echo", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard lock(mutex_);
      received_body_ = req.body;
      received_type_ = req.get_header_value("Content-Type");
      received_custom_ = req.get_header_value("X-Test");
      received_method_ = req.method;
      res.set_content("{\"code\":200}", "application/json");
    });
    // Binding here, before the thread starts, means the port is known to url() as soon as the
    // constructor returns.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // Waits about two seconds at the least before giving up. A server that did not start is then
    // caught by running() in SetUp.
    for (int i = 0; i < 2000 && !server_.is_running(); ++i) std::this_thread::sleep_for(1ms);
  }
  ~TestServer() {
    // The flag comes first: a handler waiting in "/stall" leaves only when it is set, and the join
    // could otherwise hang on it.
    stopping_ = true;
    server_.stop();
    thread_.join();
  }

  bool running() const { return port_ > 0 && server_.is_running(); }
  std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

  // Guards the received_ fields, which a handler writes on the server's thread and the test reads
  // on its own.
  std::mutex mutex_;
  std::string received_body_, received_type_, received_custom_, received_method_;

 private:
  httplib::Server server_;
  std::thread thread_;
  int port_ = -1;
  std::atomic<bool> stopping_{false};
};

// A port on 127.0.0.1 where nothing listens.
int ClosedPort() {
  // Binding to port 0 lets the system pick a free port, getsockname reads which one it was, and
  // closing the socket leaves nothing there to answer.
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t len = sizeof addr;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  ::close(fd);
  // The port comes back in network byte order.
  return ntohs(addr.sin_port);
}

// Clients are local to the test bodies, so they are gone before the log and the server they use.
struct HttpFixture : ::testing::Test {
  engine::Log log;
  std::shared_ptr<engine::CaptureLogSink> capture = std::make_shared<engine::CaptureLogSink>();
  TestServer server;
  void SetUp() override {
    log.AddSink(capture);
    ASSERT_TRUE(server.running());
  }

  // Polls as a frame loop would until the request is done; the progress seen each poll.
  static std::vector<float> Run(CurlHttpClient& client, const std::shared_ptr<HttpRequest>& r,
                                std::chrono::seconds limit = 10s) {
    std::vector<float> progress;
    auto end = std::chrono::steady_clock::now() + limit;
    // When the limit passes, this returns with the request still open, so callers check isDone()
    // or the result themselves.
    while (!r->isDone() && std::chrono::steady_clock::now() < end) {
      client.Poll();
      // Read after the Poll, so the last entry is the progress of the finished request.
      progress.push_back(r->downloadProgress());
      std::this_thread::sleep_for(1ms);
    }
    return progress;
  }
};

}  // namespace

TEST_F(HttpFixture, GetOutcomes) {
  CurlHttpClient client(log);
  struct Case {
    std::string url;
    HttpResult result;
    long status;
    std::string body;
    std::string error;  // part of the error text
  };
  // A status of 0 means that no HTTP answer came. "onnect" matches the word with either a capital
  // or a small c, and an empty error text matches anything, so those rows only ask for some error.
  // A redirect is followed and reports the status and body of its target.
  std::vector<Case> cases = {
      {server.url("/hello"), HttpResult::Success, 200, "hello world", ""},
      {server.url("/moved"), HttpResult::Success, 200, "hello world", ""},
      {server.url("/missing"), HttpResult::ProtocolError, 404, "no such thing", "404"},
      {server.url("/broken"), HttpResult::ProtocolError, 500, "{\"code\":500}", "500"},
      {"http://127.0.0.1:" + std::to_string(ClosedPort()) + "/", HttpResult::ConnectionError, 0, "", "onnect"},
      {"file:///etc/hostname", HttpResult::ConnectionError, 0, "", ""},
      {"http://[::1", HttpResult::ConnectionError, 0, "", ""},  // malformed: refused before any lookup
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    auto r = HttpRequest::Get(c.url);
    client.Send(r);
    // A request may finish only in Poll, so the caller can still set things up after Send, even
    // for an address that is refused.
    EXPECT_FALSE(r->isDone());  // never inside Send
    Run(client, r);
    ASSERT_TRUE(r->isDone());
    EXPECT_EQ(r->result(), c.result) << r->error();
    EXPECT_EQ(r->responseCode(), c.status);
    EXPECT_EQ(r->text(), c.body);
    if (c.result == HttpResult::Success) {
      EXPECT_TRUE(r->error().empty()) << r->error();
      EXPECT_EQ(r->downloadProgress(), 1.0f);
    } else {
      EXPECT_FALSE(r->error().empty());
      EXPECT_NE(r->error().find(c.error), std::string::npos) << r->error();
    }
  }
  // Finished requests, failed ones included, must leave nothing behind in the client.
  EXPECT_EQ(client.activeCount(), 0u);
}

TEST_F(HttpFixture, ProgressRisesToOneAndHeadersArrive) {
  CurlHttpClient client(log);
  auto big = HttpRequest::Get(server.url("/big"));
  client.Send(big);
  auto progress = Run(client, big);
  ASSERT_EQ(big->result(), HttpResult::Success) << big->error();
  EXPECT_EQ(big->data().size(), kBigSize);
  ASSERT_FALSE(progress.empty());
  EXPECT_EQ(progress.back(), 1.0f);
  EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
  EXPECT_TRUE(std::any_of(progress.begin(), progress.end(), [](float p) { return p > 0 && p < 1; }));
  // Header names are looked up without regard to case: the server sends "X-Answer" and the test
  // below asks for "x-answer".
  EXPECT_EQ(big->responseHeader("content-length"), std::to_string(kBigSize));

  auto hello = HttpRequest::Get(server.url("/hello"));
  client.Send(hello);
  Run(client, hello);
  EXPECT_EQ(hello->responseHeader("x-answer"), "42");
}

TEST_F(HttpFixture, PostCarriesBodyAndHeaders) {
  CurlHttpClient client(log);
  std::string body = R"({"device_id":"abc","token":"t\u00e9"})";
  body.push_back('\0');  // binary-safe: the size, not a terminator, decides
  body += "tail";
  auto r = HttpRequest::Post(server.url("/echo"), body, "application/json");
  r->SetHeader("X-Test", "yes please");
  client.Send(r);
  // Send has already fixed what goes out, so a body set afterwards must not reach the server.
  r->SetBody(std::string_view("changed after sending"));
  Run(client, r);
  ASSERT_EQ(r->result(), HttpResult::Success) << r->error();
  EXPECT_EQ(r->text(), "{\"code\":200}");
  std::lock_guard lock(server.mutex_);
  EXPECT_EQ(server.received_method_, "POST");
  EXPECT_EQ(server.received_body_, body);
  EXPECT_EQ(server.received_type_, "application/json");
  EXPECT_EQ(server.received_custom_, "yes please");
}

TEST_F(HttpFixture, StalledOrSlowTransfersEndAsConnectionErrors) {
  struct Case {
    const char* name;
    long lowSpeedSeconds;
    double timeout;
  };
  // Each case leaves one limit able to act: the first sets no request timeout, and in the second
  // the stall limit of 60 s lies far beyond the 8 s Run waits.
  for (auto c : {Case{"stall limit", 1, 0}, Case{"request timeout", 60, 0.5}}) {
    SCOPED_TRACE(c.name);
    CurlHttpClient::Options options;
    options.lowSpeedSeconds = c.lowSpeedSeconds;
    CurlHttpClient client(log, options);
    auto r = HttpRequest::Get(server.url("/stall"));
    r->SetTimeout(c.timeout);
    client.Send(r);
    Run(client, r, 8s);
    ASSERT_TRUE(r->isDone());
    EXPECT_EQ(r->result(), HttpResult::ConnectionError);
    EXPECT_FALSE(r->error().empty());
  }
}

TEST_F(HttpFixture, TooLargeAnswerIsADataProcessingError) {
  CurlHttpClient::Options options;
  // "/big" is 262144 bytes, far over this limit, and the error must name the limit.
  options.maxBodyBytes = 1000;
  CurlHttpClient client(log, options);
  auto r = HttpRequest::Get(server.url("/big"));
  client.Send(r);
  Run(client, r);
  EXPECT_EQ(r->result(), HttpResult::DataProcessingError);
  EXPECT_NE(r->error().find("1000"), std::string::npos) << r->error();
}

TEST_F(HttpFixture, DroppedOrAbortedRequestsEndTheirTransfers) {
  CurlHttpClient client(log);
  auto aborted = HttpRequest::Get(server.url("/stall"));
  client.Send(aborted);
  // No one but the client could still hold this request after the statement, so the client has to
  // drop the transfer by itself.
  client.Send(HttpRequest::Get(server.url("/stall")));  // released at once
  // Some 20 ms of polling gets both transfers going, so the abort meets a request under way.
  for (int i = 0; i < 20; ++i) {
    client.Poll();
    std::this_thread::sleep_for(1ms);
  }
  aborted->Abort();
  // A single Poll after the abort must be enough to clear both transfers.
  client.Poll();
  EXPECT_EQ(client.activeCount(), 0u);
  EXPECT_EQ(aborted->error(), "Request aborted");
}

TEST_F(HttpFixture, ShuttingDownFinishesOpenRequests) {
  auto r = HttpRequest::Get(server.url("/stall"));
  {
    // The client is destroyed at the end of this block while the request is still open and held
    // outside. Its destructor has to finish the request, or whoever waits on it would wait for
    // ever.
    CurlHttpClient client(log);
    client.Send(r);
    client.Poll();
  }
  EXPECT_TRUE(r->isDone());
  EXPECT_EQ(r->result(), HttpResult::ConnectionError);
}
