/*
 * Draws a sum, offers it with four numbers and turns the player's hold into one outcome. Open has
 * the gate built and hands it the caller and the action; Awake attaches the buttons and calls Ask.
 * Ask fills shown_ and answer_, which Answer compares by button index. Answer and Close both end
 * in Finish, which removes the gate and, on a pass, runs the action.
 */
#include "flow/parental_gate.hpp"

#include <algorithm>
#include <vector>

#include "common/hold_button.hpp"
#include "engine/log/log.hpp"
#include "engine/scene/engine_context.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/world.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "scenes/parental_gate_builder.hpp"

namespace {

constexpr std::array<const char*, 10> kNumberWords{"zero", "one", "two",   "three", "four",
                                                   "five", "six", "seven", "eight", "nine"};
// Both terms from 2 to 9: sums from 4 to 18, easy for a grown-up, not for a small child.
constexpr int kLowest = 2, kHighest = 9;

}  // namespace

void ParentalGate::Open(engine::Component& caller, std::function<void()> action) {
  engine::Log& log = caller.context().log();
  if (!Enabled) {
    log.Info("Parental gate: switched off in the settings; going straight on");
    if (action) action();
    return;
  }
  if (Instance) {
    log.Info("Parental gate: already up; the new request is dropped");
    return;
  }
  ParentalGate& gate = BuildParentalGate(caller.world());
  gate.caller_ = &caller;
  gate.action_ = std::move(action);
  log.Info("Parental gate: shown (" + gate.questionText_ + ")");
}

void ParentalGate::Awake() {
  if (!ClaimInstance()) return;
  for (int i = 0; i < AnswerCount; ++i) {
    if (!answers[static_cast<size_t>(i)]) continue;
    answers[static_cast<size_t>(i)]->holdSeconds = HoldSeconds;
    answers[static_cast<size_t>(i)]->onHeld.Add([this, i] { Answer(i); });
  }
  if (closeButton) closeButton->onClick.Add(this, &ParentalGate::Close);
  Ask();
}

void ParentalGate::OnDestroy() {
  if (closeButton) closeButton->onClick.Remove(this, &ParentalGate::Close);
  // A duplicate on its way out must not clear the Instance that belongs to the first gate.
  if (Instance.get() == this) Instance.reset();
}

void ParentalGate::Ask() {
  std::uniform_int_distribution<int> term(kLowest, kHighest);
  const int a = term(random_), b = term(random_);
  answer_ = a + b;
  questionText_ = std::string("What is ") + kNumberWords[static_cast<size_t>(a)] + " plus " +
                  kNumberWords[static_cast<size_t>(b)] + "?";
  if (question) question->text = "Hold the answer for three seconds.\n" + questionText_;

  // The answer and three near misses, in random places.
  std::vector<int> near;
  // Candidates lie within 6 of the answer and not below 4, the smallest sum. For 4 they are 5 to
  // 10, for 18 they are 12 to 24 without 18; so there are at least six, enough for the three taken
  // below.
  for (int n = std::max(2 * kLowest, answer_ - 6); n <= answer_ + 6; ++n)
    if (n != answer_) near.push_back(n);
  std::shuffle(near.begin(), near.end(), random_);
  shown_[0] = answer_;
  for (size_t i = 1; i < shown_.size(); ++i) shown_[i] = near[i - 1];
  // Without this second shuffle the right number would always sit on the first button.
  std::shuffle(shown_.begin(), shown_.end(), random_);
  for (size_t i = 0; i < shown_.size(); ++i)
    if (answerLabels[i]) answerLabels[i]->text = std::to_string(shown_[i]);
}

void ParentalGate::Answer(int index) {
  if (shown_[static_cast<size_t>(index)] == answer_) Finish(true, "passed");
  else Finish(false, "a wrong answer; nothing opened");
}

void ParentalGate::Close() { Finish(false, "closed; nothing opened"); }

void ParentalGate::Finish(bool passed, const char* outcome) {
  // The first outcome wins: another hold or a close after it changes nothing.
  if (finished_) return;
  finished_ = true;
  world().Destroy(&object());
  if (!passed) {
    context().log().Info(std::string("Parental gate: ") + outcome);
    return;
  }
  if (!caller_) {
    context().log().Info("Parental gate: passed, but the screen that asked is gone; nothing opened");
    return;
  }
  context().log().Info("Parental gate: passed");
  // Moved into a local and run as the last step, so no member of the gate is used once the action
  // has started.
  auto action = std::move(action_);
  if (action) action();
}
