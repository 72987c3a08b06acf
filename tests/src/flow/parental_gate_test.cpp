#include <gtest/gtest.h>

#include <array>
#include <random>
#include <sstream>
#include <string>

#include "common/hold_button.hpp"
#include "engine/scene/engine_context.hpp"
#include "engine/scene/rect_transform.hpp"
#include "engine/scene/world.hpp"
#include "engine/testing/test_app.hpp"
#include "engine/time/time.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/camera.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "flow/parental_gate.hpp"

namespace {

const std::string kGate = "ParentalGateCanvas";
const std::string kDialog = kGate + "/Dialog";
const std::string kClose = kDialog + "/CloseButton";
const std::string kStore = "AdScreen/StoreButton";

std::string AnswerPath(int i) { return kDialog + "/Answers/Answer " + std::to_string(i + 1); }

// What an ad screen does with its store button: the gate first, the store page after.
class StoreOpener : public engine::Component {
 public:
  int opened = 0;
  void Ask() {
    ParentalGate::Open(*this, [this] { ++opened; });
  }
};

// A screen with a big store button under where the gate comes, as an ad screen has.
struct GateApp {
  engine::TestApp t;
  StoreOpener* opener = nullptr;

  GateApp() {
    t.world().CreateObject("Main Camera").AddComponent<engine::Camera>();
    auto& screen = t.world().CreateObject("AdScreen");
    screen.AddRectTransform();
    screen.AddComponent<engine::Canvas>().sortingOrder = 900;
    auto& store = t.world().CreateObject("StoreButton", &screen);
    store.AddRectTransform().Place({0.5f, 0.5f}, {0, 0}, {1600, 900});
    auto& image = store.AddComponent<engine::Image>();
    auto& button = store.AddComponent<engine::Button>();
    button.targetGraphic = &image;
    opener = &screen.AddComponent<StoreOpener>();
    button.onClick.Add(opener, &StoreOpener::Ask);
    t.Step();
  }

