/*
 * Checks server-sent addresses and names before they are opened or displayed. Open passes an
 * address to the host only after IsWebAddress accepts it; a refused one is logged through
 * PlainName, which keeps it on one line.
 */
#include "ads/zubo/store_address.hpp"

#include "ads/ads_manager.hpp"
#include "ads/const_value.hpp"
#include "engine/host/host.hpp"

namespace Orvik::Ads {

namespace {

// Only text is lowered, so prefix must be given in lower case.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

}  // namespace

bool StoreAddress::IsWebAddress(std::string_view address) {
  std::string_view rest;
  if (StartsWithNoCase(address, "https://")) {
    rest = address.substr(8);
  } else if (StartsWithNoCase(address, "http://")) {
    rest = address.substr(7);
  } else {
    return false;
  }
  for (const char ch : address) {
    const auto c = static_cast<unsigned char>(ch);
    // Without the unsigned cast, UTF-8 bytes from 0x80 up could be negative and be refused as
    // control characters.
    if (c <= 0x20 || c == 0x7F) return false;
  }
  const std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
  std::string_view host = authority.substr(authority.rfind('@') == std::string_view::npos ? 0 : authority.rfind('@') + 1);
  if (host.empty() || host.front() == ':') return false;
  return true;
}

bool StoreAddress::Open(engine::Host& host, const std::string& address) {
  if (!IsWebAddress(address)) {
    AdsManager::LogError(ConstValue::ZuboAds, "Not opened, not a web address: \"" + PlainName(address, 200) + "\"");
    return false;
  }
  return host.OpenAddress(address);
}

std::string StoreAddress::PlainName(std::string_view name, size_t maxBytes) {
  std::string out;
  out.reserve(name.size());
  for (const char ch : name) {
    const auto c = static_cast<unsigned char>(ch);
    out += (c < 0x20 || c == 0x7F) ? ' ' : ch;
  }
  const size_t first = out.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  out.erase(0, first);
  out.erase(out.find_last_not_of(' ') + 1);
  if (out.size() > maxBytes) {
    // With maxBytes 3, "abé" has 4 bytes and out[3] is a continuation byte, so cut drops to 2 and
    // "ab" remains.
    size_t cut = maxBytes;
    // Back to the start of a UTF-8 character (continuation bytes are 10xxxxxx).
    while (cut > 0 && (static_cast<unsigned char>(out[cut]) & 0xC0) == 0x80) --cut;
    out.resize(cut);
    // The cut can expose a space that was inside the name.
    out.erase(out.find_last_not_of(' ') + 1);
  }
  return out;
}

}  // namespace Orvik::Ads
