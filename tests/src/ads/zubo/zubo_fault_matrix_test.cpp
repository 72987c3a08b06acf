// The in-house network against every fault of the local ad server, plus refused
// connections, an unresolvable host and the network going away mid-download. Each cell
// checks that the game keeps running, that the retries keep to their schedule on the game's
// clock, that the file area holds nothing broken and that the next run starts with a whole
// default ad (the one it had, or a new one). Each test prints its part of the table.
#include "fault_matrix_fixture.hpp"

#include "ads/zubo/download_assets.hpp"
#include "ads/zubo/zubo_ads_networking.hpp"
#include "engine/host/host.hpp"

namespace {

using namespace fault_matrix;
using Orvik::Ads::DownloadAssets;

constexpr double kFrame = 1.0 / 60;

// The creatives of one kind: the ad list's addresses end in these names.
std::vector<std::string> FilesOfKind(const std::string& kind) {
  std::vector<std::string> out;
  for (const auto& ad : Catalogue()) out.push_back(kind == "icon" ? ad.icon : kind == "banner" ? ad.banner : ad.video);
  return out;
}

// Checks the attempts at one address: `failures` failed ones, each followed by the
// schedule's next wait, then the one that succeeded. Returns what differs (empty: none).
std::string ScheduleProblems(const std::vector<RecordingHttp::Sent>& attempts, size_t failures) {
  if (attempts.size() != failures + 1)
    return std::to_string(attempts.size()) + " attempts, not " + std::to_string(failures + 1) + "; ";
  const auto waits = Waits(attempts);
  for (size_t k = 0; k < waits.size(); ++k) {
    const double expected = DownloadAssets::retryTimes[k + 1];
    if (waits[k] < expected - 1e-6 || waits[k] > expected + 1.5 * kFrame)
      return "wait " + std::to_string(k + 1) + " was " + WaitsText({waits[k]}) + " s, not " +
             std::to_string(static_cast<int>(expected)) + " s; ";
  }
  return {};
}

// A cell's closing checks: the file area, and the default ad of the next run (`expected`).
std::string Closing(const fs::path& data, const std::string& expected) {
  std::string problems = FileAreaProblems(data);
  const std::string next = NextRunDefault(data);
  if (next != expected) problems += "next run's default: " + next + " (wanted " + expected + "); ";
  return problems;
}

std::string Verdict(const std::string& problems, const std::string& detail) {
  return problems.empty() ? "pass (" + detail + ")" : "FAIL: " + problems;
}

struct CreativeCase {
  const char* kind;  // icon, banner, video
  const char* fault;
};

// Each creative of the kind fails three times, then comes whole: the waits are 2, 5 and 10 s,
// every ad ends whole and the next run's default is one of them.
TEST(ZuboFaultMatrix, EveryCreativeKindUnderEveryFault) {
  const CreativeCase cases[] = {
      {"icon", "http-500"},   {"icon", "reset"},      {"icon", "drip"},    {"icon", "truncated-png"},
      {"banner", "http-500"}, {"banner", "reset"},    {"banner", "drip"},  {"banner", "truncated-png"},
      {"video", "http-500"},  {"video", "reset"},     {"video", "drip"},   {"video", "corrupt-mp4"},
  };
  std::vector<Row> rows;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + " " + c.fault);
    const fs::path data = TempDir("kiblo-fault-run");
    SeedOldDefault(data);
    Server server;
    const auto files = FilesOfKind(c.kind);
    for (const auto& file : files) server.Fault(file, c.fault, 3);
    std::string problems, waits;
    {
      GameRun run(data);
      run.PointAt(server.origin(), server.origin());
      auto& inventory = run.StartInventory();
      if (!run.PlayUntil([&] { return GameRun::AllAble(inventory); }, 300)) problems += "the ads never came whole; ";
      for (const auto& file : files) problems += ScheduleProblems(run.http->To("/creatives/" + file), 3);
      waits = WaitsText(Waits(run.http->To("/creatives/" + files.front())));
      problems += run.StillRunning();
    }
    problems += Closing(data, "new");
    EXPECT_EQ(problems, "");
    rows.push_back({c.kind, c.fault, Verdict(problems, "3 failures, waits " + waits + " s, then whole; default new")});
    fs::remove_all(data);
  }
  PrintTable("Creatives (each file of the kind spoiled for its first 3 answers)", rows);
}

