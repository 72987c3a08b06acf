/*
 * Checks how pointer events travel from the graphic under the pointer to the component that
 * handles them. Buttons, event hooks and scroll rects are built on a test canvas and driven by
 * taps, presses, drags or raw touches, with callbacks counting or recording what arrives. The
 * tests settle who gets an event when objects overlap, when a drag replaces a click, and that a
 * throwing callback is logged without stopping the rest.
 */
#include <gtest/gtest.h>

#include "engine/input/input_system.hpp"
#include "engine/scene/world.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/pointer_event_hook.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "tests/engine/ui/ui_scene.hpp"

using engine::PointerEventKind;
using engine::Vec2;
using namespace ui_scene;

TEST(Button, ClicksOnlyWhenInteractableButAlwaysCatchesTheTap) {
  struct Case {
    const char* setup;
    bool clicked;
  };
  for (const Case& c : {Case{"interactable", true}, Case{"not interactable", false}, Case{"group not interactable", false}}) {
    SCOPED_TRACE(c.setup);
    std::string setup = c.setup;
    engine::TestApp t;
    auto& canvas = MakeCanvas(t);
    // Behind shares its centre with Play and is larger, 300 against 200 units, so a tap on that
    // centre would reach it if Play let the tap through.
    auto& behind = MakeImage(canvas, "Behind", {500, 500}, {300, 300}).object().AddComponent<engine::Button>();
    auto& panel = MakeBox(canvas, "Panel", {960, 540}, {1920, 1080});
    auto& button_image = MakeImage(panel, "Play", {500, 500}, {200, 200});
    auto& button = button_image.object().AddComponent<engine::Button>();
    int clicks = 0, behind_clicks = 0;
    button.onClick.Add([&] { ++clicks; });
    behind.onClick.Add([&] { ++behind_clicks; });
    if (setup == "not interactable") button.interactable = false;
    // The group sits on the parent, so the button has to take its state from an ancestor as well
    // as from its own flag.
    if (setup == "group not interactable") panel.AddComponent<engine::CanvasGroup>().interactable = false;

    EXPECT_TRUE(t.Tap("Canvas/Panel/Play"));
    EXPECT_EQ(clicks, c.clicked ? 1 : 0);
    EXPECT_EQ(behind_clicks, 0);  // covered, whatever the button's state
    EXPECT_FALSE(t.Tap("Canvas/Behind"));  // its centre is under the button
    t.Step();
    EXPECT_EQ(button_image.stateTint, c.clicked ? button.normalColor : button.disabledColor);
  }
}

TEST(Button, PressedLookWhilePressedAndThrowingHandlersAreLogged) {
  engine::TestApp t;
  auto& canvas = MakeCanvas(t);
  auto& image = MakeImage(canvas, "Ok", {960, 540}, {200, 100});
  auto& button = image.object().AddComponent<engine::Button>();
  // The exception must be caught during Release: the button still returns to its normal look and
  // the message ends up in the log.
  button.onClick.Add([] { throw std::runtime_error("boom"); });
  ASSERT_TRUE(t.Press("Canvas/Ok"));
  EXPECT_TRUE(button.isPressed());
  EXPECT_EQ(image.stateTint, button.pressedColor);
  t.Release();
  EXPECT_FALSE(button.isPressed());
  EXPECT_EQ(image.stateTint, button.normalColor);
  EXPECT_TRUE(t.logs().Contains("boom"));
  t.Step();  // the frame goes on
  // Releasing elsewhere is no click.
  int clicks = 0;
  // Removes the throwing handler, so the count below comes from the new one alone.
  button.onClick.Clear();
  button.onClick.Add([&] { ++clicks; });
  t.Press("Canvas/Ok");
  // The button covers x 860 to 1060 and y 490 to 590, so this point is well outside it when the
  // pointer is released.
  t.MoveTo({100, 100});
  t.Release();
  EXPECT_EQ(clicks, 0);
}

