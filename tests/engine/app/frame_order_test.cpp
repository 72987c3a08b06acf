#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/input_system.hpp"
#include "engine/tween/tween_runner.hpp"
#include "engine/ui/pointer_event_hook.hpp"
#include "engine/ui/renderer.hpp"
#include "tests/engine/ui/ui_scene.hpp"

using Journal = std::vector<std::string>;

namespace {

// Fixed steps only reach started components, so the one that journals them starts a frame
// earlier than the one whose Start is journalled.
struct Starter : engine::Component {
  Journal* j = nullptr;
  void Start() override { j->push_back("start"); }
};

struct Phases : engine::Component {
  Journal* j = nullptr;
  void FixedUpdate() override { j->push_back("fixed"); }
  void Update() override { j->push_back("update"); }
  void LateUpdate() override { j->push_back("late"); }
  void OnDestroy() override { j->push_back("destroyed"); }
};

struct JournalRenderer : engine::Renderer {
  Journal* j = nullptr;
  void Draw(engine::World&) override { j->push_back("draw"); }
};

}  // namespace

// One frame carries out every phase once, in the documented order.
TEST(FrameLoop, PhasesRunInTheirOrder) {
  Journal j;  // outlives the app
  engine::TestApp t;
  JournalRenderer renderer;
  renderer.j = &j;
  t.app().SetRenderer(&renderer);
  t.app().scenes().Register("Next", [&](engine::World&) {
    j.push_back("load");
    auto& canvas = ui_scene::MakeCanvas(t);
    auto& button = ui_scene::MakeImage(canvas, "Button", {960, 540}, {200, 200});
    button.object().AddComponent<engine::PointerEventHook>().AddListener(engine::PointerEventKind::Down,
                                                                         [&](const auto&) { j.push_back("input"); });
  });
  auto& phases = t.world().CreateObject("Phases").AddComponent<Phases>();
  phases.j = &j;
  phases.object().MarkPersistent();
  t.Step(0);
  // Everything below is asked for between two frames; the next one carries it all out.
  j.clear();
  t.app().scenes().LoadScene("Next");
  t.app().input().PointerDown(0, t.CanvasToScreen({960, 540}));
  phases.object().AddComponent<Starter>().j = &j;
  phases.StartRoutine([](Journal& log) -> engine::Routine {
    co_await engine::NextFrame();
    log.push_back("routine");
    co_await engine::EndOfFrame();
    log.push_back("end of frame");
  }(j));
  t.app().tweens().DelayedCall(0, [&] { j.push_back("tween"); });
  t.world().Destroy(&phases.object());
  t.Step(0.025);  // one fixed step of 0.02 s
  EXPECT_EQ(j, (Journal{"load", "input", "fixed", "start", "update", "routine", "tween", "late", "draw",
                        "end of frame", "destroyed"}));
  t.app().SetRenderer(nullptr);
}
