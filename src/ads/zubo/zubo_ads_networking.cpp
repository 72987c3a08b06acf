/*
 * Posts commands to the ad server with data about the device. State is shared through statics:
 * Init names the component that runs the routines, and the first post starts one geolocation
 * lookup. Posts queue in waitingPosts until OnLookupDone fills dataPost, then go out in order;
 * later posts are sent directly. RequestServer sends one post and reports its outcome to the
 * callback.
 */
#include "ads/zubo/zubo_ads_networking.hpp"

#include <memory>
#include <optional>

#include <nlohmann/json.hpp>

#include "ads/ads_manager.hpp"
#include "ads/const_value.hpp"
#include "ads/zubo/ip_user.hpp"
#include "ads/zubo/store_address.hpp"
#include "ads/zubo/zubo_ads_manager.hpp"
#include "common/app_link.hpp"
#include "common/file_lib.hpp"
#include "common/json_tool.hpp"
#include "engine/app/app.hpp"
#include "engine/host/host.hpp"
#include "engine/net/http_client.hpp"
#include "engine/net/http_request.hpp"
#include "engine/scene/engine_context.hpp"

namespace Orvik::Ads {

namespace {

using engine::HttpRequest;
using engine::HttpResult;

engine::HttpMethod MethodOf(RequestMethob method) {
  switch (method) {
    case RequestMethob::POST: return engine::HttpMethod::Post;
    case RequestMethob::GET: return engine::HttpMethod::Get;
    case RequestMethob::PUT: return engine::HttpMethod::Put;
  }
  // Reached only by a value outside the enumerators; it is treated as a post.
  return engine::HttpMethod::Post;
}

// The geolocation service's JSON address, or empty when the setting is no web address.
std::string GeolocationAddress(const ZuboAdsConfig& config) {
  // Trailing slashes are dropped so that the join gives one slash: a setting ending in "//" still
  // ends in "/json/".
  std::string base = config.geolocationUrl;
  while (!base.empty() && base.back() == '/') base.pop_back();
  if (!StoreAddress::IsWebAddress(base)) return {};
  return base + "/json/";
}

}  // namespace

bool ZuboAdsNetworking::IsSendTracking() {
  engine::App* app = Common::AppLink::app();
  // Outside the editor tracking is on, and also when no app is linked; only the editor asks the
  // record.
  if (!app || !app->host().isEditor()) return true;
  auto config = ZuboAdsManager::Config();
  return config && config->sendTrackingWhileEditor;
}

void ZuboAdsNetworking::Init(engine::Component& host, bool log, Callback onComplete) {
  if (!mono) {
    // The host of an earlier run is gone (or there was none): this run's record is its own.
    dataPost = DataPost();
    // These belong to the earlier host. A new Init while the host is alive, as in a chain retry,
    // skips this and keeps the lookup's result and the waiting posts.
    isDataPostable = false;
    waitPostDataCorou = {};
    waitingPosts.clear();
  }
  mono = &host;
  enableLog = log;
  PostData(ConstValue::Token, std::move(onComplete));
}

void ZuboAdsNetworking::PostData(const std::string& cmd, Callback onComplete) {
  if (cmd != ConstValue::AdGet && !IsSendTracking()) {
    // Reported as success so that a skipped "token" still lets the caller go on to "ad-get", which
    // is sent even with tracking off.
    if (onComplete) onComplete(true, "No send tracking");
    return;
  }
  auto config = ZuboAdsManager::Config();
  if (!config) return;
  if (!mono) {
    AdsManager::Log(ConstValue::ZuboAds, "Not sent, the network is not set up yet: " + cmd, config->enableLog);
    return;
  }
  WaitPostData({cmd, std::move(onComplete)});
}

void ZuboAdsNetworking::WaitPostData(WaitingPost post) {
  if (isDataPostable) {
    Send(std::move(post));
    return;
  }
  // Every post waits, none replaces another: an "ad-impression" still waiting when its
  // "ad-count" comes must reach the server too, and an early tracking post must not
  // swallow the "token" that the ad list waits for.
  waitingPosts.push_back(std::move(post));
  if (waitPostDataCorou) return;
  auto config = ZuboAdsManager::Config();
  const std::string address = GeolocationAddress(*config);
  if (address.empty()) {
    // Nothing to ask: the lookup fails as it would with no answer, in the next frame.
    waitPostDataCorou = mono->StartRoutine([]() -> engine::Routine {
      // The wait lets the handle be assigned before OnLookupDone clears it. The lambda captures
      // nothing because it is gone when the routine resumes, and its captures would be gone too.
      co_await engine::NextFrame();
      ZuboAdsNetworking::OnLookupDone(false, {});
    }());
    return;
  }
  config->ApplyCertificateTrust(mono->context().http());
  waitPostDataCorou = mono->StartRoutine(Common::FileLib::DownloadTextIE(
      address, [](bool success, std::optional<std::string> text) { OnLookupDone(success, text.value_or("")); }));
}

void ZuboAdsNetworking::OnLookupDone(bool success, const std::string& text) {
  auto config = ZuboAdsManager::Config();
  AdsManager::Log(ConstValue::ZuboAds, std::string("Get ip: ") + (success ? "Success" : "Fail"),
                  config && config->enableLog);
  // These values stay when the lookup fails or its answer cannot be read; the posts go out all the
  // same.
  std::string country = DataPost::Unknown, region = DataPost::Unknown;
  if (success) {
    if (auto user = Common::JsonTool::DeserializeObject<IpUser>(text)) {
      country = user->countryCode;
      region = user->region;
    }
  }
  dataPost = DataPost(std::move(country), std::move(region));
  // Set after a failure too, so the lookup runs once per host.
  isDataPostable = true;
  waitPostDataCorou = {};
  // The queue is moved out first, since a callback may post again while the loop runs. Such a post
  // finds isDataPostable set and skips the queue.
  auto posts = std::move(waitingPosts);
  waitingPosts.clear();
  for (auto& post : posts) {
    // Checked each time, as sending one post may end the host.
    if (!mono) return;
    Send(std::move(post));
  }
}

void ZuboAdsNetworking::Send(WaitingPost post) {
  auto config = ZuboAdsManager::Config();
  if (!config || !mono) return;
  mono->StartRoutine(
      RequestServer(std::move(post.cmd), RequestMethob::POST, dataPost.ToJson(), config->apiKey, std::move(post.onComplete)));
}

// The strings are taken by value: the routine outlives the call that started it, and references
// could dangle after the wait.
engine::Routine ZuboAdsNetworking::RequestServer(std::string cmd, RequestMethob requestMethob, std::string data,
                                                 std::string header, Callback onComplete) {
  auto config = ZuboAdsManager::Config();
  if (!config || !mono) co_return;
  // The push token reaches the server, never the log: it is what lets a sender reach the device.
  std::string logged = data;
  // An empty token is skipped because find would return 0 and the replacement text would be put in
  // front of the data.
  if (const auto& token = dataPost.fb_token; !token.empty())
    if (auto at = logged.find(token); at != std::string::npos) logged.replace(at, token.size(), "(not logged)");
  AdsManager::Log("Request-" + cmd, logged, config->enableLog);
  const std::string address = config->URL() + "/" + cmd + "/?access_token=";
  AdsManager::Log("URL", address, config->enableLog);

  // The key is added only here, so the address logged above ends at "access_token=".
  auto request = std::make_shared<HttpRequest>(MethodOf(requestMethob), address + EscapeQueryValue(header));
  request->SetBody(data);
  request->SetHeader("Content-Type", "application/json");
  engine::HttpClient* http = mono->context().http();
  config->ApplyCertificateTrust(http);
  if (http) {
    http->Send(request);
  } else {
    // Finishing the request by hand lets the wait below end and sends this case down the default
    // branch, so the callback still runs.
    request->Finish({HttpResult::ConnectionError, 0, "No HTTP client", {}, {}});
  }
  auto done = engine::UntilDone(request);
  co_await done;

  switch (request->result()) {
    case HttpResult::ProtocolError: {
      const std::string body = request->text();
      AdsManager::LogError(ConstValue::ZuboAds, body);
      if (onComplete) onComplete(false, body);
      break;
    }
    case HttpResult::Success: {
      const std::string body = request->text();
      AdsManager::Log(ConstValue::ZuboAds, body, enableLog);
      // A successful transfer is not enough: the body itself decides whether the callback gets
      // true.
      if (onComplete) onComplete(IsSuccessAnswer(body), body);
      break;
    }
    default: {
      // No answer, or one that could not be taken in: there is no body to judge.
      const std::string error = request->error();
      AdsManager::LogError(ConstValue::ZuboAds, error);
      if (onComplete) onComplete(false, error);
      break;
    }
  }
}

std::string ZuboAdsNetworking::EscapeQueryValue(std::string_view value) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(value.size());
  for (const char ch : value) {
    // Made unsigned before the shift. Where char is signed, byte 0xC3 is -61, and -61 >> 4 would
    // index kHex at -4; as 195 it gives 12 and 3, so "%C3". A space, 0x20, becomes "%20".
    const auto c = static_cast<unsigned char>(ch);
    const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                            c == '.' || c == '_' || c == '~';
    if (unreserved) {
      out += ch;
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    }
  }
  return out;
}

}  // namespace Orvik::Ads
