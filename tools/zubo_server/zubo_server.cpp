/*
 * Runs the ad server: commands, geolocation, creatives, the stats page and the admin calls. The
 * constructor prepares the store, creatives, faults and certificate, Start binds and begins to
 * answer on background threads, and Stop ends them. With a plain port a second server shares the
 * same routes and state. Handlers run on several workers at once, so settings the admin can change
 * are guarded by settingsMutex_ and the log by logMutex_. Commands, geolocation and creatives
 * leave through FaultyAnswer::Send, which applies the fault taken for their target.
 */
#include "zubo_server.hpp"

#include <httplib.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <climits>
#include <ctime>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "faulty_answer.hpp"
#include "self_signed_identity.hpp"
#include "stats_page.hpp"

namespace kiblo::zubo {

namespace {

using nlohmann::ordered_json;

// A name here is also the fault target that Command asks for.
constexpr std::array<const char*, 5> kCommands{"token", "ad-get", "ad-impression", "ad-count", "ad-click"};
constexpr const char* kJson = "application/json";
constexpr const char* kFaultHeader = FaultyAnswer::kHeader;

std::string JsonMessage(int code, const std::string& message) { return FaultyAnswer::JsonMessage(code, message); }

void Error(httplib::Response& res, int status, const std::string& message) {
  FaultyAnswer::Error(res, status, message);
}

// Compares without stopping at the first difference, so timing tells nothing of the key.
bool SameKey(const std::string& given, const std::string& key) {
  // Refuses every request when no key is set, and keeps the modulo below from dividing by zero.
  if (key.empty()) return false;
  // A length difference is noted here because the loop alone would miss it: with key "abc",
  // "abcabc" matches at each position through the modulo, yet diff stays 1.
  unsigned char diff = given.size() == key.size() ? 0 : 1;
  for (std::size_t i = 0; i < given.size(); ++i) {
    diff |= static_cast<unsigned char>(given[i] ^ key[i % key.size()]);
  }
  return diff == 0;
}

// The last form is IPv4 loopback as an IPv6 socket reports it. Other 127.x addresses do not match.
bool IsLoopback(const std::string& address) {
  return address == "127.0.0.1" || address == "::1" || address == "::ffff:127.0.0.1";
}

// A log field from outside: printable characters only, and not too long.
std::string Printable(const std::string& text) {
  std::string out;
  for (const char c : text.substr(0, 200)) out += (c >= 0x20 && c < 0x7f) ? c : '?';
  return out;
}

// Words for errors that arrive without a body; the error handler in Routes uses them.
std::string ReasonFor(int status) {
  switch (status) {
    case 400: return "bad request";
    case 401: return "wrong or missing access key";
    case 403: return "forbidden";
    case 404: return "not found";
    case 405: return "method not allowed";
    case 413: return "body too large";
    case 414: return "address too long";
    case 500: return "server error";
    default: return "error";
  }
}

// INT_MIN stands for no usable id. The whole text must be a number: "12" gives 12, while "12a" and
// an empty text give INT_MIN.
int StoreIdOf(const DeviceRecord& device) {
  const std::string& text = device.get("game_store_id");
  int id = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), id);
  return ec == std::errc() && end == text.data() + text.size() ? id : INT_MIN;
}

// Use `out` only when this returns true: "12x" is refused, but from_chars has already stored 12.
bool ParseInt(const std::string& text, int& out) {
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size() && !text.empty();
}

// The library listens with a backlog of 5, which makes a crowd of clients connecting at once
// wait for SYN retransmissions; listening again on the bound socket raises it.
struct ListeningSocket : httplib::Server {
  // svr_sock_ is protected, so its address is taken through the derived class. The pointer's type
  // still belongs to httplib::Server, so it works on any server without a cast. Call this after
  // binding, when the socket exists.
  static void RaiseBacklog(httplib::Server& server) {
    const auto socket = (server.*(&ListeningSocket::svr_sock_)).load();
    if (socket != INVALID_SOCKET) ::listen(socket, SOMAXCONN);
  }
};

}  // namespace

