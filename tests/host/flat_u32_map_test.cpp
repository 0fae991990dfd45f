#include <gtest/gtest.h>

#include <cstdint>

#include "flat_u32_map.h"

namespace {

// Sizes on both sides of the smallest table (256 slots, at most half full) and of the
// table a Clear shrinks back to.
const size_t kEntryCounts[] = {1, 127, 128, 300, 2000};

class FlatU32MapClear : public testing::TestWithParam<size_t> {};

TEST_P(FlatU32MapClear, ForgetsEveryEntry) {
  FlatU32Map<int> map;
  const uint32_t n = uint32_t(GetParam());
  for (uint32_t k = 0; k < n; ++k) map.FindOrInsert(k) = int(k) + 1;  // key 0 included
  ASSERT_EQ(n, map.Size());

  map.Clear();
  EXPECT_EQ(0u, map.Size());
  for (uint32_t k = 0; k < n; ++k) EXPECT_EQ(nullptr, map.Find(k)) << "key " << k;
  size_t visited = 0;
  map.ForEach([&](uint32_t, int) { ++visited; });
  EXPECT_EQ(0u, visited);

  // Usable again, and a new entry starts value-initialised.
  EXPECT_EQ(0, map.FindOrInsert(7));
  EXPECT_EQ(1u, map.Size());
}

INSTANTIATE_TEST_SUITE_P(Sizes, FlatU32MapClear, testing::ValuesIn(kEntryCounts));

TEST(FlatU32Map, GrowsAndKeepsEntries) {
  FlatU32Map<uint32_t> map;
  for (uint32_t k = 1; k <= 5000; ++k) map.FindOrInsert(k * 2654435761u) = k;
  EXPECT_EQ(5000u, map.Size());
  for (uint32_t k = 1; k <= 5000; ++k) {
    const uint32_t* v = map.Find(k * 2654435761u);
    ASSERT_NE(nullptr, v);
    EXPECT_EQ(k, *v);
  }
  EXPECT_EQ(nullptr, map.Find(3));
}

}  // namespace