struct CommandCase {
  const char* command;  // token, ad-get, json, ad-impression, ad-count, ad-click
  const char* fault;
};

// The waits from each of the first `failures` answers at `failing` to the chain's next start
// (its next "token"), in seconds of the game's clock.
std::vector<double> ChainWaits(const RecordingHttp& http, const std::string& failing, size_t failures) {
  const auto failed = http.To(failing), tokens = http.To("/api/v1/token/");
  std::vector<double> out;
  for (size_t k = 0; k < failures && k < failed.size(); ++k)
    for (const auto& token : tokens)
      if (token.sentAt > failed[k].sentAt && token.sentAt >= failed[k].doneAt) {
        out.push_back(token.sentAt - failed[k].doneAt);
        break;
      }
  return out;
}
std::string ChainProblems(const std::vector<double>& waits, size_t failures) {
  if (waits.size() != failures) return std::to_string(waits.size()) + " tries again, not " + std::to_string(failures) + "; ";
  for (size_t k = 0; k < waits.size(); ++k) {
    const double expected = DownloadAssets::retryTimes[k + 1];
    if (waits[k] < expected - 1e-6 || waits[k] > expected + 1.5 * kFrame)
      return "wait " + std::to_string(k + 1) + " was " + WaitsText({waits[k]}) + " s, not " +
             std::to_string(static_cast<int>(expected)) + " s; ";
  }
  return {};
}

// A spoiled answer in the chain (token, ad-get), three times over: the chain starts again
// after 2, 5 and 10 s and the ads then come. The geolocation answer is asked once a run and
// the chain goes on without it. A spoiled tracking post is reported as failed and not repeated.
TEST(ZuboFaultMatrix, EveryCommandUnderEveryFault) {
  std::vector<CommandCase> cases;
  for (const char* command : {"token", "ad-get", "ad-impression", "ad-count", "ad-click"})
    for (const char* fault : {"http-500", "reset", "drip", "not-json", "code-404"}) cases.push_back({command, fault});
  for (const char* fault : {"http-500", "reset", "drip", "not-json"}) cases.push_back({"json", fault});
  std::vector<Row> rows;
  for (const auto& c : cases) {
    const std::string command = c.command;
    SCOPED_TRACE(command + " " + c.fault);
    const fs::path data = TempDir("kiblo-fault-run");
    SeedOldDefault(data);
    Server server;
    const bool chain = command == "token" || command == "ad-get";
    const bool tracking = !chain && command != "json";
    const std::string address = command == "json" ? "/json/" : "/api/v1/" + command + "/";
    std::string problems, detail, expected = "new";
    {
      GameRun run(data);
      run.PointAt(server.origin(), server.origin());
      if (!tracking) server.Fault(command, c.fault, chain ? 3 : 1);
      auto& inventory = run.StartInventory();
      if (chain) {
        // A dripped answer lasts until the client gives it up as stalled, seconds of real time:
        // thousands of fast frames, so the bound here is the wall clock's, not the game's.
        if (!run.PlayUntil([&] { return GameRun::AllAble(inventory); }, 5000)) problems += "the ads never came whole; ";
        const auto waits = ChainWaits(*run.http, address, 3);
        problems += ChainProblems(waits, 3);
        if (run.http->To(address).size() != 4) problems += std::to_string(run.http->To(address).size()) + " requests, not 4; ";
        detail = "3 failures, the chain again after " + WaitsText(waits) + " s, then the ads";
      } else if (command == "json") {
        detail = "asked once; the chain goes on without it";
      }
      if (!run.PlayUntil([&] { return GameRun::AllAble(inventory); }, 300)) problems += "the ads never came whole; ";
      if (command == "json" && run.http->To(address).size() != 1) problems += "geolocation asked again; ";
      if (tracking) {
        server.Fault(command, c.fault, 1);
        int answered = 0;
        bool first = true, second = false;
        Orvik::Ads::ZuboAdsNetworking::PostData(command, [&](bool ok, const std::string&) {
          first = ok;
          ++answered;
        });
        if (!run.PlayUntil([&] { return answered == 1; }, 120)) problems += "the post never ended; ";
        if (first) problems += "a spoiled answer taken as success; ";
        run.Play(60);
        if (run.http->To(address).size() != 1) problems += "sent again by itself; ";
        Orvik::Ads::ZuboAdsNetworking::PostData(command, [&](bool ok, const std::string&) {
          second = ok;
          ++answered;
        });
        if (!run.PlayUntil([&] { return answered == 2; }, 120) || !second) problems += "the next post failed; ";
        detail = "reported as failed, not repeated; the next one goes through";
      }
      problems += run.StillRunning();
    }
    problems += Closing(data, expected);
    EXPECT_EQ(problems, "");
    rows.push_back({command, c.fault, Verdict(problems, detail + "; default " + expected)});
    fs::remove_all(data);
  }
  PrintTable("Commands (token and ad-get spoiled 3 times, the others once)", rows);
}

