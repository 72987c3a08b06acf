/*
 * Exercises the scene helpers on live objects in a test application: pointer listeners, searches
 * through the hierarchy, canvases, pivots, alpha thresholds, pooled clones, rectangle hits and
 * asset lookup. The Scene fixture owns the application and links it to the static helpers, and
 * Pool adds a template and a spawner to it. Most effects are read back straight after the call,
 * while work left to a component's first frame needs a Step before its check.
 */
#include <gtest/gtest.h>

#include "common/alpha_hit.hpp"
#include "common/app_link.hpp"
#include "common/load_source.hpp"
#include "common/master.hpp"
#include "common/master_custom.hpp"
#include "common/non_rectangular_button_click.hpp"
#include "common/object_pool.hpp"
#include "common/rect_detection.hpp"
#include "engine/host/fake_host.hpp"
#include "engine/scene/template_registry.hpp"
#include "engine/testing/test_app.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"

namespace {

using engine::PointerEventKind;
using Orvik::Common::Master;

// The link is declared after the application it refers to, so it is built second and released
// first. Swapping the two members would break both.
struct Scene : ::testing::Test {
  engine::TestApp t;
  Orvik::Common::AppLink::Scope link{t.app()};
  engine::SceneObject& Make(const char* name, engine::SceneObject* parent = nullptr) {
    return t.world().CreateObject(name, parent);
  }
};

TEST_F(Scene, PointerListenersShareTheFirstEntryOfAKind) {
  auto& hook = Make("Egg").AddComponent<engine::PointerEventHook>();
  int a = 0, b = 0;
  auto idA = Master::AddPointerEventListener(hook, PointerEventKind::Click, [&](const auto&) { ++a; });
  MasterCustom::AddPointerEventListener(hook, PointerEventKind::Click, [&](const auto&) { ++b; });
  // The second listener comes in through MasterCustom, yet it must join the entry that Master
  // created instead of adding another one of the same kind.
  ASSERT_EQ(hook.triggers.size(), 1u);
  EXPECT_EQ(hook.triggers[0].callback.size(), 2u);
  hook.OnPointer(PointerEventKind::Click, {});
  Master::RemovePointerEventListener(hook, PointerEventKind::Click, idA);
  Master::RemovePointerEventListener(hook, PointerEventKind::Down, idA);  // no such entry
  hook.OnPointer(PointerEventKind::Click, {});
  // The first click reached both listeners, and the second came after idA was removed.
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 2);
  Master::RemovePointerEventListener(hook, PointerEventKind::Click, 0);
  ASSERT_EQ(hook.triggers.size(), 1u);  // the entry stays
  Master::AddPointerEventListener(hook, PointerEventKind::Down, [](const auto&) {});
  // This drops the whole entry with its callbacks, unlike removal by id, so the Down entry moves
  // up to index 0.
  Master::RemoveAllPointerEventListener(hook, PointerEventKind::Click);
  ASSERT_EQ(hook.triggers.size(), 1u);
  EXPECT_EQ(hook.triggers[0].kind, PointerEventKind::Down);
}

TEST_F(Scene, GetChildByNameSearchesItselfAndInactiveDescendantsDepthFirst) {
  auto& root = Make("Panel");
  auto& a = Make("A", &root);
  auto& deep = Make("Target", &a);
  Make("Target", &root);
  a.SetActive(false);
  EXPECT_EQ(Master::GetChildByName(root, "Panel"), &root);
  // Both children are called "Target". The deeper one wins because the subtree of A is finished
  // before the root's next child is looked at, even though A is inactive.
  EXPECT_EQ(Master::GetChildByName(root, "Target"), &deep);
  EXPECT_EQ(Master::GetChildByName(root, "target"), nullptr);
}

TEST_F(Scene, FindAllObjectsOfTypeSkipsPersistentObjects) {
  auto& kept = Make("Kept");
  kept.AddComponent<engine::Image>();
  kept.MarkPersistent();
  auto& scene = Make("Scene");
  auto& hidden = Make("Hidden", &scene);
  auto& img = hidden.AddComponent<engine::Image>();
  hidden.SetActive(false);
  // The image on the inactive object is listed and the one on the persistent object is not.
  EXPECT_EQ(Master::FindAllObjectsOfType<engine::Image>(), std::vector<engine::Image*>{&img});
}

TEST_F(Scene, PlatformAndOrientation) {
  EXPECT_FALSE(Master::IsAndroid());
  t.host().SetPlatform(engine::PlatformKind::Android);
  EXPECT_TRUE(Master::IsAndroid());
  t.host().SetPlatform(engine::PlatformKind::Editor);
  t.host().device.operatingSystem = "Windows 11";
  // In the editor the answer is still Android here, although the operating system reads as
  // Windows.
  EXPECT_TRUE(Master::IsAndroid());
  EXPECT_FALSE(Master::IsPortrait());
  t.host().width = 1080;
  t.host().height = 1080;
  // Portrait needs a height strictly greater than the width, so a square screen does not count.
  EXPECT_FALSE(Master::IsPortrait());
  t.host().height = 1920;
  EXPECT_TRUE(Master::IsPortrait());
  EXPECT_FALSE(Master::HasTouchScreen());
}

