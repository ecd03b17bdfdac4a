// Profile-dependent rules as tables: each row names the installation profiles
// it applies to and what they get, and a profile that no row names takes the
// table's default. Rows are written in the order a reader looks them up.
#pragma once

#include <algorithm>
#include <array>
#include <span>

namespace shoplink::catalog {

// A list of installation profiles, as a row of a rule table names them.
template <short... Profiles>
inline constexpr std::array<short, sizeof...(Profiles)> kProfiles{Profiles...};

using ProfileList = std::span<const short>;

constexpr bool Contains(ProfileList profiles, int profile) {
  return std::find(profiles.begin(), profiles.end(), profile) != profiles.end();
}

// Whom a row of a rule table is for: every profile, only the profiles it
// names, or every profile but those.
enum class When : unsigned char { kAlways, kOnly, kUnless };

// Whether a row for `when` applies to a profile, given whether the row names
// it.
constexpr bool RowApplies(When when, bool names_profile) {
  return when == When::kAlways || (when == When::kOnly) == names_profile;
}

template <typename Value>
struct ProfileRow {
  ProfileList profiles;
  Value value;
};

// The value of the first row that names `profile`, else `fallback`.
template <typename Value>
constexpr Value ForProfile(std::span<const ProfileRow<Value>> rows, int profile, Value fallback) {
  for (const ProfileRow<Value>& row : rows) {
    if (Contains(row.profiles, profile)) return row.value;
  }
  return fallback;
}

}  // namespace shoplink::catalog
