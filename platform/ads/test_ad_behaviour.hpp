#pragma once
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform::ads {

// How the test-ad network answers. Set by tests directly, and by the executable from a
// text (`--test-ads`): comma- or newline-separated `key=value` settings, '#' starts a
// comment to the end of its line, later settings win:
//   delay=MS          load answers come MS milliseconds after the request (default 200)
//   fill=yes|no|empty yes: loads give an ad; no: a "No fill." error; empty: neither ad nor error
//   fail=N            the next N loads (any format) answer with an error, then `fill` applies
//   show=ok|fail      fail: every show reports a failure to show instead of opening
//   answer=yes|never  never: loads are recorded and never answered
struct TestAdBehaviour {
  enum class Fill { Yes, No, Empty };

  std::chrono::milliseconds loadDelay{200};
  Fill fill = Fill::Yes;
  int failNextLoads = 0;
  bool failToShow = false;
  bool neverAnswer = false;

  // The settings of `settings` applied over the defaults; nullopt with `error` set (naming the
  // setting at fault) when a setting is unknown or its value malformed.
  static std::optional<TestAdBehaviour> Parse(std::string_view settings, std::string* error);
  // `settings` as above, or, when it names a readable file, that file's text.
  static std::optional<TestAdBehaviour> FromArgument(const std::string& settings, std::string* error);
};

}  // namespace platform::ads
