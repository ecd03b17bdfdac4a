// The per-product look-ups of the profile tables answer as a search of the
// table does, for profiles inside the index and outside it alike.
#include "catalog/record/profile_index.h"

#include <gtest/gtest.h>

namespace {

using namespace shoplink::catalog;

// A profile named by two rows takes the first; some lie outside the index.
constexpr ProfileRow<int> kRows[] = {
    {kProfiles<1, 7, 255>, 10},
    {kProfiles<7, 0, 256, -3>, 20},
    {kProfiles<300, 64, 63>, 30},
};
constexpr RowIndex kRowOf(kRows, -1);

constexpr auto kList = kProfiles<0, 63, 64, 127, 128, 255, 256, -3, 32767>;
constexpr ProfileSet kSet = kList;

TEST(ProfileIndex, AnswersAsTheTableSearch) {
  for (int profile = -40000; profile <= 40000; ++profile) {
    ASSERT_EQ(kRowOf.For(profile), ForProfile<int>(kRows, profile, -1)) << profile;
    ASSERT_EQ(kSet.Has(profile), Contains(kList, profile)) << profile;
  }
  EXPECT_EQ(kRowOf.For(7), 10);
  EXPECT_EQ(kRowOf.For(-3), 20);
  EXPECT_EQ(kRowOf.For(300), 30);
  EXPECT_EQ(kRowOf.For(2), -1);
}

TEST(ProfileIndex, AnEmptySetHoldsNoProfile) {
  constexpr ProfileSet empty;
  for (const int profile : {-1, 0, 1, 255, 256}) EXPECT_FALSE(empty.Has(profile)) << profile;
}

}  // namespace
