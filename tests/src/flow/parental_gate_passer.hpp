#pragma once
#include <gtest/gtest.h>

#include <array>
#include <sstream>
#include <string>

#include "engine/scene/scene_object.hpp"
#include "engine/testing/test_app.hpp"
#include "engine/ui/text.hpp"
#include "flow/parental_gate.hpp"

// The parental gate as a grown-up meets it in a test: up or not, and passed by reading the
// sum and holding its answer, through the engine's input.
namespace gate_test {

inline const std::string kGate = "ParentalGateCanvas";
inline const std::string kClose = kGate + "/Dialog/CloseButton";

inline std::string AnswerPath(int i) { return kGate + "/Dialog/Answers/Answer " + std::to_string(i + 1); }

inline bool GateUp(engine::TestApp& t) { return t.Find(kGate) != nullptr; }

// The sum of "What is seven plus five?".
inline int SumOf(const std::string& question) {
  static const std::array<const char*, 10> words{"zero", "one", "two",   "three", "four",
                                                 "five", "six", "seven", "eight", "nine"};
  std::istringstream in(question);
  std::string what, is, a, plus, b;
  in >> what >> is >> a >> plus >> b;
  if (!b.empty()) b.pop_back();  // '?'
  int sum = 0;
  for (const std::string& word : {a, b})
    for (size_t n = 0; n < words.size(); ++n)
      if (word == words[n]) sum += static_cast<int>(n);
  return sum;
}

// The button showing the right answer, or -1.
inline int RightButton(engine::TestApp& t) {
  if (!ParentalGate::Instance) return -1;
  const std::string sum = std::to_string(SumOf(ParentalGate::Instance->questionText()));
  for (int i = 0; i < ParentalGate::AnswerCount; ++i) {
    auto* label = t.Find(AnswerPath(i) + "/Label");
    if (label && label->GetComponent<engine::Text>()->text == sum) return i;
  }
  return -1;
}

inline void Hold(engine::TestApp& t, const std::string& path, double seconds) {
  ASSERT_TRUE(t.Press(path)) << path;
  t.RunFor(seconds);
  t.Release();
  t.Step();
}

// Holds the right answer a little past the hold time; true when the gate is up beforehand
// and gone afterwards.
inline bool PassParentalGate(engine::TestApp& t) {
  const int right = RightButton(t);
  if (!GateUp(t) || right < 0) return false;
  Hold(t, AnswerPath(right), ParentalGate::HoldSeconds + 0.1);
  return !GateUp(t);
}

// For tests about something else than the gate: it is off for the test's life.
struct GateSwitchedOff {
  GateSwitchedOff() { ParentalGate::Enabled = false; }
  ~GateSwitchedOff() { ParentalGate::Enabled = true; }
  GateSwitchedOff(const GateSwitchedOff&) = delete;
  GateSwitchedOff& operator=(const GateSwitchedOff&) = delete;
};

}  // namespace gate_test
