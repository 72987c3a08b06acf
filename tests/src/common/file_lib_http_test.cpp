/*
 * Downloads through the curl client over real sockets, from an HTTP server that a background
 * thread runs on the loopback address. The test thread steps frames while the transfer goes on in
 * real time, so a test waits for the completion count in its Outcome and not for a fixed number of
 * frames. The server has to be listening before a download starts, and the client is lent to the
 * app from SetUp to TearDown.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "common/file_lib.hpp"
#include "engine/backend/net/curl_http_client.hpp"
#include "engine/log/log.hpp"
#include "file_lib_fixture.hpp"

namespace {

using namespace std::chrono_literals;
using Orvik::Common::FileLib;

constexpr size_t kVideoSize = 192 * 1024;

// A server on 127.0.0.1 and an ephemeral port, for the length of one test.
class TestServer {
 public:
  explicit TestServer(std::string png) : png_(std::move(png)) {
    server_.Get("/icon.png", [this](const httplib::Request&, httplib::Response& res) {
      res.set_content(png_, "image/png");
    });
    server_.Get("/missing.png", [](const httplib::Request&, httplib::Response& res) {
      res.status = 404;
      res.set_content("no such picture", "text/plain");
    });
    // Known length, sent in pieces with pauses, so progress is seen between 0 and 1.
    server_.Get("/ad.mp4", [](const httplib::Request&, httplib::Response& res) {
      res.set_content_provider(kVideoSize, "video/mp4", [](size_t offset, size_t length, httplib::DataSink& sink) {
        std::this_thread::sleep_for(2ms);
        // The length passed in is what is still to be sent, so the body goes out as 16 pieces of
        // 12288 bytes, at least 32 ms in all. The fill digit follows the offset: '0' for the first
        // piece, '8' for the one at 12288.
        std::string piece(std::min<size_t>(length, kVideoSize / 16), static_cast<char>('0' + offset % 10));
        return sink.write(piece.data(), piece.size());
      });
    });
    // Bound before the thread starts, so port_ is set by the time url() or the server thread needs
    // it.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // Listening begins on the other thread. Wait about 2 s at most and leave a failure for
    // running() to report.
    for (int i = 0; i < 2000 && !server_.is_running(); ++i) std::this_thread::sleep_for(1ms);
  }
  ~TestServer() {
    // Makes listen_after_bind return; until it does, join blocks.
    server_.stop();
    thread_.join();
  }
  bool running() const { return port_ > 0 && server_.is_running(); }
  std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

 private:
  std::string png_;
  httplib::Server server_;
  std::thread thread_;
  int port_ = -1;
};

struct RealDownloads : FileLibFixture {
  TestServer server{PngBody()};
  engine::CurlHttpClient http{t.app().log()};
  void SetUp() override {
    ASSERT_TRUE(server.running());
    t.app().SetHttp(&http);
  }
  // The client belongs to this class and the app to its base, so the client is destroyed first and
  // the app must let go of it before that.
  void TearDown() override { t.app().SetHttp(nullptr); }

  // Frames until `outcome` completes; the transfer itself runs at the network's pace.
  void RunUntilComplete(const Outcome& outcome) {
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    // Running out of time is not a failure here, so callers assert the completion count
    // themselves.
    while (outcome.completions == 0 && std::chrono::steady_clock::now() < deadline) {
      t.Step();
      std::this_thread::sleep_for(1ms);
    }
  }
};

TEST_F(RealDownloads, AnImageAndAVideoThroughTheCurlClient) {
  Outcome image;
  FileLib::DownloadTexture(host, server.url("/icon.png"), SpriteDone(image));
  RunUntilComplete(image);
  ASSERT_EQ(image.completions, 1);
  ASSERT_TRUE(image.ok);
  EXPECT_EQ(image.sprite->rect, (engine::Rect{0, 0, 3, 2}));

  Outcome video;
  FileLib::DownloadAndSaveVideo(host, server.url("/ad.mp4"), "temp_video_0.mp4", TextDone(video), Progress(video));
  RunUntilComplete(video);
  ASSERT_EQ(video.completions, 1);
  ASSERT_TRUE(video.ok);
  EXPECT_EQ(video.text, FileLib::ConvertShortPathToFullPath("temp_video_0.mp4"));
  auto bytes = FileLib::LoadFileOnDisk("temp_video_0.mp4");
  ASSERT_TRUE(bytes);
  EXPECT_EQ(bytes->size(), kVideoSize);
  ASSERT_FALSE(video.progress.empty());
  EXPECT_EQ(video.progress.front(), 0);
  // A frame that brought no new bytes may repeat the last value, so the reports need not rise
  // strictly.
  for (size_t i = 1; i < video.progress.size(); ++i) EXPECT_GE(video.progress[i], video.progress[i - 1]);
  EXPECT_EQ(t.logs().Count("", engine::LogLevel::Error), 0u);
}

TEST_F(RealDownloads, AnImageThatAnswers404) {
  Outcome o;
  FileLib::DownloadTexture(host, server.url("/missing.png"), SpriteDone(o));
  RunUntilComplete(o);
  ASSERT_EQ(o.completions, 1);
  EXPECT_FALSE(o.ok);
  EXPECT_EQ(o.sprite, nullptr);
  // One error line in all and one with the status: they are the same line.
  ASSERT_EQ(t.logs().Count("", engine::LogLevel::Error), 1u);
  EXPECT_EQ(t.logs().Count("Error: HTTP/1.1 404", engine::LogLevel::Error), 1u) << t.logs().lines().back().text;
}

}  // namespace