TEST_F(Scene, ChangeAlphaKeepsTheColour) {
  auto& text = Make("Label").AddComponent<engine::Text>();
  text.color = {0.2f, 0.4f, 0.6f, 1};
  Master::ChangeAlpha(text, 0.25f);
  EXPECT_EQ(text.color, (engine::Color{0.2f, 0.4f, 0.6f, 0.25f}));
}

TEST_F(Scene, TopmostAndNearestCanvas) {
  auto& outer = Make("Canvas");
  auto& outerCanvas = outer.AddComponent<engine::Canvas>();
  auto& inner = Make("Inner", &outer);
  auto& innerCanvas = inner.AddComponent<engine::Canvas>();
  auto& image = Make("Image", &inner).AddComponent<engine::Image>();
  // Both searches walk up from the image: one keeps the outermost canvas, the other stops at the
  // first.
  EXPECT_EQ(Master::GetTopmostCanvas(image), &outerCanvas);
  EXPECT_EQ(Master::GetNearestCanvas(image), &innerCanvas);
  auto& loose = Make("Loose").AddComponent<engine::Image>();
  EXPECT_EQ(Master::GetTopmostCanvas(loose), nullptr);
}

TEST_F(Scene, SetPivotKeepsTheRectangleInPlace) {
  auto& parent = Make("Parent");
  parent.AddRectTransform().SetSizeDelta({1000, 800});
  // A placed rectangle has a fixed size, while a stretched one takes its size from the parent, so
  // the position has to be corrected for both kinds of anchors.
  for (bool stretched : {false, true}) {
    auto& o = Make("Box", &parent);
    auto& rt = o.AddRectTransform();
    if (stretched) rt.Stretch(10, 20, 30, 40);
    else rt.Place({0.5f, 0.5f}, {30, -20}, {200, 100});
    // Uneven scale and rotation show whether the pivot shift goes through the local transform. For
    // the 200 by 100 box, moving the pivot from the centre to (0, 1) is a shift of (-100, 50),
    // scaled to (-200, 25) and then turned by 30 degrees. Adding the raw shift would move the
    // corners.
    o.transform().SetLocalScale({2, 0.5f, 1});
    o.transform().SetLocalEulerAngles({0, 0, 30});
    // Turns a fraction of the rectangle into a world point. It reads rect() again on each call,
    // because the local rectangle changes with the pivot while the world corner must not.
    auto corner = [&](engine::Vec2 f) {
      engine::Rect r = rt.rect();
      return o.transform().localToWorld().Apply(engine::Vec3(r.min() + r.size() * f)).xy();
    };
    const engine::Vec2 before0 = corner({0, 0}), before1 = corner({1, 1});
    Master::SetPivot(o, {0, 1});
    EXPECT_EQ(rt.pivot(), (engine::Vec2{0, 1}));
    EXPECT_NEAR(corner({0, 0}).x, before0.x, 1e-3) << stretched;
    EXPECT_NEAR(corner({0, 0}).y, before0.y, 1e-3) << stretched;
    EXPECT_NEAR(corner({1, 1}).x, before1.x, 1e-3) << stretched;
    EXPECT_NEAR(corner({1, 1}).y, before1.y, 1e-3) << stretched;
  }
}

TEST_F(Scene, AlphaThresholds) {
  auto& egg = Make("Egg");
  auto& image = egg.AddComponent<engine::Image>();
  egg.AddComponent<Orvik::Common::AlphaHit>();
  // AlphaHit applies its threshold while it is being added, so no frame is needed.
  EXPECT_FLOAT_EQ(image.alphaHitTestMinimumThreshold, 0.1f);
  auto& button = Make("Button");
  auto& buttonImage = button.AddComponent<engine::Image>();
  // The threshold is assigned after the component has been added, so it has to be read later than
  // that; the first frame does it.
  button.AddComponent<NonRectangularButtonClick>().alphaThreshold = 0.5f;
  EXPECT_EQ(buttonImage.alphaHitTestMinimumThreshold, 0);  // set on its first frame
  t.Step();
  EXPECT_FLOAT_EQ(buttonImage.alphaHitTestMinimumThreshold, 0.5f);
}

struct Pool : Scene {
  // Counts how often the template is built, which tells a reused object from a new clone.
  int clones = 0;
  engine::SceneObject* spawner = nullptr;
  void SetUp() override {
    t.app().templates().Register("Balloon", [this](engine::World& w, engine::SceneObject* parent) -> engine::SceneObject& {
      ++clones;
      return w.CreateObject("Balloon", parent);
    });
    spawner = &Make("Spawner");
    // Away from the origin, local and world positions differ, so a mix-up between them shows.
    spawner->transform().SetLocalPosition({5, 0, 0});
  }
};

