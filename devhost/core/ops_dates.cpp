// Host dates (the dictionaries' texts: ops_dictionaries.cpp).
//
// The host's date text form is eight digits "YYYYMMDD" and a NUL, 9 bytes,
// the form a host date takes in a record; an empty text (or 9 NUL bytes) is
// no date. "Today" is the local calendar day, or HostOptions::today when set
// (devhost --today YYYY-MM-DD), so that runs are repeatable.
#include <cstring>
#include <ctime>
#include <string>

#include "devhost/core/host_state.h"
#include "devhost/core/operations.h"

namespace devhost {
namespace {

constexpr std::size_t kDateLength = 8;

bool IsLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeap(year) ? 29 : kDays[month - 1];
}

// The value of `count` decimal digits at `text`; false at a byte that is
// not a digit (the text's NUL among them, so nothing is read past it).
inline bool ReadDigits(const char* text, std::size_t count, int* value) {
  int number = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const unsigned digit = static_cast<unsigned char>(text[i]) - unsigned{'0'};
    if (digit > 9) return false;
    number = number * 10 + static_cast<int>(digit);
  }
  *value = number;
  return true;
}

// The year, month and day of a host date text; false when `date` is not
// eight digits of a real calendar day followed by the end of the text.
inline bool ParseDate(const char* date, int* year, int* month, int* day) {
  if (date == nullptr) return false;
  if (!ReadDigits(date, 4, year) || !ReadDigits(date + 4, 2, month) || !ReadDigits(date + 6, 2, day)) return false;
  if (date[kDateLength] != '\0') return false;
  if (*year < 1 || *month < 1 || *month > 12 || *day < 1) return false;
  // Every month has 28 days: only a later day asks for the calendar.
  return *day <= 28 || *day <= DaysInMonth(*year, *month);
}

}  // namespace
}  // namespace devhost

// Today's date text into `buffer` (16 bytes are given; 9 are written).
DEVHOST_OP char* torlen_GetCurrentDate(char* buffer) {
  if (buffer == nullptr) return nullptr;
  const std::string& fixed = devhost::Options().today;
  if (!fixed.empty()) {
    std::strncpy(buffer, fixed.c_str(), devhost::kDateLength);
    buffer[devhost::kDateLength] = '\0';
    return buffer;
  }
  std::time_t now = std::time(nullptr);
  std::tm local{};
#if defined(_WIN32)
  localtime_s(&local, &now);
#else
  localtime_r(&now, &local);
#endif
  std::strftime(buffer, devhost::kDateLength + 1, "%Y%m%d", &local);
  return buffer;
}

// The date as the host writes it: the same eight digits, or the empty text
// for an empty or invalid date. `destination` receives at most 9 bytes.
DEVHOST_OP char* torlen_DateToText(char* destination, const char* date) noexcept {
  if (destination == nullptr) return nullptr;
  int year, month, day;
  if (devhost::ParseDate(date, &year, &month, &day)) {
    std::memcpy(destination, date, devhost::kDateLength);
    destination[devhost::kDateLength] = '\0';
  } else {
    destination[0] = '\0';
  }
  return destination;
}

// Year, month and day of a date; 1 when it is a valid date. An empty or
// invalid date gives 0, 0 and 0 (and returns 0). Null outputs are skipped.
DEVHOST_OP i32 torlen_SplitDate(const char* date, i16* year, i16* month, i16* day, i32) noexcept {
  int y = 0, m = 0, d = 0;
  const bool valid = devhost::ParseDate(date, &y, &m, &d);
  if (!valid) y = m = d = 0;
  if (year != nullptr) *year = static_cast<i16>(y);
  if (month != nullptr) *month = static_cast<i16>(m);
  if (day != nullptr) *day = static_cast<i16>(d);
  return valid ? 1 : 0;
}

// -1, 0 or 1 as `a` is earlier than, equal to or later than `b`. The texts
// are compared as they stand (eight digits order like the days); an empty
// date is earlier than every date. A null text counts as empty.
DEVHOST_OP i32 torlen_CompareDates(const char* a, const char* b) noexcept {
  const int result = std::strncmp(a != nullptr ? a : "", b != nullptr ? b : "", devhost::kDateLength);
  return result < 0 ? -1 : (result > 0 ? 1 : 0);
}

// GetDictionaryText: ops_dictionaries.cpp.
