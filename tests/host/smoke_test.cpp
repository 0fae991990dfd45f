/*
 * Checks that SkinRgb packs red into the lowest byte, blue into the third.
 */
#include <gtest/gtest.h>

#include "skin_types.h"

TEST(SkinTypes, ColourChannels) {
  const SkinColor c = SkinRgb(1, 2, 3);
  EXPECT_EQ(0x030201u, c);
  EXPECT_EQ(1, SkinRed(c));
  EXPECT_EQ(2, SkinGreen(c));
  EXPECT_EQ(3, SkinBlue(c));
}
