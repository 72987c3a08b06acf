#pragma once
#include <string>

#include "engine/ui/graphic.hpp"
#include "engine/ui/text_alignment.hpp"

namespace engine {

class TextMeasurer;

// A text label: data only. The backend lays it out in the object's rectangle.
class Text : public Graphic {
 public:
  std::string text;
  std::string font;  // a font name the backend resolves; empty: its default font
  int fontSize = 40;  // canvas units
  TextAlignment alignment = TextAlignment::UpperLeft;
  // "<b>", "<i>", "<size=..>" and "<color=..>" markup is interpreted, not shown.
  bool richText = true;
  // How many characters show (markup not counted), for typing effects; -1: all.
  int maxVisibleCharacters = -1;

  // The characters shown without markup (when richText), cut to maxVisibleCharacters.
  std::string VisibleText() const;
  // The same for any string: markup left out when `rich`, cut to `visible` characters
  // (UTF-8 code points; -1 for all). Renderers use it on the texts of the draw list.
  static std::string ShownText(const std::string& text, bool rich, int visible);
  // Number of characters without markup (UTF-8 code points).
  int characterCount() const;
  // Size of the text as the measurer lays it out; without one, a rough estimate (one line,
  // each character half the font size wide).
  Vec2 PreferredSize(const TextMeasurer* measurer, float maxWidth = 0) const;

  void AppendDrawItems(const DrawContext& ctx, std::vector<DrawItem>& out) const override;
};

}  // namespace engine