// The order matters: the data folder must exist before the database opens in it, and the creative
// names must be collected before the faults that may refer to them. The copied settings are the
// ones admin calls change later; settings_ keeps the start values. Throws when a fault or the
// certificate cannot be used; nothing listens yet.
ZuboServer::ZuboServer(ServerSettings settings, std::ostream& log)
    : settings_(std::move(settings)),
      log_(log),
      countryCode_(settings_.countryCode),
      region_(settings_.region),
      adLimit_(settings_.adLimit),
      adCount_(settings_.adCount) {
  std::filesystem::create_directories(settings_.dataDir);
  store_ = std::make_unique<AdStore>(settings_.dataDir / "zubo.sqlite3");
  std::vector<std::string> problems;
  creatives_ = CreativeFolder::Load(settings_.creativesDir, problems);
  for (const auto& p : problems) log_ << "creatives: " << p << std::endl;
  store_->SeedAds(creatives_.ads());
  for (const auto& ad : creatives_.ads()) {
    for (const auto* name : {&ad.icon, &ad.banner, &ad.video}) {
      // Keeps only names the folder really has, as possible fault targets.
      if (creatives_.find(*name)) creativeNames_.push_back(*name);
    }
  }
  for (const auto& [target, name] : settings_.faults) {
    const auto fault = FaultFromName(name);
    if (!fault) throw std::runtime_error("unknown fault \"" + name + "\"");
    // -1 is also what an admin call without "times" passes.
    const std::string why = faults_.Set(target, *fault, -1, creativeNames_);
    if (!why.empty()) throw std::runtime_error(why);
  }
  if (settings_.tls) {
    certFile_ = settings_.certFile.empty() ? settings_.dataDir / "cert.pem" : settings_.certFile;
    const auto keyFile = settings_.keyFile.empty() ? settings_.dataDir / "key.pem" : settings_.keyFile;
    // Files are made only for the default identity; a pair named by the user is used as it is.
    if (settings_.certFile.empty()) SelfSignedIdentity::EnsureFiles(certFile_, keyFile);
    auto tls = std::make_unique<httplib::SSLServer>(certFile_.c_str(), keyFile.c_str());
    // The library reports a bad certificate or key through is_valid, not by throwing.
    if (!tls->is_valid()) throw std::runtime_error("cannot use the certificate " + certFile_.string());
    server_ = std::move(tls);
  } else {
    server_ = std::make_unique<httplib::Server>();
  }
  Configure(*server_);
  // A plain port has no effect with --http, where the main server is plain already.
  if (settings_.tls && settings_.plainPort >= 0) {
    plain_ = std::make_unique<httplib::Server>();
    Configure(*plain_);
  }
}

// Stop may have run before; a joined thread is no longer joinable, so a second call does no harm.
ZuboServer::~ZuboServer() { Stop(); }

// Binds on the calling thread, so a busy port throws to the caller, then accepts on `thread` and
// returns once the server runs. Port 0 returns the port the system picked. The thread refers to
// `server`, which must live until Stop has joined it.
int ZuboServer::Listen(httplib::Server& server, int port, std::thread& thread) {
  const int bound = port == 0 ? server.bind_to_any_port(settings_.host)
                              : (server.bind_to_port(settings_.host, port) ? port : -1);
  if (bound <= 0) throw std::runtime_error("cannot listen on " + settings_.host + ":" + std::to_string(port));
  ListeningSocket::RaiseBacklog(server);
  thread = std::thread([&server] { server.listen_after_bind(); });
  while (!server.is_running() && !stopping_) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return bound;
}

// If the second Listen throws, the destructor stops the first server.
int ZuboServer::Start() {
  port_ = Listen(*server_, settings_.port, thread_);
  if (plain_) plainPort_ = Listen(*plain_, settings_.plainPort, plainThread_);
  return port_;
}

void ZuboServer::Stop() {
  // Set before the joins: slow answers watch this flag, and the joins would otherwise wait for
  // them to finish.
  stopping_ = true;
  for (auto* server : {server_.get(), plain_.get()}) {
    if (server != nullptr) server->stop();
  }
  if (thread_.joinable()) thread_.join();
  if (plainThread_.joinable()) plainThread_.join();
}