  bool GateUp() { return t.Find(kGate) != nullptr; }
  ParentalGate& gate() { return *ParentalGate::Instance; }
  // The sum as a grown-up reads it, answered.
  int Answer() {
    static const std::array<const char*, 10> words{"zero", "one", "two",   "three", "four",
                                                   "five", "six", "seven", "eight", "nine"};
    std::istringstream in(gate().questionText());
    std::string what, is, a, plus, b;
    in >> what >> is >> a >> plus >> b;
    EXPECT_EQ(what + " " + is + " " + plus, "What is plus");
    b.pop_back();  // '?'
    int sum = 0;
    for (const std::string& word : {a, b})
      for (size_t n = 0; n < words.size(); ++n)
        if (word == words[n]) sum += static_cast<int>(n);
    return sum;
  }
  int ButtonShowing(int number) {
    for (int i = 0; i < ParentalGate::AnswerCount; ++i)
      if (t.Find(AnswerPath(i) + "/Label")->GetComponent<engine::Text>()->text == std::to_string(number)) return i;
    ADD_FAILURE() << "no button shows " << number;
    return 0;
  }
  void Hold(const std::string& path, double seconds) {
    ASSERT_TRUE(t.Press(path)) << path;
    t.RunFor(seconds);
    t.Release();
    t.Step();
  }
};

struct GateSwitchedOff {
  GateSwitchedOff() { ParentalGate::Enabled = false; }
  ~GateSwitchedOff() { ParentalGate::Enabled = true; }
};

// The grown-up reads the sum and holds its answer for three seconds, even with game time
// stopped as an ad screen stops it; the store opens once and the gate goes.
TEST(ParentalGate, TheGrownUpAnswerPassesIt) {
  GateApp g;
  g.t.app().time().SetTimeScale(0);
  ASSERT_TRUE(g.t.Tap(kStore));
  ASSERT_TRUE(g.GateUp());
  EXPECT_EQ(g.t.logs().Count("Parental gate: shown (" + g.gate().questionText() + ")"), 1u);
  EXPECT_FALSE(g.t.Tap(kStore)) << "the veil takes the taps";
  const int right = g.ButtonShowing(g.Answer());
  auto* fill = g.t.Find(AnswerPath(right) + "/Fill")->GetComponent<engine::Image>();

  ASSERT_TRUE(g.t.Press(AnswerPath(right)));
  g.t.RunFor(1.5);
  EXPECT_NEAR(fill->fillAmount, 0.5f, 0.05f) << "the bar shows the hold";
  g.t.RunFor(1.4);
  EXPECT_EQ(g.opener->opened, 0) << "not before three seconds";
  g.t.RunFor(0.2);
  EXPECT_EQ(g.opener->opened, 1);
  g.t.Release();
  g.t.Step();
  EXPECT_FALSE(g.GateUp());
  EXPECT_EQ(g.t.logs().Count("Parental gate: passed"), 1u);
  EXPECT_EQ(g.t.app().time().timeScale(), 0) << "the screen under it is as it was";
  g.t.RunFor(1);
  EXPECT_EQ(g.opener->opened, 1);
}

// Letting go early starts the count again; a full hold on a wrong number, or the close
// button, takes the gate away with nothing opened and the screen under it as it was.
TEST(ParentalGate, ShortHoldsWrongAnswersAndCloseRunNothing) {
  GateApp g;
  ASSERT_TRUE(g.t.Tap(kStore));
  const int right = g.ButtonShowing(g.Answer());
  for (int i = 0; i < 3; ++i) g.Hold(AnswerPath(right), 2.0);
  EXPECT_TRUE(g.GateUp()) << "three holds of two seconds are not one of three";
  EXPECT_EQ(g.opener->opened, 0);

  g.Hold(AnswerPath((right + 1) % ParentalGate::AnswerCount), 3.1);
  EXPECT_FALSE(g.GateUp());
  EXPECT_EQ(g.t.logs().Count("Parental gate: a wrong answer; nothing opened"), 1u);

  ASSERT_TRUE(g.t.Tap(kStore)) << "the store button is there again";
  ASSERT_TRUE(g.GateUp());
  ASSERT_TRUE(g.t.Tap(kClose));
  g.t.Step();
  EXPECT_FALSE(g.GateUp());
  EXPECT_EQ(g.t.logs().Count("Parental gate: closed; nothing opened"), 1u);
  g.t.RunFor(5);
  EXPECT_EQ(g.opener->opened, 0);
  EXPECT_TRUE(g.t.Find(kStore)->activeInHierarchy());
}

// A gate passed after the screen that asked has gone opens nothing.
TEST(ParentalGate, NothingOpensForAScreenThatIsGone) {
  GateApp g;
  ASSERT_TRUE(g.t.Tap(kStore));
  const int right = g.ButtonShowing(g.Answer());
  g.t.world().Destroy(g.t.Find("AdScreen"));
  g.t.Step();
  g.Hold(AnswerPath(right), 3.1);
  EXPECT_FALSE(g.GateUp());
  EXPECT_EQ(g.t.logs().Count("the screen that asked is gone; nothing opened"), 1u);
}

TEST(ParentalGate, SwitchedOffTheActionRunsAtOnce) {
  GateSwitchedOff off;
  GateApp g;
  ASSERT_TRUE(g.t.Tap(kStore));
  EXPECT_EQ(g.opener->opened, 1);
  EXPECT_FALSE(g.GateUp());
}

// A child taps around for a minute: bursts of quick taps with pauses, anywhere, half of
// them on the gate's buttons, and the store button again whenever the gate has gone. Taps
// are short, so no answer is ever held long enough: the store never opens.
TEST(ParentalGate, RandomTapsForAMinuteNeverPassIt) {
  GateApp g;
  std::mt19937 random(20261223);
  std::uniform_real_distribution<double> unit(0, 1);
  auto between = [&](double lo, double hi) { return lo + (hi - lo) * unit(random); };
  int onAnswers = 0, openings = 0;
  double clock = 0;
  while (clock < 60) {
    const int burst = static_cast<int>(between(2, 7));
    for (int tap = 0; tap < burst; ++tap) {
      engine::Vec2 point{static_cast<float>(between(0, 1920)), static_cast<float>(between(0, 1080))};
      if (!g.GateUp()) {
        ASSERT_TRUE(g.t.Tap(kStore));
        ++openings;
      } else if (unit(random) < 0.5) {
        const int target = static_cast<int>(between(0, ParentalGate::AnswerCount + 1));
        const std::string path = target < ParentalGate::AnswerCount ? AnswerPath(target) : kClose;
        onAnswers += target < ParentalGate::AnswerCount;
        ASSERT_TRUE(g.t.Press(path));
      } else {
        g.t.PressAt(point);
      }
      const double press = between(0.05, 0.6);
      g.t.RunFor(press);
      g.t.Release();
      const double gap = between(0.12, 0.4);
      g.t.RunFor(gap);
      clock += press + gap;
    }
    const double pause = between(0.5, 3);
    g.t.RunFor(pause);
    clock += pause;
  }
  EXPECT_EQ(g.opener->opened, 0);
  EXPECT_EQ(g.t.logs().Count("Parental gate: passed"), 0u);
  EXPECT_GT(onAnswers, 15) << "the answers were tapped a lot";
  EXPECT_GT(openings, 3) << "and the gate came again and again";
}

}  // namespace
