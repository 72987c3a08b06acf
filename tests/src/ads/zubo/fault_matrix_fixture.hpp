#pragma once
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "ads/const_value.hpp"
#include "ads/zubo/ad_asset.hpp"
#include "common/file_lib.hpp"
#include "engine/backend/net/curl_http_client.hpp"
#include "engine/image/sprite.hpp"
#include "engine/image/texture.hpp"
#include "engine/store/image_codec.hpp"
#include "engine/store/preference_store.hpp"
#include "zubo_game_harness.hpp"
#include "zubo_server.hpp"

namespace fault_matrix {

namespace fs = std::filesystem;
using Orvik::Ads::ConstValue;

using zubo_harness::TempDir;

inline std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// A port on 127.0.0.1 that nothing listens on (bound, then let go): connections are refused.
inline int FreePort() {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  socklen_t size = sizeof address;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
  ::close(fd);
  return ntohs(address.sin_port);
}

// The studio's ad server over plain HTTP on 127.0.0.1 with the committed creatives and a
// fresh store. `port` 0 picks one; `publicUrl` is where its ad list says the creatives are.
struct Server {
  fs::path dir = TempDir("kiblo-fault-server");
  std::ostringstream log;
  std::unique_ptr<kiblo::zubo::ZuboServer> server;
  int port = 0;

  explicit Server(int wanted = 0, std::string publicUrl = {}) {
    server = std::make_unique<kiblo::zubo::ZuboServer>(
        zubo_harness::LocalServerSettings(dir, false, 32, wanted, std::move(publicUrl)), log);
    port = server->Start();
  }
  ~Server() {
    server->Stop();
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  std::string origin() const { return "http://127.0.0.1:" + std::to_string(port); }
  // Switches `fault` on `target` for its next `times` answers.
  void Fault(const std::string& target, const std::string& fault, int times) {
    auto kind = kiblo::zubo::FaultFromName(fault);
    ASSERT_TRUE(kind) << fault;
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(KIBLO_ZUBO_CREATIVES_DIR)) names.push_back(entry.path().filename());
    ASSERT_EQ(server->faults().Set(target, *kind, times, names), "") << target << " " << fault;
  }
};

// The real curl client, recording each request with the game-clock time it went out and the
// time its outcome was seen, and a hook run as each goes out. A stall is given up after 2 s
// instead of 30 (the same rule, sooner), so a dripping answer ends within the test's time.
class RecordingHttp : public engine::HttpClient {
 public:
  struct Sent {
    std::string url;
    double sentAt = 0, doneAt = -1;
    std::weak_ptr<engine::HttpRequest> request;
  };
  RecordingHttp(engine::Log& log, engine::ManualClock& clock) : inner_(log, Options()), clock_(clock) {}
  static engine::CurlHttpClient::Options Options() {
    engine::CurlHttpClient::Options o;
    o.lowSpeedSeconds = 2;
    o.connectTimeoutSeconds = 5;
    return o;
  }
  void Send(const std::shared_ptr<engine::HttpRequest>& request) override {
    CarryTrust(*request);
    sent.push_back({request->url(), clock_.Now(), -1, request});
    if (onSend) onSend(*request);
    inner_.Send(request);
  }
  void Poll() override {
    inner_.Poll();
    for (auto& s : sent) {
      if (s.doneAt >= 0) continue;
      auto r = s.request.lock();
      if (!r || r->isDone()) s.doneAt = clock_.Now();
    }
  }
  std::size_t activeCount() const override { return inner_.activeCount(); }

  // The requests whose address contains `part`, in order.
  std::vector<Sent> To(const std::string& part) const {
    std::vector<Sent> out;
    for (const auto& s : sent)
      if (s.url.find(part) != std::string::npos) out.push_back(s);
    return out;
  }

  std::vector<Sent> sent;
  std::function<void(engine::HttpRequest&)> onSend;

