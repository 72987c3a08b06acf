#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <string>

#include "resource_store_fixture.hpp"

namespace {

struct CycleCase {
  const char* name;
  bool heldOutside;         // a holder outside the cycle keeps its first record
  bool enteredFromOutside;  // the record read first is no part of the cycle but refers into it
};

class ResourceStoreCycles : public ResourceStoreTest, public ::testing::WithParamInterface<CycleCase> {
 protected:
  void SetUp() override {
    // A ring of three themes, a theme that refers to itself, and one that leads into the ring.
    content.Write("Themes/A.json", R"({"type": "Theme", "next": "Themes/B"})");
    content.Write("Themes/B.json", R"({"type": "Theme", "next": "Themes/C"})");
    content.Write("Themes/C.json", R"({"type": "Theme", "next": "Themes/A", "items": ["_ItemsSO/Food/Ice cream"]})");
    content.Write("Themes/Self.json", R"({"type": "Theme", "next": "Themes/Self"})");
    content.Write("Themes/Door.json", R"({"type": "Theme", "next": "Themes/B"})");
  }
};

// Records that refer to each other in a cycle keep each other alive; once the store forgets
// them and nothing else holds them they are let go, and while something does they stay whole.
TEST_P(ResourceStoreCycles, ClearLetsGoOfCyclesNothingElseHolds) {
  const CycleCase c = GetParam();
  std::weak_ptr<Theme> a, b, cc, self, door;
  std::weak_ptr<Item> item;
  std::shared_ptr<Theme> holder;
  {
    auto first = store.Load<Theme>(c.enteredFromOutside ? "Themes/Door" : "Themes/A");
    ASSERT_TRUE(first);
    auto ring = c.enteredFromOutside ? first->next : first;  // B, or A
    ASSERT_TRUE(ring && ring->next && ring->next->next);
    ASSERT_EQ(ring->next->next->next, ring);
    auto s = store.Load<Theme>("Themes/Self");
    ASSERT_EQ(s->next, s);
    door = c.enteredFromOutside ? first : nullptr;
    a = store.Load<Theme>("Themes/A");
    b = store.Load<Theme>("Themes/B");
    cc = store.Load<Theme>("Themes/C");
    self = s;
    item = cc.lock()->items.at(0);
    if (c.heldOutside) holder = first;
  }
  EXPECT_GE(capture->Count("cycle", LogLevel::Warning), 2u);
  store.Clear();
  if (c.heldOutside) {
    // Whole while held: the ring still goes round.
    ASSERT_FALSE(a.expired());
    {
      auto ring = c.enteredFromOutside ? holder->next : holder;
      EXPECT_EQ(ring->next->next->next, ring);
      EXPECT_FALSE(item.expired());
    }
    holder.reset();
    EXPECT_FALSE(a.expired());  // only the store's next look lets them go
    store.Clear();
  }
  EXPECT_TRUE(a.expired() && b.expired() && cc.expired()) << c.name;
  EXPECT_TRUE(self.expired()) << c.name;
  EXPECT_TRUE(door.expired()) << c.name;
  EXPECT_TRUE(item.expired()) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, ResourceStoreCycles,
                         ::testing::Values(CycleCase{"unheld", false, false},
                                           CycleCase{"held, then let go", true, false},
                                           CycleCase{"entered from outside", false, true},
                                           CycleCase{"held from outside, then let go", true, true}),
                         [](const ::testing::TestParamInfo<CycleCase>& param) {
                           std::string n = param.param.name;
                           for (char& ch : n)
                             if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return n;
                         });

// The records of a cycle are let go of when the store itself ends, too.
TEST_F(ResourceStoreTest, AStoreThatEndsLetsGoOfItsCycles) {
  content.Write("Themes/Self.json", R"({"type": "Theme", "next": "Themes/Self"})");
  std::weak_ptr<Theme> self;
  {
    engine::ResourceStore own{content.path(), log, app.app().templates()};
    own.RegisterRecordType<Theme>("Theme");
    self = own.Load<Theme>("Themes/Self");
    ASSERT_FALSE(self.expired());
  }
  EXPECT_TRUE(self.expired());
}

}  // namespace