// No server where the game looks, or a name that never resolves: the chain and each creative
// are tried again on the schedule, and the ads arrive once the server is there.
TEST(ZuboFaultMatrix, RefusedConnectionsAndAnUnresolvableHost) {
  std::vector<Row> rows;
  for (const bool refused : {true, false}) {
    const std::string fault = refused ? "connection refused" : "unresolvable host";
    // Commands: the whole server is missing; once it is there, the next ad wanted reaches it.
    {
      SCOPED_TRACE("commands " + fault);
      const fs::path data = TempDir("kiblo-fault-run");
      SeedOldDefault(data);
      Server server;
      std::vector<double> waits;
      const std::string nowhere =
          refused ? "http://127.0.0.1:" + std::to_string(FreePort()) : "http://zubo-ads.invalid:" + std::to_string(server.port);
      std::string problems;
      {
        GameRun run(data);
        run.PointAt(nowhere, nowhere);
        auto& inventory = run.StartInventory();
        // Tries at 0, then 2, 5 and 10 s after each failure; the server is there for the next.
        if (!run.PlayUntil([&] { return run.http->To("/api/v1/token/").size() == 4 && run.Settled(); }, 120))
          problems += "fewer tries than the schedule; ";
        waits = ChainWaits(*run.http, "/api/v1/token/", 3);
        problems += ChainProblems(waits, 3);
        if (run.http->To("/json/").size() != 1) problems += "geolocation asked again; ";
        run.PointAt(server.origin(), server.origin());
        if (!run.PlayUntil([&] { return GameRun::AllAble(inventory); }, 300)) problems += "the ads never came whole; ";
        problems += run.StillRunning();
      }
      problems += Closing(data, "new");
      EXPECT_EQ(problems, "");
      rows.push_back({"token, ad-get, json", fault,
                      Verdict(problems, "the chain again after " + WaitsText(waits) +
                                            " s; once the server is there, the next try gets the ads; default new")});
      fs::remove_all(data);
    }
    // Creatives: the ad list names a server that is not there (refused: it comes after four
    // attempts, on that port) or a host that never resolves.
    {
      SCOPED_TRACE("creatives " + fault);
      const fs::path data = TempDir("kiblo-fault-run");
      SeedOldDefault(data);
      const int cdnPort = FreePort();
      Server server(0, refused ? "http://127.0.0.1:" + std::to_string(cdnPort) : "http://zubo-cdn.invalid:1");
      std::string problems, waits;
      {
        GameRun run(data);
        run.PointAt(server.origin(), server.origin());
        auto& inventory = run.StartInventory();
        const std::string first = "/creatives/" + Catalogue().front().video;
        // Attempts at 0, 2, 5, 10 and 20 s after each failure.
        if (!run.PlayUntil([&] { return run.http->To(first).size() == 5 && run.Settled(); }, 120))
          problems += "fewer attempts than the schedule; ";
        std::unique_ptr<Server> cdn;
        if (refused) cdn = std::make_unique<Server>(cdnPort);
        for (const auto& ad : Catalogue())
          for (const auto& file : {ad.icon, ad.banner, ad.video}) {
            auto attempts = run.http->To("/creatives/" + file);
            if (attempts.size() > 5) attempts.resize(5);
            auto w = Waits(attempts);
            for (size_t k = 0; k < w.size(); ++k)
              if (w[k] < DownloadAssets::retryTimes[k + 1] - 1e-6 || w[k] > DownloadAssets::retryTimes[k + 1] + 1.5 * kFrame)
                problems += file + " wait " + std::to_string(k + 1) + " was " + WaitsText({w[k]}) + "; ";
          }
        waits = WaitsText(Waits(run.http->To(first)));
        if (refused) {
          if (!run.PlayUntil([&] { return GameRun::AllAble(inventory); }, 200)) problems += "the ads never came whole; ";
        } else {
          run.Play(10);
          if (inventory.IsAdsAssetsAble()) problems += "an ad able without its creatives; ";
        }
        problems += run.StillRunning();
      }
      const std::string expected = refused ? "new" : "old";
      problems += Closing(data, expected);
      EXPECT_EQ(problems, "");
      rows.push_back({"creatives (all kinds)", fault,
                      Verdict(problems, "waits " + waits + " s" + (refused ? ", then whole" : "") + "; default " + expected)});
      fs::remove_all(data);
    }
  }
  PrintTable("Connections", rows);
}