// Has no slash at the end, so callers append a path. Uses the bound port rather than the requested
// one, which matters for port 0, so the result is right only after Start.
std::string ZuboServer::publicUrl() const {
  if (!settings_.publicUrl.empty()) return settings_.publicUrl;
  // HTTPS names the certificate's host; plain HTTP the address it listens on, when it is one.
  const bool anyAddress = settings_.host == "0.0.0.0" || settings_.host == "::" || settings_.host.empty();
  std::string host = settings_.tls || anyAddress ? std::string("localhost") : settings_.host;
  if (host.find(':') != std::string::npos) host = "[" + host + "]";
  return std::string(settings_.tls ? "https" : "http") + "://" + host + ":" + std::to_string(port_);
}

// Both servers pass through here before they listen, so they share limits and routes.
void ZuboServer::Configure(httplib::Server& server) {
  const int threads = settings_.threads;
  // The library owns the pool returned here. Each server makes its own, so a plain port doubles
  // the number of workers.
  server.new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<std::size_t>(threads)); };
  // A larger body is answered with 413, and the error handler adds the JSON text.
  server.set_payload_max_length(settings_.maxBody);
  // A connection gives its worker up after a while, so more clients than workers all get turns.
  server.set_keep_alive_max_count(100);
  server.set_keep_alive_timeout(2);
  // Headers and body go out in separate writes: without this each answer waits for a delayed ACK.
  server.set_tcp_nodelay(true);
  server.set_read_timeout(std::chrono::seconds(10));
  server.set_write_timeout(std::chrono::seconds(10));
  Routes(server);
}

void ZuboServer::Routes(httplib::Server& server) {
  // Takes any name, with or without a final slash, so that Command can answer an unknown one
  // itself.
  server.Post(R"(/api/v1/([^/]+)/?)", [this](const httplib::Request& req, httplib::Response& res) {
    Command(req, res);
  });
  server.Get(R"(/json/?)", [this](const httplib::Request& req, httplib::Response& res) { Geolocation(req, res); });
  // The name is a single path segment.
  server.Get(R"(/creatives/([^/]+))", [this](const httplib::Request& req, httplib::Response& res) {
    Creative(req, res);
  });
  server.Get("/", [this](const httplib::Request&, httplib::Response& res) {
    res.set_content(StatsPage::Render(*store_), "text/html; charset=utf-8");
  });
  // One handler serves both methods; Admin tells them apart.
  const auto admin = [this](const httplib::Request& req, httplib::Response& res) { Admin(req, res); };
  server.Get(R"(/admin/[a-z]+)", admin);
  server.Post(R"(/admin/[a-z]+)", admin);

  server.set_error_handler([](const httplib::Request&, httplib::Response& res) {
    // This also runs for errors that have their own answer, so it fills only empty ones. A
    // streamed answer has an empty body too, hence the second test.
    if (res.body.empty() && !res.content_provider_) res.set_content(JsonMessage(res.status, ReasonFor(res.status)), kJson);
  });
  // The details go to the log, while the client gets a general message.
  server.set_exception_handler([this](const httplib::Request& req, httplib::Response& res, std::exception_ptr ep) {
    std::string what = "unknown";
    try {
      if (ep) std::rethrow_exception(ep);
    } catch (const std::exception& e) {
      what = e.what();
    } catch (...) {
    }
    {
      std::lock_guard lock(logMutex_);
      log_ << "error in " << Printable(req.path) << ": " << Printable(what) << std::endl;
    }
    Error(res, 500, "server error");
  });
  // Quiet drops the request lines; errors from the handler above are still logged.
  if (!settings_.quiet) {
    server.set_logger([this](const httplib::Request& req, const httplib::Response& res) { LogLine(req, res); });
  }
}

// Logs time, client, method, path, status and size. A streamed answer has no body to measure, so
// its declared length is used.
void ZuboServer::LogLine(const httplib::Request& req, const httplib::Response& res) {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  // gmtime_r fills a local struct, as several workers may log at once.
  gmtime_r(&now, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &utc);
  // The path only: the query holds the access key.
  std::string line = std::string(stamp) + " " + Printable(req.remote_addr) + " " + Printable(req.method) + " " +
                     Printable(req.path) + " " + std::to_string(res.status) + " " +
                     std::to_string(res.content_provider_ ? res.content_length_ : res.body.size());
  if (res.has_header(kFaultHeader)) line += " fault=" + res.get_header_value(kFaultHeader);
  // Taken after the line is built, so workers wait only for the write.
  std::lock_guard lock(logMutex_);
  log_ << line << std::endl;
}

