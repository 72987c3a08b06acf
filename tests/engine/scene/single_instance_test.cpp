/*
 * Runs a small world through a first claim, a duplicate and the owner's destruction, checking who
 * holds the instance at each point. Destroyed objects linger until the next Step, so checks that
 * something is gone come after one.
 */
#include "engine/scene/single_instance.hpp"

#include <gtest/gtest.h>

#include "engine/testing/test_app.hpp"

namespace {

class Keeper : public engine::SingleInstance<Keeper> {
 public:
  bool claimed = false;
  // Awake has already run when AddComponent returns, so the test can read the result at once.
  void Awake() override { claimed = ClaimInstance(); }
};

TEST(SingleInstance, TheFirstClaimsADuplicateDestroysItsObjectAndTheInstanceEmptiesWithItsOwner) {
  engine::TestApp t;
  auto& first = t.world().CreateObject("First").AddComponent<Keeper>();
  EXPECT_TRUE(first.claimed);
  EXPECT_TRUE(first.ClaimInstance());  // claiming again as the instance changes nothing
  EXPECT_EQ(Keeper::Instance.get(), &first);

  auto& second = t.world().CreateObject("Second").AddComponent<Keeper>();
  EXPECT_FALSE(second.claimed);
  // The losing claim marks the whole object, not just the component.
  EXPECT_TRUE(second.object().pendingDestroy());
  EXPECT_EQ(Keeper::Instance.get(), &first);
  t.Step();
  EXPECT_EQ(t.Find("Second"), nullptr);
  ASSERT_NE(t.Find("First"), nullptr);

  t.world().Destroy(&first.object());
  t.Step();
  EXPECT_FALSE(Keeper::Instance);
  auto& third = t.world().CreateObject("Third").AddComponent<Keeper>();
  EXPECT_TRUE(third.claimed);
  EXPECT_EQ(Keeper::Instance.get(), &third);
}

}  // namespace
