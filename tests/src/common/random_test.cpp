/*
 * Checks the random helpers by fixed draws where the choice can be worked out by hand, and by
 * seeded loops where only the range or the set of results is known. RandomMaster keeps one static
 * generator, so a test that needs a repeatable run seeds it before drawing.
 */
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <set>
#include <string>

#include "common/random_master.hpp"
#include "common/random_no_repeat.hpp"

namespace {

using Orvik::Common::RandomMaster;
using Orvik::Common::RandomNoRepeat;

struct RateCase {
  std::vector<float> weights;
  float r;
  int index;
};
class WeightedPick : public ::testing::TestWithParam<RateCase> {};

TEST_P(WeightedPick, IndexOfTheDraw) {
  const auto c = GetParam();
  EXPECT_EQ(RandomMaster::RateIndex(c.weights, c.r), c.index) << c.r;
}

const std::vector<float> k203050{20, 30, 50};
// The index is the first one whose running sum exceeds the draw. For 20, 30, 50 the sums are 20,
// 50, 100, so 19.99 gives 0 while 20 already gives 1. A draw at or above the total gives the
// number of weights, and a zero weight is passed over even by a draw of 0.
INSTANTIATE_TEST_SUITE_P(Cases, WeightedPick,
                         ::testing::Values(RateCase{k203050, 0, 0}, RateCase{k203050, 19.99f, 0}, RateCase{k203050, 20, 1},
                                           RateCase{k203050, 49.99f, 1}, RateCase{k203050, 50, 2},
                                           RateCase{k203050, 99.99f, 2}, RateCase{k203050, 100, 3},
                                           RateCase{{10, 10}, 30, 2}, RateCase{{0, 40}, 0, 1}, RateCase{{}, 50, 0}));

TEST(RandomMaster, DrawsStayInTheirRanges) {
  RandomMaster::Seed(7);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    const int v = RandomMaster::Range(3, 6);
    ASSERT_GE(v, 3);
    ASSERT_LT(v, 6);
    seen.insert(v);
    const float p = RandomMaster::Percent();
    ASSERT_GE(p, 0);
    ASSERT_LE(p, 100);
    ASSERT_FALSE(RandomMaster::RandomRate(0));
  }
  // The upper bound is exclusive, so 3, 4 and 5 are the possible values.
  EXPECT_EQ(seen.size(), 3u);
  EXPECT_EQ(RandomMaster::Range(4, 4), 4);
  EXPECT_EQ(RandomMaster::RandomRate(std::vector<float>{}), 0);
}

TEST(RandomMaster, SeedRepeatsTheSequence) {
  RandomMaster::Seed(42);
  const int a = RandomMaster::Range(0, 1000000);
  RandomMaster::Seed(42);
  EXPECT_EQ(RandomMaster::Range(0, 1000000), a);
}

TEST(RandomMaster, EmptyListsGiveTheDefaultValue) {
  EXPECT_EQ(RandomMaster::RandomInList(std::vector<int>{}), 0);
  EXPECT_EQ(RandomMaster::RandomInList(std::vector<std::shared_ptr<int>>{}), nullptr);
  EXPECT_EQ(RandomMaster::RandomInList(std::array<std::string, 0>{}), "");
  EXPECT_EQ(RandomMaster::RandomInList(std::array<int, 1>{9}), 9);
}

TEST(RandomMaster, RangeExceptSkipsTheExceptions) {
  RandomMaster::Seed(3);
  // From 0, 1, 2, 3 the exceptions leave 2 alone, which makes each draw predictable.
  for (int i = 0; i < 200; ++i) ASSERT_EQ(RandomMaster::RandomRangeExcept(0, 4, {0, 1, 3}), 2);
}

TEST(RandomNoRepeat, EachCycleHandsOutEveryElementOnce) {
  RandomMaster::Seed(11);
  RandomNoRepeat<std::string> draw({"A", "B", "C"});
  for (int cycle = 0; cycle < 5; ++cycle) {
    // A multiset keeps duplicates, so an element drawn twice in a cycle fails the comparison.
    // ListTemp is empty after the third draw, and the next cycle has to refill it.
    std::multiset<std::string> got;
    for (int i = 0; i < 3; ++i) got.insert(draw.Random());
    EXPECT_EQ(got, (std::multiset<std::string>{"A", "B", "C"}));
    EXPECT_TRUE(draw.ListTemp.empty());
  }
}

}  // namespace
