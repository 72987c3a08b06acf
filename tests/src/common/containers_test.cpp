/*
 * Fixes the lookup rules of a two-level map and the order and exception behaviour of ForEach.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "common/extensions.hpp"
#include "common/multi_key_dictionary.hpp"

namespace {

TEST(MultiKeyDictionary, IndexerAddsContainsKeyDoesNot) {
  MultiKeyDictionary<std::string, int, float> d;
  EXPECT_FALSE(d.ContainsKey("a", 1));
  EXPECT_TRUE(d.empty());
  d["a"][1] = 2.5f;
  EXPECT_TRUE(d.ContainsKey("a", 1));
  EXPECT_FALSE(d.ContainsKey("a", 2));
  // Reading through the indexer is enough to add "b" with an empty inner map. The size of 2
  // therefore counts the first-level keys "a" and "b", not stored values.
  EXPECT_TRUE(d["b"].empty());
  EXPECT_EQ(d.size(), 2u);
}

TEST(Extensions, ForEachVisitsInOrderAndPassesExceptionsOn) {
  std::vector<int> seen;
  Extensions::ForEach(std::vector<int>{1, 2, 3}, [&](int v) { seen.push_back(v); });
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
  seen.clear();
  // The call for 2 throws before it is recorded and 3 is never visited, so only 1 remains in seen.
  EXPECT_THROW(Extensions::ForEach(std::vector<int>{1, 2, 3},
                                   [&](int v) {
                                     if (v == 2) throw std::runtime_error("stop");
                                     seen.push_back(v);
                                   }),
               std::runtime_error);
  EXPECT_EQ(seen, (std::vector<int>{1}));
}

}  // namespace
