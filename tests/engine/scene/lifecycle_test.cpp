/*
 * Pins down when component hooks run, from the moment a component is added until it is destroyed,
 * and how objects are found and ordered in the tree. Recorder components write their hooks to a
 * journal, and the tests compare it whole, so a missing, extra or misplaced hook fails. Awake and
 * OnEnable come at once on an active object, while Start, Update and LateUpdate need a frame. A
 * test therefore has to step the app at the right moments, and some clear the journal first to
 * look at one phase alone.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/testing/test_app.hpp"
#include "recorder.hpp"

using engine::SceneObject;
using engine::TestApp;
using Journal = std::vector<std::string>;

TEST(Lifecycle, AddingToActiveObjectRunsAwakeAndEnableAtOnceAndStartNextFrame) {
  Journal j;  // outlives the app, whose shutdown still runs hooks
  TestApp t;
  auto& obj = t.world().CreateObject("A");
  auto& r = obj.AddComponent<Recorder>(j, "a");
  // Updates are left out of the journal unless asked for. Setting the flag after AddComponent is
  // early enough, since no update runs before the next Step.
  r.record_updates = true;
  EXPECT_EQ(j, (Journal{"a:Awake", "a:OnEnable"}));
  t.Step();
  EXPECT_EQ(j, (Journal{"a:Awake", "a:OnEnable", "a:Start", "a:Update", "a:LateUpdate"}));
}

TEST(Lifecycle, InactiveObjectDefersAwakeUntilFirstActive) {
  Journal j;  // outlives the app, whose shutdown still runs hooks
  TestApp t;
  auto& parent = t.world().CreateObject("P");
  parent.SetActive(false);
  auto& child = parent.CreateChild("C");
  child.AddComponent<Recorder>(j, "c");
  // A whole frame passes and even Awake stays away, because the child is inactive through its
  // parent although it was never switched off itself.
  t.Step();
  EXPECT_TRUE(j.empty());
  EXPECT_FALSE(child.activeInHierarchy());
  parent.SetActive(true);
  EXPECT_EQ(j, (Journal{"c:Awake", "c:OnEnable"}));
  // Going off and on again repeats OnDisable and OnEnable but not Awake. Start is absent from the
  // journal because no frame runs after the first activation.
  parent.SetActive(false);
  parent.SetActive(true);
  EXPECT_EQ(j, (Journal{"c:Awake", "c:OnEnable", "c:OnDisable", "c:OnEnable"}));
}

// A component created during another's Update starts in the following frame.
class Spawner : public engine::Component {
 public:
  explicit Spawner(Journal& j) : j_(j) {}
  void Update() override {
    // Update runs every frame, so without this flag each frame would spawn another child and the
    // journal would not match.
    if (done_) return;
    done_ = true;
    // The child's Awake and OnEnable are written during this call, inside the parent's Update. The
    // rest of its hooks wait for the next frame, even the LateUpdate of this one.
    auto& r = object().CreateChild("Spawned").AddComponent<Recorder>(j_, "s");
    r.record_updates = true;
  }

 private:
  Journal& j_;
  bool done_ = false;
};

TEST(Lifecycle, ComponentCreatedDuringUpdateStartsNextFrameBeforeItsFirstUpdate) {
  Journal j;  // outlives the app, whose shutdown still runs hooks
  TestApp t;
  t.world().CreateObject("Root").AddComponent<Spawner>(j);
  t.Step();  // the spawner's first Update creates the child: no Start or LateUpdate for it yet
  EXPECT_EQ(j, (Journal{"s:Awake", "s:OnEnable"}));
  j.clear();
  t.Step();
  EXPECT_EQ(j, (Journal{"s:Start", "s:Update", "s:LateUpdate"}));
}

TEST(Lifecycle, DestroyIsDeferredToFrameEndThenRefsReadEmpty) {
  Journal j;  // outlives the app, whose shutdown still runs hooks
  TestApp t;
  auto& parent = t.world().CreateObject("P");
  parent.AddComponent<Recorder>(j, "p");
  auto& child = parent.CreateChild("C");
  child.AddComponent<Recorder>(j, "c");
  engine::Ref<SceneObject> pref(&parent), cref(&child);
  engine::Ref<Recorder> rref(child.GetComponent<Recorder>());
  // Gets Start out of the way, so that after the clear the journal holds only what the destruction
  // writes.
  t.Step();
  j.clear();
  t.world().Destroy(&parent);
  EXPECT_TRUE(pref && cref && rref) << "still there until the end of the frame";
  // Destroying the parent takes the child along. Both receive OnDisable, parent first, before
  // either receives OnDestroy.
  t.Step();
  EXPECT_EQ(j, (Journal{"p:OnDisable", "c:OnDisable", "p:OnDestroy", "c:OnDestroy"}));
  EXPECT_FALSE(pref);
  EXPECT_FALSE(cref);
  EXPECT_FALSE(rref);
  EXPECT_EQ(t.Find("P"), nullptr);
}

TEST(Lifecycle, DestroyImmediateOfComponentRunsHooksAtOnce) {
  Journal j;  // outlives the app, whose shutdown still runs hooks
  TestApp t;
  auto& obj = t.world().CreateObject("A");
  auto& r = obj.AddComponent<Recorder>(j, "a");
  // The reference r dangles once the component is destroyed, so the checks go through this Ref and
  // a fresh lookup on the object.
  engine::Ref<Recorder> ref(&r);
  t.world().DestroyImmediate(&r);
  EXPECT_EQ(j, (Journal{"a:Awake", "a:OnEnable", "a:OnDisable", "a:OnDestroy"}));
  EXPECT_FALSE(ref);
  EXPECT_EQ(obj.GetComponent<Recorder>(), nullptr);
}

TEST(Lifecycle, DisabledComponentGetsNoUpdatesAndKeepsItsStart) {
  Journal j;  // outlives the app, whose shutdown still runs hooks
  TestApp t;
  auto& r = t.world().CreateObject("A").AddComponent<Recorder>(j, "a");
  r.record_updates = true;
  // Switched off before any frame, so its Start is still owed. The first step writes nothing, the
  // second writes Start, Update and LateUpdate, and the third writes only the two updates.
  r.SetEnabled(false);
  t.Step();
  r.SetEnabled(true);
  t.Step();
  t.Step();
  EXPECT_EQ(j, (Journal{"a:Awake", "a:OnEnable", "a:OnDisable", "a:OnEnable", "a:Start", "a:Update", "a:LateUpdate",
                        "a:Update", "a:LateUpdate"}));
}

class Thrower : public engine::Component {
 public:
  void Update() override { throw std::runtime_error("boom"); }
};

TEST(Lifecycle, ExceptionInHookIsLoggedNamingComponentAndFrameGoesOn) {
  Journal j;  // outlives the app, whose shutdown still runs hooks
  TestApp t;
  t.world().CreateObject("Bad").AddComponent<Thrower>();
  auto& r = t.world().CreateObject("Good").AddComponent<Recorder>(j, "g");
  r.record_updates = true;
  t.Step();
  // The expected text pins the object's name, the component's type, the hook and the exception's
  // message, and the count shows that one throw makes one line.
  EXPECT_EQ(t.logs().Count("Bad (Thrower) threw in Update: boom", engine::LogLevel::Error), 1u);
  EXPECT_EQ(std::count(j.begin(), j.end(), "g:Update"), 1);
}

TEST(Lifecycle, BuildWiresEverythingBeforeAnyAwakeInHierarchyOrder) {
  Journal j;  // outlives the app, whose shutdown still runs hooks
  TestApp t;
  struct Wired : engine::Component {
    engine::Ref<SceneObject> target;
    bool sawTarget = false;
    void Awake() override { sawTarget = static_cast<bool>(target); }
  };
  Wired* w = nullptr;
  // Build holds back the hooks that AddComponent would otherwise run at once, until the callback
  // has returned the root. That is what lets references be set in any order inside it.
  t.world().Build([&]() -> SceneObject* {
    auto& root = t.world().CreateObject("Root");
    root.AddComponent<Recorder>(j, "root");
    w = &root.AddComponent<Wired>();
    auto& child = root.CreateChild("Child");
    child.AddComponent<Recorder>(j, "child");
    // Checked inside the callback, where two recorders' worth of hooks would already show if they
    // were not held back; the child's and the root's components both exist by now.
    EXPECT_TRUE(j.empty());
    w->target = &child;  // wired after the component was added: Awake must still see it
    return &root;
  });
  EXPECT_TRUE(w->sawTarget);
  EXPECT_EQ(j, (Journal{"root:Awake", "root:OnEnable", "child:Awake", "child:OnEnable"}));
}

TEST(Lifecycle, SearchesFindByNameTypeAndPath) {
  Journal j;  // outlives the app, whose shutdown still runs hooks
  TestApp t;
  auto& root = t.world().CreateObject("Canvas");
  auto& panel = root.CreateChild("Panel");
  // Makes everything below the panel inactive, so the searches further down can tell the default,
  // which skips such objects, from the variants that are passed true.
  panel.SetActive(false);
  auto& button = panel.CreateChild("Play Button");
  button.AddComponent<Recorder>(j, "b");
  EXPECT_EQ(root.FindChild("Play Button"), &button) << "inactive included";
  auto& later = root.CreateChild("Play Button");  // shallower, but after Panel in hierarchy order
  EXPECT_EQ(root.FindChild("Play Button"), &button) << "depth first: Panel's subtree before Panel's next sibling";
  // Index 0 puts it ahead of Panel, so the same search now meets it first.
  later.SetSiblingIndex(0);
  EXPECT_EQ(root.FindChild("Play Button"), &later);
  EXPECT_EQ(t.Find("Canvas/Panel/Play Button"), &button);
  EXPECT_EQ(t.Find("Canvas/Nope"), nullptr);
  EXPECT_EQ(button.Path(), "Canvas/Panel/Play Button");
  EXPECT_EQ(root.GetComponentInChildren<Recorder>(), nullptr);
  EXPECT_NE(root.GetComponentInChildren<Recorder>(true), nullptr);
  // The search upwards begins with the object itself, so the button finds its own component.
  EXPECT_EQ(button.GetComponentInParent<Recorder>(), button.GetComponent<Recorder>());
  EXPECT_TRUE(t.world().FindObjectsOfType<Recorder>().empty());
  EXPECT_EQ(t.world().FindObjectsOfType<Recorder>(true).size(), 1u);
}

TEST(Lifecycle, SiblingOrderCanBeChanged) {
  TestApp t;
  auto& root = t.world().CreateObject("R");
  auto& a = root.CreateChild("a");
  auto& b = root.CreateChild("b");
  auto& c = root.CreateChild("c");
  // The order goes from a, b, c to c, a, b here, and to c, b, a once a is made last, which leaves
  // b at index 1.
  c.SetSiblingIndex(0);
  EXPECT_EQ(root.child(0), &c);
  a.SetAsLastSibling();
  EXPECT_EQ(root.child(2), &a);
  EXPECT_EQ(b.siblingIndex(), 1);
}