TEST_F(Pool, ReusesWhatWasGivenBack) {
  Orvik::Common::ObjectPool pool("Balloon", *spawner);
  std::vector<std::string> removed;
  pool.OnObjRemoved = [&](engine::SceneObject& o) { removed.push_back(o.name()); };
  engine::SceneObject* first = pool.GetObjInPool();
  ASSERT_TRUE(first);
  EXPECT_EQ(clones, 1);
  EXPECT_EQ(first->parent(), spawner);
  auto& elsewhere = Make("Elsewhere");
  first->SetParent(&elsewhere);
  elsewhere.transform().SetLocalPosition({1, 2, 0});
  // Taken after both moves, so that the return to the spawner is checked to keep the world
  // position and not the local one.
  const engine::Vec3 world = first->transform().position();
  pool.RemoveObj(*first);
  EXPECT_EQ(first->parent(), spawner);
  EXPECT_EQ(first->transform().position(), world);
  EXPECT_EQ(pool.GetObjInPool(), first);
  EXPECT_EQ(clones, 1);
  auto& stranger = Make("Stranger");
  // This object did not come from the pool, so it must neither enter the lists nor reach
  // OnObjRemoved.
  pool.RemoveObj(stranger);
  EXPECT_EQ(removed, std::vector<std::string>{"Balloon"});
  EXPECT_EQ(pool.ListCurrent().size(), 1u);
}

TEST_F(Pool, GivesAllBackInOrderAndDestroysOnlyTheAvailable) {
  Orvik::Common::ObjectPool pool("Balloon", *spawner);
  auto* a = pool.GetObjInPool();
  auto* b = pool.GetObjInPool();
  auto* c = pool.GetObjInPool();
  pool.RemoveObj(*b);
  pool.RemoveAllCurrentObj();
  ASSERT_EQ(pool.ListAvailable().size(), 3u);
  // b was given back first and holds index 0; a and c follow in the order they were handed out.
  EXPECT_EQ(pool.ListAvailable()[1], a);
  EXPECT_EQ(pool.ListAvailable()[2], c);
  auto* again = pool.GetObjInPool();
  // One object is out again, so this destroys the two still waiting and leaves the one in use.
  pool.DestroyListAvailable();
  t.Step();
  EXPECT_TRUE(pool.ListAvailable().empty());
  EXPECT_EQ(pool.ListCurrent().size(), 1u);
  EXPECT_EQ(pool.ListCurrent()[0], again);
}

TEST_F(Pool, MissingTemplateGivesNullWithAnError) {
  Orvik::Common::ObjectPool pool("Nothing", *spawner);
  EXPECT_EQ(pool.GetObjInPool(), nullptr);
  EXPECT_EQ(t.logs().Count("no template \"Nothing\"", engine::LogLevel::Error), 1u);
}

TEST_F(Scene, RectDetectionEdgesAndNearestPoint) {
  auto& o = Make("Slot");
  o.AddRectTransform().Place({0.5f, 0.5f}, {0, 0}, {200, 100});
  o.transform().SetLocalPosition({10, 20, 0});
  Orvik::ActionLib::RectDetection area(o.transform(), 0.5f);
  // Half of 200 by 100 is 100 by 50. Centred on (10, 20), it spans x from -40 to 60 and y from -5
  // to 45.
  EXPECT_EQ(area.rect, (engine::Rect{-40, -5, 100, 50}));
  struct Case {
    engine::Vec3 p;
    bool in;
  };
  // The lower edges belong to the area and the upper ones do not; z is ignored, as the first case
  // shows.
  for (auto c : {Case{{-40, -5, 3}, true}, Case{{59.99f, 44.99f}, true}, Case{{60, 0}, false}, Case{{0, 45}, false},
                 Case{{-40.01f, 0}, false}})
    EXPECT_EQ(area.CheckIn(c.p), c.in) << c.p.x << "," << c.p.y;
  EXPECT_EQ(area.NearPos({0, 0, 7}), (engine::Vec3{0, 0, 7}));
  // x and y are clamped to the edges and z is kept. The result may lie on an upper edge, here x =
  // 60, which CheckIn counts as outside.
  EXPECT_EQ(area.NearPos({100, -50, 1}), (engine::Vec3{60, -5, 1}));
  EXPECT_TRUE(area.CheckIn(o.transform()));
}

TEST(LoadSourceWithoutApp, GivesNull) {
  // With no application linked, the lookup gives null instead of failing.
  EXPECT_EQ(Orvik::Common::LoadSource::LoadObject<engine::Sprite>("UI/Logo.png"), nullptr);
}

TEST(LoadSourceContent, TypedLookup) {
  // This test needs real assets, so it opens the application on the content folder instead of
  // using the fixture.
  engine::TestApp t(engine::TestApp::Options{KIBLO_CONTENT_DIR, {}});
  Orvik::Common::AppLink::Scope link(t.app());
  EXPECT_TRUE(Orvik::Common::LoadSource::LoadObject<engine::Sprite>("UI/Logo.png"));
  EXPECT_EQ(Orvik::Common::LoadSource::LoadObject<engine::Sprite>("UI/None.png"), nullptr);
}

}  // namespace
