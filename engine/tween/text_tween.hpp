#pragma once
#include <functional>
#include <string>

#include "engine/tween/tween_core.hpp"

namespace engine {

// Types a string in letter by letter: at eased progress s the first floor(s × letters)
// letters show. Letters are UTF-8 code points; rich-text tags (<...>) count as no letter
// and come in whole with the letter after them.
class TextTween final : public TweenCore {
 public:
  TextTween(TweenRunner& runner, std::function<void(std::string)> setter, std::string text, double duration);

  // Letters of `text`, tags not counted.
  static size_t LetterCount(const std::string& text);
  // The shortest prefix of `text` holding `letters` letters (tags after the last one left out).
  static std::string Prefix(const std::string& text, size_t letters);

 protected:
  void Apply(double position) override;

 private:
  std::function<void(std::string)> setter_;
  std::string text_;
  size_t letters_;
  size_t shown_ = static_cast<size_t>(-1);
};

}  // namespace engine
