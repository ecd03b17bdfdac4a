/*
 * Converts dates between ISO text and the fixed 9-byte field, holding both directions to the same
 * calendar rules. Packing clears the field before it looks at the text, so a refused date leaves
 * an empty field. Unpacking has no failure result: what it cannot read as a date comes back in
 * brackets, and packing refuses that because "<" is not a digit.
 */
#include "devhost/core/store/host_date.h"

#include <cstring>

namespace devhost::store {
namespace {

bool IsLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeap(year) ? 29 : kDays[month - 1];
}

// Callers pass at most four characters, so the value cannot overflow.
bool Digits(std::string_view text, int* value) {
  *value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    *value = *value * 10 + (c - '0');
  }
  return !text.empty();
}

bool ValidDate(int year, int month, int day) {
  // The month is checked before DaysInMonth uses it to index a 12-entry array.
  return year >= 1 && month >= 1 && month <= 12 && day >= 1 && day <= DaysInMonth(year, month);
}

}  // namespace

bool PackHostDate(std::string_view iso, char* field, std::string* problem) {
  std::memset(field, 0, kHostDateSize);
  if (iso.empty()) return true;
  int year = 0, month = 0, day = 0;
  if (iso.size() != 10 || iso[4] != '-' || iso[7] != '-' || !Digits(iso.substr(0, 4), &year) ||
      !Digits(iso.substr(5, 2), &month) || !Digits(iso.substr(8, 2), &day)) {
    *problem = "a date is written YYYY-MM-DD, not \"" + std::string(iso) + "\"";
    return false;
  }
  if (!ValidDate(year, month, day)) {
    *problem = "\"" + std::string(iso) + "\" is not a calendar date";
    return false;
  }
  std::memcpy(field, iso.data(), 4);
  std::memcpy(field + 4, iso.data() + 5, 2);
  std::memcpy(field + 6, iso.data() + 8, 2);
  return true;
}

std::string UnpackHostDate(const char* field) {
  // strnlen keeps the read inside the field when its 9 bytes hold no NUL.
  std::string host(field, strnlen(field, kHostDateSize));
  if (host.empty()) return "";
  int year = 0, month = 0, day = 0;
  if (host.size() == 8 && Digits(host.substr(0, 4), &year) && Digits(host.substr(4, 2), &month) &&
      Digits(host.substr(6, 2), &day) && ValidDate(year, month, day)) {
    return host.substr(0, 4) + "-" + host.substr(4, 2) + "-" + host.substr(6, 2);
  }
  return "<" + host + ">";
}

}  // namespace devhost::store