// Checks the key first, then the name, then the body: without the key an unknown command gets 401,
// not 404. Only a request that passes all three is stored.
void ZuboServer::Command(const httplib::Request& req, httplib::Response& res) {
  if (!req.has_param("access_token") || !SameKey(req.get_param_value("access_token"), settings_.accessKey)) {
    Error(res, 401, "wrong or missing access key");
    return;
  }
  const std::string command = req.matches[1];
  if (std::find(kCommands.begin(), kCommands.end(), command) == kCommands.end()) {
    Error(res, 404, "unknown command");
    return;
  }
  std::string why;
  const auto device = DeviceRecord::Parse(req.body, why);
  if (!device) {
    Error(res, 400, "not a device record: " + why);
    return;
  }
  // Stored before any fault spoils the answer: the command did reach the server.
  store_->Record(*device, command);
  // An "ad-get" counts its listings while the body is built, so they count even if a fault spoils
  // the answer.
  std::string body = command == "ad-get" ? AdGetBody(*device) : JsonMessage(200, "ok");
  FaultyAnswer::Send(res, std::move(body), kJson, faults_.Take(command), stopping_);
}

std::string ZuboServer::AdGetBody(const DeviceRecord& device) {
  int limit = 0;
  int count = 0;
  {
    // Copies both values and lets go of the lock before the store is read.
    std::lock_guard lock(settingsMutex_);
    limit = adLimit_;
    count = adCount_;
  }
  ordered_json data = ordered_json::array();
  std::vector<int> listed;
  const std::string base = publicUrl() + "/creatives/";
  // The limit is applied in this loop rather than passed on, because skipped ads must not use it
  // up: with limit 2 and the second of three ads incomplete, the first and third are sent.
  for (const auto& ad : store_->Ads(-1, StoreIdOf(device))) {
    // A negative limit never stops the loop; 0 stops it before the first ad.
    if (limit >= 0 && static_cast<int>(listed.size()) >= limit) break;
    if (!creatives_.complete(ad)) continue;
    ordered_json item;
    item["id"] = ad.id;
    item["ad_game_store_id"] = ad.adGameStoreId;
    item["icon"] = base + ad.icon;
    item["title"] = ad.title;
    item["short"] = ad.shortText;
    item["video_url"] = base + ad.video;
    item["website"] = ad.website;
    item["banner"] = base + ad.banner;
    item["install_url"] = ad.installUrl;
    data.push_back(std::move(item));
    listed.push_back(ad.id);
  }
  // Counts just the ads that went into the answer.
  store_->CountListing(listed);
  ordered_json body;
  body["code"] = 200;
  // The configured number, not the length of "data": by default it says 10 even with three ads.
  body["ad_count"] = count;
  body["data"] = std::move(data);
  return body.dump();
}

// The place comes from the settings, not from the client's address, which is only echoed in
// "query".
void ZuboServer::Geolocation(const httplib::Request& req, httplib::Response& res) {
  ordered_json geo;
  {
    std::lock_guard lock(settingsMutex_);
    // Full names exist for the default pair alone; country "DE" with region "BE" repeats the codes
    // as names.
    const bool standard = countryCode_ == "US" && region_ == "CA";
    geo["status"] = "success";
    geo["country"] = standard ? "United States" : countryCode_;
    geo["countryCode"] = countryCode_;
    geo["region"] = region_;
    geo["regionName"] = standard ? "California" : region_;
  }
  geo["city"] = "Devtown";
  geo["zip"] = "00000";
  geo["lat"] = 37.5;
  geo["lon"] = -122.25;
  geo["timezone"] = "UTC";
  geo["isp"] = "Kiblo development";
  geo["org"] = "Kiblo development";
  geo["as"] = "AS0 Kiblo development";
  geo["query"] = req.remote_addr;
  FaultyAnswer::Send(res, geo.dump(), kJson, faults_.Take("json"), stopping_);
}

