#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "ads/zubo/data_post.hpp"
#include "ads/zubo/request_methob.hpp"
#include "engine/routine/routine.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/ref.hpp"

namespace Orvik::Ads {

// The in-house ad server's client: each post sends one command with the device record
// (DataPost) as its JSON body to ZuboAdsConfig::URL() + "/" + cmd + "/?access_token=" + the
// access key, percent-escaped (the logged address leaves the key out), and hands back the
// answer with a success flag. Requests and the wait for the device record run as frame
// routines on the host given to Init (the inventory); everything happens on the main thread.
//
// The device record is built once, before the first post is sent: one geolocation lookup
// (GET geolocationUrl + "/json/") gives its country and region, "Unknow" for both when it
// fails. Posts made while it is being built wait for it, every one of them, and go out in
// the order they were made; once it exists, a post is sent before PostData returns.
//
// The answer's outcome, given to onComplete(success, text), which may be empty:
//  - no answer (connection error, or one that could not be taken in): error line with the
//    client's error text; false and that text.
//  - an HTTP error status: error line with the body; false and the body.
//  - any other answer: information line with the body (Init's log switch); true exactly when
//    the body is a JSON object whose "code" is 200, as a number or as the text "200".
class ZuboAdsNetworking {
 public:
  using Callback = std::function<void(bool success, const std::string& text)>;

  // True outside the editor, or inside it when sendTrackingWhileEditor is set.
  static bool IsSendTracking();

  // Makes `mono` the host of every request and `enableLog` the switch of the answer's log
  // line, then posts "token". A host that replaces one that is gone starts a new run: the
  // device record is built anew for it.
  static void Init(engine::Component& mono, bool enableLog, Callback onComplete);

  // Posts `cmd`. Tracking commands (all but "ad-get") while IsSendTracking is false are
  // answered (true, "No send tracking") at once and not sent. Before Init, or without the
  // settings record, the post is dropped: nothing is sent and onComplete never runs.
  static void PostData(const std::string& cmd, Callback onComplete);

  static bool IsDataPostable() { return isDataPostable; }
  static const DataPost& CurrentDataPost() { return dataPost; }

  // RFC 3986 query escaping: unreserved characters (letters, digits, "-._~") stay as they
  // are, every other byte becomes %XX.
  static std::string EscapeQueryValue(std::string_view value);
  // The success rule above, for one answer body.
  static bool IsSuccessAnswer(std::string_view body);

 private:
  struct WaitingPost {
    std::string cmd;
    Callback onComplete;
  };

  // Makes sure the device record exists (starting the one lookup when it does not), then
  // sends: at once when it exists, otherwise once the lookup has ended.
  static void WaitPostData(WaitingPost post);
  static void OnLookupDone(bool success, const std::string& text);
  static void Send(WaitingPost post);
  static engine::Routine RequestServer(std::string cmd, RequestMethob requestMethob, std::string data,
                                       std::string header, Callback onComplete);

  static inline engine::Ref<engine::Component> mono;
  static inline bool enableLog = false;
  static inline DataPost dataPost;
  static inline bool isDataPostable = false;
  // The geolocation lookup under way, and the posts waiting for it.
  static inline engine::RoutineHandle waitPostDataCorou;
  static inline std::vector<WaitingPost> waitingPosts;
};

}  // namespace Orvik::Ads
