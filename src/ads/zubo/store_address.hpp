#pragma once
#include <string>
#include <string_view>

namespace engine {
class Host;
}

namespace Orvik::Ads {

// Guards for what the in-house server sends about an advertised game, which is not
// trusted: only web pages may ever be opened, and a game's name is plain text.
class StoreAddress {
 public:
  // An absolute http:// or https:// address with a host, without spaces or control
  // characters. Anything else (javascript:, file:, intent:, another app's scheme) is not.
  static bool IsWebAddress(std::string_view address);

  // Opens `address` through the host when it is a web address and returns whether the host
  // opened it; anything else is logged (title "zubo_ads") and ignored.
  static bool Open(engine::Host& host, const std::string& address);

  // The name as one line of plain text: control characters (line breaks included) become
  // spaces, the ends are trimmed, and it is cut to `maxBytes` on a character boundary.
  // Labels showing it keep rich text off, so markup in it is shown, never interpreted.
  static std::string PlainName(std::string_view name, size_t maxBytes = 120);
};

}  // namespace Orvik::Ads
