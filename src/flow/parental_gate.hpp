#pragma once
#include <array>
#include <functional>
#include <random>
#include <string>

#include "engine/scene/ref.hpp"
#include "engine/scene/single_instance.hpp"

namespace engine {
class Button;
class Text;
}  // namespace engine
class HoldButton;

// The parental gate: before anything leaves the game (a store page, another app), a
// grown-up answers a sum written in words by holding the right one of four number buttons
// for HoldSeconds. Taps never answer, however many and wherever they land, so a child
// tapping around does not get through. The right hold runs the action; a hold on a wrong
// number, or the close button, takes the gate away with nothing run. The veil under the
// dialog takes every other tap, and nothing else is touched (time scale, sound, the screen
// under it), so whatever was there is as it was. Real time throughout: it works over an ad
// screen that stopped game time.
class ParentalGate : public engine::SingleInstance<ParentalGate> {
 public:
  // The "parental_gate" setting; off, Open runs the action at once. Class-wide, set before
  // the first scene.
  static inline bool Enabled = true;
  static constexpr double HoldSeconds = 3;
  static constexpr int AnswerCount = 4;

  // The one call for every opener: shows the gate over `caller`'s world and runs `action`
  // once a grown-up passes it, only if `caller` is still alive then. With the gate switched
  // off the action runs at once. While a gate is up, another request is dropped (the veil
  // keeps the taps that could make one). Every outcome is one info line.
  static void Open(engine::Component& caller, std::function<void()> action);

  // --- set by the builder -----------------------------------------------------------------
  engine::Ref<engine::Text> question;
  std::array<engine::Ref<HoldButton>, AnswerCount> answers;
  std::array<engine::Ref<engine::Text>, AnswerCount> answerLabels;
  engine::Ref<engine::Button> closeButton;

  // The sum shown, as a grown-up reads it ("What is seven plus five?").
  const std::string& questionText() const { return questionText_; }

  // Becomes Instance (a duplicate destroys its own object), draws a question and attaches
  // the buttons.
  void Awake() override;
  void OnDestroy() override;

 private:
  void Ask();
  void Answer(int index);
  void Close();
  void Finish(bool passed, const char* outcome);

  engine::Ref<engine::Component> caller_;
  std::function<void()> action_;
  std::array<int, AnswerCount> shown_{};
  int answer_ = 0;
  std::string questionText_;
  bool finished_ = false;
  std::minstd_rand random_{std::random_device{}()};
};
