/*
 * Walks UTF-8 text one code point at a time, leaving out markup, and fills the draw item for a
 * label. ForEachShown does the walking; cutting, counting and the size estimate each pass it a
 * callback. The draw item instead carries the raw text with its markup flag and character limit,
 * so whoever draws it has to apply both.
 */
#include "engine/ui/text.hpp"

#include "engine/ui/draw_context.hpp"
#include "engine/ui/draw_item.hpp"
#include "engine/ui/text_measurer.hpp"

namespace engine {

namespace {
// `s` starts after the '<'. Only its beginning is compared, so "size=" matches whatever value
// follows, and an unknown tag such as "<u>" is shown as text.
bool IsTag(std::string_view s) {
  static constexpr std::string_view kTags[] = {"b>", "/b>", "i>", "/i>", "size=", "/size>", "color=", "/color>"};
  for (auto t : kTags)
    if (s.substr(0, t.size()) == t) return true;
  return false;
}

// Calls `fn(code_point_bytes)` for every shown character.
template <class F>
void ForEachShown(const std::string& s, bool rich, F&& fn) {
  for (size_t i = 0; i < s.size();) {
    if (rich && s[i] == '<' && IsTag(std::string_view(s).substr(i + 1))) {
      size_t close = s.find('>', i);
      if (close != std::string::npos) {
        i = close + 1;
        continue;
      }
    }
    size_t len = 1;
    auto c = static_cast<unsigned char>(s[i]);
    // The lead byte gives the length: 0xC3 starts a two-byte character. The cut below keeps a
    // truncated last character inside the string.
    if (c >= 0xF0) len = 4;
    else if (c >= 0xE0) len = 3;
    else if (c >= 0xC0) len = 2;
    if (i + len > s.size()) len = s.size() - i;
    if (!fn(std::string_view(s).substr(i, len))) return;
    i += len;
  }
}
}  // namespace

std::string Text::ShownText(const std::string& s, bool rich, int visible) {
  std::string out;
  int n = 0;
  ForEachShown(s, rich, [&](std::string_view ch) {
    if (visible >= 0 && n >= visible) return false;
    out += ch;
    ++n;
    return true;
  });
  return out;
}

std::string Text::VisibleText() const { return ShownText(text, richText, maxVisibleCharacters); }

int Text::characterCount() const {
  int n = 0;
  ForEachShown(text, richText, [&](std::string_view) { return ++n, true; });
  return n;
}

Vec2 Text::PreferredSize(const TextMeasurer* measurer, float maxWidth) const {
  if (measurer) return measurer->Measure(*this, maxWidth);
  int n = 0;
  // VisibleText has already removed the markup, so removal is off here; 4 characters at size 40
  // give 80 by 40.
  ForEachShown(VisibleText(), false, [&](std::string_view) { return ++n, true; });
  return {static_cast<float>(n) * fontSize * 0.5f, static_cast<float>(fontSize)};
}

void Text::AppendDrawItems(const DrawContext& ctx, std::vector<DrawItem>& out) const {
  if (text.empty() || maxVisibleCharacters == 0) return;
  DrawItem item;
  item.kind = DrawKind::Text;
  item.source = DrawSource::Text;
  item.object = ctx.object;
  item.color = color * stateTint;
  item.color.a *= ctx.groupAlpha;
  item.sortingOrder = ctx.sortingOrder;
  item.text = text;
  item.font = font;
  item.alignment = alignment;
  item.richText = richText;
  item.visibleCharacters = maxVisibleCharacters;
  ctx.Place(item, ctx.rect);
  // The font scales with the node's vertical scale on the screen.
  float pixels_per_unit = ctx.toWorld.ApplyVector({0, 1, 0}).Length() * ctx.mapping->pixelsPerWorldUnit();
  // A vertical scale of 0.01 at 100 pixels per world unit leaves size 40 at 40 pixels.
  item.fontPixels = static_cast<float>(fontSize) * pixels_per_unit;
  out.push_back(std::move(item));
}

}  // namespace engine