TEST(PointerEventHook, RoutesToTheNearestAncestorWithAnEntryOfTheKind) {
  engine::TestApp t;
  auto& canvas = MakeCanvas(t);
  auto& egg = MakeBox(canvas, "Egg", {960, 540}, {300, 400});
  auto& hook = egg.AddComponent<engine::PointerEventHook>();
  auto& shell = MakeBox(egg, "Shell", {0, 0}, {0, 0});
  // Stretching makes the shell fill the egg, so taps on the egg land on the shell, which has no
  // hook, and have to climb to the parent.
  shell.rectTransform()->Stretch();
  shell.AddComponent<engine::Image>();  // the graphic is a child without handlers
  std::vector<std::string> seen;
  // The recorder refers to seen and copies just the pointer in what, so seen must outlive the
  // hook's callbacks and the names must be literals.
  auto record = [&](const char* what) { return [&seen, what](const engine::PointerEventData&) { seen.push_back(what); }; };
  hook.AddListener(PointerEventKind::Click, record("click 1"));
  hook.AddListener(PointerEventKind::Down, record("down"));
  hook.AddListener(PointerEventKind::Up, record("up"));
  hook.AddListener(PointerEventKind::Enter, record("enter"));
  hook.AddListener(PointerEventKind::Exit, record("exit"));
  // Added to the list directly because AddListener would join the existing Click entry instead of
  // making a second one.
  hook.triggers.push_back({PointerEventKind::Click, {}});
  hook.triggers.back().callback.Add(record("click 2"));  // a second entry of the same kind
  // This joins the first Click entry and so runs before the second. Seeing "click 2" afterwards
  // shows that the exception did not cut off the later entry.
  hook.AddListener(PointerEventKind::Click, [](const engine::PointerEventData&) { throw std::runtime_error("bad egg"); });

  EXPECT_TRUE(t.Tap("Canvas/Egg"));
  EXPECT_EQ(seen, (std::vector<std::string>{"enter", "down", "up", "click 1", "click 2", "exit"}));
  // Five kinds make five entries, and the one pushed by hand is the sixth.
  EXPECT_EQ(hook.triggers.size(), 6u);  // the throwing callback joined the first click entry
  EXPECT_TRUE(t.logs().Contains("bad egg"));

  seen.clear();
  egg.SetActive(false);  // a hidden egg takes no taps
  EXPECT_FALSE(t.Tap("Canvas/Egg"));
  EXPECT_TRUE(seen.empty());
}