// The network goes away while a creative (or the chain's first answer) is coming in, the
// transfer cut half way, and comes back 30 s later: the attempt after the failure waits its
// 2 s, then for the network, and goes out in the frame the network is back; nothing is sent
// meanwhile.
TEST(ZuboFaultMatrix, TheNetworkGoesAwayMidDownloadAndComesBack) {
  std::vector<Row> rows;
  for (const std::string kind : {"icon", "banner", "video", "token"}) {
    SCOPED_TRACE(kind);
    const fs::path data = TempDir("kiblo-fault-run");
    SeedOldDefault(data);
    Server server;
    const std::string target = kind == "token" ? kind : FilesOfKind(kind).front();
    const std::string address = kind == "token" ? "/api/v1/token/" : "/creatives/" + target;
    server.Fault(target, "reset", 1);
    std::string problems, detail;
    {
      GameRun run(data);
      run.PointAt(server.origin(), server.origin());
      run.http->onSend = [&](engine::HttpRequest& r) {
        if (r.url().find(address) != std::string::npos && run.http->To(address).size() == 1)
          run.t.host().SetReachability(engine::Reachability::NotReachable);
      };
      auto& inventory = run.StartInventory();
      if (!run.PlayUntil([&] { return !run.http->To(address).empty() && run.Settled(); }, 120))
        problems += "the download never went out; ";
      run.Play(30);
      if (run.http->To(address).size() != 1) problems += "sent while offline; ";
      const double back = run.t.clock().Now();
      run.t.host().SetReachability(engine::Reachability::ViaLocalAreaNetwork);
      if (!run.PlayUntil([&] { return GameRun::AllAble(inventory); }, 120)) problems += "the ads never came whole; ";
      problems += run.StillRunning();
      auto attempts = run.http->To(address);
      if (attempts.size() != 2) {
        problems += std::to_string(attempts.size()) + " attempts, not 2; ";
      } else if (attempts[1].sentAt > back + 2 * kFrame) {
        problems += "the attempt came " + WaitsText({attempts[1].sentAt - back}) + " s after the network; ";
      }
      detail = "cut, offline 30 s with no request, again " +
               (attempts.size() == 2 ? WaitsText({attempts[1].sentAt - back}) : std::string("?")) +
               " s after the network came back";
    }
    problems += Closing(data, "new");
    EXPECT_EQ(problems, "");
    rows.push_back({kind, "network away mid-download", Verdict(problems, detail + "; default new")});
    fs::remove_all(data);
  }
  PrintTable("Network", rows);
}

}  // namespace
