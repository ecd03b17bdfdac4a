// The profile rule tables (frame/profile_rules.h) read once per product: the
// answer for every profile below kIndexedProfiles is worked out from the
// table at compile time, so that a look-up is one load instead of a search
// of every row. Any other profile searches the table as ForProfile and
// Contains do, with the same answer.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "frame/profile_rules.h"

namespace shoplink::catalog {

inline constexpr int kIndexedProfiles = 256;

constexpr bool Indexed(int profile) { return profile >= 0 && profile < kIndexedProfiles; }

// A profile list as a set: Has(profile) is Contains(list, profile).
class ProfileSet {
 public:
  constexpr ProfileSet() = default;
  // Implicit, so that a set is written as kProfiles<...>.
  consteval ProfileSet(ProfileList profiles) : profiles_(profiles) {
    for (const short profile : profiles) {
      if (Indexed(profile)) bits_[profile / 64] |= std::uint64_t{1} << (profile % 64);
    }
  }
  template <std::size_t N>
  consteval ProfileSet(const std::array<short, N>& profiles) : ProfileSet(ProfileList(profiles)) {}

  constexpr bool Has(int profile) const {
    if (!Indexed(profile)) return Contains(profiles_, profile);
    return (bits_[profile / 64] >> (profile % 64) & 1) != 0;
  }

 private:
  ProfileList profiles_;
  std::array<std::uint64_t, kIndexedProfiles / 64> bits_{};
};

// A rule table and its default: For(profile) is ForProfile(rows, profile,
// fallback), by reference.
template <typename Value>
class RowIndex {
 public:
  template <std::size_t N>
  consteval RowIndex(const ProfileRow<Value> (&rows)[N], const Value& fallback) : rows_(rows), fallback_(fallback) {
    static_assert(N < kNoRow);
    row_of_.fill(kNoRow);
    // The first row that names a profile is its rule.
    for (std::size_t row = 0; row < N; ++row) {
      for (const short profile : rows[row].profiles) {
        if (Indexed(profile) && row_of_[profile] == kNoRow) row_of_[profile] = static_cast<std::uint8_t>(row);
      }
    }
  }

  constexpr const Value& For(int profile) const {
    if (!Indexed(profile)) {
      for (const ProfileRow<Value>& row : rows_) {
        if (Contains(row.profiles, profile)) return row.value;
      }
      return fallback_;
    }
    const std::uint8_t row = row_of_[profile];
    return row == kNoRow ? fallback_ : rows_[row].value;
  }

 private:
  static constexpr std::uint8_t kNoRow = 255;
  std::span<const ProfileRow<Value>> rows_;
  Value fallback_;
  std::array<std::uint8_t, kIndexedProfiles> row_of_{};
};

template <typename Value, std::size_t N>
RowIndex(const ProfileRow<Value> (&)[N], const Value&) -> RowIndex<Value>;

}  // namespace shoplink::catalog
