/*
 * Reveals a string over time. LetterCount and Prefix both walk the text with PieceAt, so their
 * counts agree, and Apply calls the setter only when the number of letters shown changes.
 */
#include "engine/tween/text_tween.hpp"

#include <cmath>
#include <utility>

namespace engine {

namespace {

// Byte length of the piece at `i`: a whole tag, or one UTF-8 code point. Sets `letter`.
size_t PieceAt(const std::string& s, size_t i, bool& letter) {
  if (s[i] == '<') {
    size_t close = s.find('>', i);
    if (close != std::string::npos) {
      letter = false;
      return close - i + 1;
    }
  }
  letter = true;
  auto c = static_cast<unsigned char>(s[i]);
  // A stray byte counts as one letter and a cut-off last character is trimmed to what is there, so
  // the result is at least 1 and the callers' loops keep advancing.
  size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
  return i + n <= s.size() ? n : s.size() - i;
}

}  // namespace

TextTween::TextTween(TweenRunner& runner, std::function<void(std::string)> setter, std::string text, double duration)
    : TweenCore(runner, Ease::Linear, duration),
      setter_(std::move(setter)),
      text_(std::move(text)),
      letters_(LetterCount(text_)) {}

size_t TextTween::LetterCount(const std::string& text) {
  size_t i = 0, n = 0;
  bool letter = false;
  while (i < text.size()) {
    i += PieceAt(text, i, letter);
    if (letter) ++n;
  }
  return n;
}

std::string TextTween::Prefix(const std::string& text, size_t letters) {
  size_t i = 0, n = 0, end = 0;
  bool letter = false;
  while (i < text.size() && n < letters) {
    size_t len = PieceAt(text, i, letter);
    i += len;
    if (letter) ++n, end = i;
  }
  return text.substr(0, end);
}

void TextTween::Apply(double position) {
  size_t shown = letters_;
  const double d = Duration();
  if (d > 0 && position < d) {
    float s = Eased(position);
    // The small addend absorbs float rounding: 0.7f times 10 is just under 7 and would floor to 6.
    double n = std::floor(static_cast<double>(s) * static_cast<double>(letters_) + 1e-6);
    shown = n <= 0 ? 0 : (n >= static_cast<double>(letters_) ? letters_ : static_cast<size_t>(n));
  }
  // shown_ starts at the largest size_t, so the first update gets past this test even with no
  // letters due, and clears the text.
  if (shown == shown_) return;
  shown_ = shown;
  // Prefix stops right after a letter, so the last step passes the whole text to bring in the
  // closing tags.
  if (setter_) setter_(shown == letters_ ? text_ : Prefix(text_, shown));
}

}  // namespace engine