 private:
  engine::CurlHttpClient inner_;
  engine::ManualClock& clock_;
};

// One run of the game's library on the headless app over `data` (the file area and the
// preferences carry over to the next run), with the recording client unless `online` is false.
struct GameRun : zubo_harness::GameSide {
  std::unique_ptr<RecordingHttp> http;

  explicit GameRun(const fs::path& data, bool online = true) : GameSide(data) {
    if (online) {
      http = std::make_unique<RecordingHttp>(t.app().log(), t.clock());
      t.app().SetHttp(http.get());
    }
  }
  ~GameRun() {
    t.app().SetHttp(nullptr);
    http.reset();
  }
  GameRun(const GameRun&) = delete;
  GameRun& operator=(const GameRun&) = delete;

  // Frames of 1/60 s of the game's clock, each after a millisecond of real time so that the
  // server's answers come in, until `done` or `gameSeconds`; false when `done` never held
  // (or after `wallBound` of real time).
  template <class P>
  bool PlayUntil(P done, double gameSeconds, std::chrono::seconds wallBound = std::chrono::seconds(90)) {
    const auto deadline = std::chrono::steady_clock::now() + wallBound;
    const double end = t.clock().Now() + gameSeconds;
    while (!done()) {
      if (t.clock().Now() >= end || std::chrono::steady_clock::now() > deadline) return false;
      t.Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  void Play(double gameSeconds) { PlayUntil([] { return false; }, gameSeconds); }
  // True once the request is answered (or given up) and one more frame has run.
  bool Settled() {
    for (const auto& s : http->sent)
      if (s.doneAt < 0 || s.doneAt >= t.clock().Now()) return false;
    return true;
  }
  // After a second more of play: what shows the game did not keep running normally.
  std::string StillRunning() {
    Play(1);
    return t.logs().Contains(" threw in ") ? "a frame threw; " : "";
  }
};

// One ad of the committed catalogue.
struct CatalogueAd {
  std::string title, icon, banner, video;
};
inline std::vector<CatalogueAd> Catalogue() {
  auto j = nlohmann::json::parse(ReadFile(fs::path(KIBLO_ZUBO_CREATIVES_DIR) / "catalogue.json"));
  std::vector<CatalogueAd> out;
  for (const auto& ad : j["ads"])
    out.push_back({ad["title"].get<std::string>(), ad["icon"].get<std::string>(), ad["banner"].get<std::string>(),
                   ad["video"].get<std::string>()});
  return out;
}

// The default ad a previous run left: its own pictures (3 x 2 and 4 x 2 pixels), video and name.
constexpr const char* kOldTitle = "Old Game";
inline std::string OldVideo() { return std::string("\0\0\0\x18" "ftypisom", 12) + "the old default video"; }
inline std::vector<uint8_t> Picture(int w) {
  engine::Texture texture(w, 2);
  texture.EditPixels()[3] = 255;
  return engine::EncodePng(texture);
}
inline void SeedOldDefault(const fs::path& data) {
  GameRun run(data, false);
  using Orvik::Common::FileLib;
  ASSERT_FALSE(FileLib::SaveFileOnDisk(ConstValue::DefaultIconPath, Picture(3)));
  ASSERT_FALSE(FileLib::SaveFileOnDisk(ConstValue::DefaultBannerPath, Picture(4)));
  const std::string video = OldVideo();
  ASSERT_FALSE(FileLib::SaveFileOnDisk(ConstValue::DefaultVideoClipPath,
                                       std::span(reinterpret_cast<const uint8_t*>(video.data()), video.size())));
  auto& prefs = run.t.app().prefs();
  prefs.SetString(ConstValue::DefaultTitleKey, kOldTitle);
  prefs.SetString(ConstValue::DefaultUrlGameKey, "https://example.com/old");
  prefs.Save();
}

inline std::shared_ptr<engine::Texture> DecodeFile(const fs::path& file) {
  std::string bytes = ReadFile(file);
  return engine::DecodeImage(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}
inline bool SamePicture(const engine::Texture& a, const engine::Texture& b) {
  return a.width() == b.width() && a.height() == b.height() && a.pixels() == b.pixels();
}

// What is wrong in the file area (empty when nothing): every file is one the game keeps, each
// picture decodes, each video is the old default's or exactly one of the catalogue's.
inline std::string FileAreaProblems(const fs::path& data) {
  std::string problems;
  const auto ads = Catalogue();
  auto isCatalogueVideo = [&](const std::string& bytes) {
    for (const auto& ad : ads)
      if (bytes == ReadFile(fs::path(KIBLO_ZUBO_CREATIVES_DIR) / ad.video)) return true;
    return false;
  };
  std::error_code ec;
  if (!fs::exists(data / "files", ec)) return {};
  for (const auto& entry : fs::directory_iterator(data / "files", ec)) {
    const std::string name = entry.path().filename();
    if (name == ConstValue::DefaultIconPath || name == ConstValue::DefaultBannerPath) {
      if (!DecodeFile(entry.path())) problems += name + " does not decode; ";
    } else if (name == ConstValue::DefaultVideoClipPath) {
      std::string bytes = ReadFile(entry.path());
      if (bytes != OldVideo() && !isCatalogueVideo(bytes)) problems += name + " is no whole video; ";
    } else if (name.rfind("temp_video_", 0) == 0 && entry.path().extension() == ".mp4") {
      if (!isCatalogueVideo(ReadFile(entry.path()))) problems += name + " is no whole video; ";
    } else {
      problems += "stray file " + name + "; ";
    }
  }
  return problems;
}

// The default ad the next run starts with: "old", "new" (one whole catalogue ad: its name,
// its video and its pictures), "none", or what is wrong with it.
inline std::string NextRunDefault(const fs::path& data) {
  GameRun run(data, false);
  auto& inventory = run.StartInventory();
  if (!inventory.IsDefaultAssetsAble()) return "none";
  auto asset = inventory.GetDefaultAssetIfHas();
  if (!asset || !asset->Icon() || !asset->Banner()) return "broken: no pictures";
  const std::string video = ReadFile(asset->FullPathVideoClip());
  if (asset->NameGame() == kOldTitle) {
    bool same = video == OldVideo() && asset->Icon()->texture->width() == 3 && asset->Banner()->texture->width() == 4;
    return same ? "old" : "broken: the old name with other creatives";
  }
  const fs::path dir = KIBLO_ZUBO_CREATIVES_DIR;
  for (const auto& ad : Catalogue()) {
    if (ad.title != asset->NameGame()) continue;
    auto icon = DecodeFile(dir / ad.icon), banner = DecodeFile(dir / ad.banner);
    bool same = video == ReadFile(dir / ad.video) && icon && banner && SamePicture(*asset->Icon()->texture, *icon) &&
                SamePicture(*asset->Banner()->texture, *banner);
    return same ? "new" : "broken: " + ad.title + " with other creatives";
  }
  return "broken: an unknown name " + asset->NameGame();
}

// The waits between one attempt's outcome and the next attempt at the same address, in
// seconds of the game's clock.
inline std::vector<double> Waits(const std::vector<RecordingHttp::Sent>& attempts) {
  std::vector<double> out;
  for (size_t i = 1; i < attempts.size(); ++i) out.push_back(attempts[i].sentAt - attempts[i - 1].doneAt);
  return out;
}
inline std::string WaitsText(const std::vector<double>& waits) {
  std::string out;
  char buf[32];
  for (double w : waits) {
    std::snprintf(buf, sizeof buf, "%s%.2f", out.empty() ? "" : " ", w);
    out += buf;
  }
  return out.empty() ? "-" : out;
}

// One row of the printed table.
struct Row {
  std::string target, fault, result;
};
inline void PrintTable(const char* title, const std::vector<Row>& rows) {
  std::printf("\n%s\n| target | fault | result |\n|---|---|---|\n", title);
  for (const auto& r : rows) std::printf("| %s | %s | %s |\n", r.target.c_str(), r.fault.c_str(), r.result.c_str());
  std::fflush(stdout);
}

}  // namespace fault_matrix