void ZuboServer::Creative(const httplib::Request& req, httplib::Response& res) {
  const std::string name = req.matches[1];
  const auto creative = creatives_.find(name);
  if (!creative) {
    Error(res, 404, "no such creative");
    return;
  }
  // Counted before the fault is looked up, so a spoiled download counts too.
  store_->CountDownload(creative->adId);
  // A fault on the file itself wins; the one for "creatives" is asked for only when there is none.
  Fault fault = faults_.Take(name);
  if (fault == Fault::None) fault = faults_.Take("creatives");
  const bool png = creative->contentType == "image/png";
  // Drops a fault meant for the other kind of file: "creatives=truncated-png" spoils the images
  // and leaves videos whole.
  if ((fault == Fault::TruncatedPng && !png) || (fault == Fault::CorruptMp4 && png)) fault = Fault::None;
  FaultyAnswer::Send(res, creative->bytes, creative->contentType, fault, stopping_);
}

// Each branch either completes `answer`, which starts as ok, or sends an error and returns. A
// known path with the wrong method, such as GET /admin/clear, ends in the 404.
void ZuboServer::Admin(const httplib::Request& req, httplib::Response& res) {
  if (!IsLoopback(req.remote_addr)) {
    Error(res, 403, "the admin endpoint answers on loopback only");
    return;
  }
  const std::string& path = req.path;
  const bool post = req.method == "POST";
  ordered_json answer;
  answer["ok"] = true;
  if (post && path == "/admin/fault") {
    const auto fault = FaultFromName(req.get_param_value("fault"));
    int times = -1;
    // "times" may be left out, but if given it must be a number. Whether the target exists is left
    // to Set, whose text becomes the 400 answer.
    if (!req.has_param("target") || !fault ||
        (req.has_param("times") && !ParseInt(req.get_param_value("times"), times))) {
      Error(res, 400, "needs target=T and fault=F (and times=N)");
      return;
    }
    const std::string why = faults_.Set(req.get_param_value("target"), *fault, times, creativeNames_);
    if (!why.empty()) {
      Error(res, 400, why);
      return;
    }
  } else if (post && path == "/admin/clear") {
    faults_.Clear();
  } else if (post && path == "/admin/geo") {
    std::lock_guard lock(settingsMutex_);
    // Either value may be sent alone; the other stays.
    if (req.has_param("country")) countryCode_ = req.get_param_value("country");
    if (req.has_param("region")) region_ = req.get_param_value("region");
  } else if (post && path == "/admin/ads") {
    int limit = 0;
    int count = 0;
    // Both are parsed before anything changes, so "limit=3&ad_count=x" leaves the old limit in
    // place.
    const bool badLimit = req.has_param("limit") && !ParseInt(req.get_param_value("limit"), limit);
    const bool badCount = req.has_param("ad_count") && !ParseInt(req.get_param_value("ad_count"), count);
    if (badLimit || badCount) {
      Error(res, 400, "limit and ad_count are whole numbers");
      return;
    }
    std::lock_guard lock(settingsMutex_);
    // Asks for the parameter again because 0 is a valid limit and cannot stand for "not given".
    if (req.has_param("limit")) adLimit_ = limit;
    if (req.has_param("ad_count")) adCount_ = count;
  } else if (path == "/admin/requests") {
    if (post) {
      store_->ClearRequests();
    } else {
      ordered_json rows = ordered_json::array();
      for (const auto& r : store_->Requests()) {
        rows.push_back({{"device_id", r.deviceId}, {"command", r.command}, {"time", r.time}});
      }
      answer["requests"] = std::move(rows);
    }
  } else if (!post && path == "/admin/state") {
    ordered_json faults = ordered_json::object();
    for (const auto& [target, entry] : faults_.Snapshot()) {
      faults[target] = {{"fault", FaultName(entry.fault)}, {"remaining", entry.remaining}};
    }
    answer["faults"] = std::move(faults);
    // Held to the end of this branch, so the four settings belong together; publicUrl takes no
    // lock, so calling it here cannot block.
    std::lock_guard lock(settingsMutex_);
    answer["country"] = countryCode_;
    answer["region"] = region_;
    answer["ad_limit"] = adLimit_;
    answer["ad_count"] = adCount_;
    answer["public_url"] = publicUrl();
    answer["creatives"] = creativeNames_;
  } else {
    Error(res, 404, "no such admin command");
    return;
  }
  // Bypasses FaultyAnswer::Send, so faults never spoil admin answers and can still be cleared.
  res.set_content(answer.dump(), kJson);
}

}  // namespace kiblo::zubo