TEST(ScrollRect, DragScrollsWithClampingInsteadOfClicking) {
  struct Case {
    const char* name;
    Vec2 drag;         // canvas units, x negative to the left
    bool horizontal;
    float content_x;   // content's anchored x afterwards
    int clicks;
  };
  // The content may move between 0 and 1000 - 3000 = -2000, so a drag of -5000 stops at -2000 and
  // one of 700 stays at 0. The wobble is under 8 units long and still counts as a click.
  const Case cases[] = {
      {"small wobble is a click", {-6, 5}, true, 0, 1},
      {"drag scrolls, vertical off", {-500, 30}, true, -500, 0},
      {"drag past the end clamps", {-5000, 0}, true, -2000, 0},
      {"drag past the start clamps", {700, 0}, true, 0, 0},
      {"horizontal off: no scroll, still no click", {-500, 0}, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::TestApp t;
    auto& canvas = MakeCanvas(t);
    // A 1000-unit-wide view of a 3000-unit-wide row of buttons.
    auto& view = MakeBox(canvas, "View", {960, 540}, {1000, 300});
    auto& scroll = view.AddComponent<engine::ScrollRect>();
    view.AddComponent<engine::Image>();
    auto& content = view.CreateChild("Content");
    content.AddRectTransform().Place({0, 0.5f}, {0, 0}, {3000, 300});
    // With the pivot on the left edge, anchored x = 0 lines the content's left edge up with the
    // view's, and scrolling right makes x negative.
    content.rectTransform()->SetPivot({0, 0.5f});
    scroll.content = &content;
    scroll.vertical = false;
    scroll.horizontal = c.horizontal;
    auto& theme = content.CreateChild("Theme");
    theme.AddRectTransform().Place({0, 0.5f}, {250, 0}, {200, 200});
    theme.AddComponent<engine::Image>();
    int clicks = 0;
    // The button lies inside the content, so press and release can both fall on it while it
    // scrolls along; the click has to be dropped because a drag took place.
    theme.AddComponent<engine::Button>().onClick.Add([&] { ++clicks; });
    Vec2 start{960 - 500 + 250 + 100, 540};  // the theme button's centre
    t.Drag(start, start + c.drag, 0.25);
    EXPECT_NEAR(content.rectTransform()->anchoredPosition().x, c.content_x, 1e-2);
    EXPECT_NEAR(content.rectTransform()->anchoredPosition().y, 0, 1e-4);
    EXPECT_EQ(clicks, c.clicks);
    EXPECT_FALSE(scroll.dragging());
  }
}

TEST(ScrollRect, NormalizedPositionRunsFromStartToEnd) {
  engine::TestApp t;
  auto& canvas = MakeCanvas(t);
  auto& view = MakeBox(canvas, "View", {960, 540}, {1000, 300});
  auto& scroll = view.AddComponent<engine::ScrollRect>();
  auto& content = view.CreateChild("Content");
  content.AddRectTransform().Place({0, 0.5f}, {0, 0}, {3000, 300});
  content.rectTransform()->SetPivot({0, 0.5f});
  content.rectTransform()->SetAnchoredPosition({0, 0});
  scroll.content = &content;
  EXPECT_NEAR(scroll.normalizedPosition().x, 0, 1e-5);
  // The scrollable length is 3000 - 1000 = 2000, so position 1 puts the content at -2000 and 0.25
  // would put it at -500.
  scroll.SetNormalizedPosition({1, 0});
  EXPECT_NEAR(content.rectTransform()->anchoredPosition().x, -2000, 1e-2);
  scroll.SetNormalizedPosition({0.25f, 0});
  EXPECT_NEAR(scroll.horizontalNormalizedPosition(), 0.25f, 1e-5);
}

TEST(InputSystem, ExtraTouchesIgnoredWithoutMultiTouchAndHeldState) {
  // The same two-finger sequence runs with multi-touch off and on, and the outcome may differ for
  // the second finger alone.
  for (bool multi : {false, true}) {
    SCOPED_TRACE(multi);
    engine::TestApp t;
    t.host().SetMultiTouch(multi);
    auto& canvas = MakeCanvas(t);
    int clicks_a = 0, clicks_b = 0;
    MakeImage(canvas, "A", {300, 300}, {200, 200}).object().AddComponent<engine::Button>().onClick.Add([&] { ++clicks_a; });
    MakeImage(canvas, "B", {900, 300}, {200, 200}).object().AddComponent<engine::Button>().onClick.Add([&] { ++clicks_b; });
    auto& input = t.app().input();
    EXPECT_FALSE(input.pointerHeld());
    input.PointerDown(1, t.CanvasToScreen({300, 300}));
    input.PointerDown(2, t.CanvasToScreen({900, 300}));
    t.Step();
    EXPECT_TRUE(input.pointerHeld());
    // Lifting the second finger must not end the first one's press. Without multi-touch this
    // finger was ignored when it went down, so lifting it clicks nothing.
    input.PointerUp(2, t.CanvasToScreen({900, 300}));
    t.Step();
    EXPECT_EQ(clicks_b, multi ? 1 : 0);
    EXPECT_TRUE(input.pointerHeld());  // the first finger is still down
    input.PointerUp(1, t.CanvasToScreen({300, 300}));
    t.Step();
    EXPECT_EQ(clicks_a, 1);
    EXPECT_FALSE(input.pointerHeld());
  }
}
