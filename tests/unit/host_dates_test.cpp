// The development host's dates: the text form "YYYYMMDD", today, splitting
// and comparing.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "devhost/core/host_state.h"
#include "frame/host_api.h"

namespace {

namespace host = shoplink::host;

TEST(HostDates, TodayIsTheFixedDateWhenOneIsSet) {
  // The options are shared by the whole test program, so the old value is kept here and put back
  // at the end. Otherwise later tests would run with this date.
  const std::string previous = devhost::Options().today;
  devhost::Options().today = "20240305";
  char buffer[16];
  // With no zero byte in the buffer beforehand, the comparison below passes only if the call
  // writes its own NUL after the eight digits.
  std::memset(buffer, 'x', sizeof buffer);
  EXPECT_EQ(host::GetCurrentDate(buffer), buffer);
  EXPECT_STREQ(buffer, "20240305");

  // With no date set the result depends on the day of the run, so only its form is checked: eight
  // characters, all of them digits.
  devhost::Options().today.clear();
  host::GetCurrentDate(buffer);
  EXPECT_EQ(std::strlen(buffer), 8u);
  EXPECT_EQ(std::strspn(buffer, "0123456789"), 8u);
  devhost::Options().today = previous;
}

TEST(HostDates, SplitAndText) {
  struct Case {
    const char* date;
    int year, month, day;
    const char* text;
  };
  // 1900 divides by 100 but not by 400, so it has no 29 February, while 2000 has one. "2024-3-5"
  // is eight characters long, so a check of the length alone would let it through.
  const Case cases[] = {
      {"20240305", 2024, 3, 5, "20240305"},
      {"20240229", 2024, 2, 29, "20240229"},
      {"", 0, 0, 0, ""},
      {"20230229", 0, 0, 0, ""},
      {"2024030", 0, 0, 0, ""},
      {"202403051", 0, 0, 0, ""},
      {"2024-3-5", 0, 0, 0, ""},
      {"20230228", 2023, 2, 28, "20230228"},
      {"20000229", 2000, 2, 29, "20000229"},
      {"19000229", 0, 0, 0, ""},
      {"20240430", 2024, 4, 30, "20240430"},
      {"20240431", 0, 0, 0, ""},
      {"20241231", 2024, 12, 31, "20241231"},
      {"20240001", 0, 0, 0, ""},
      {"20241301", 0, 0, 0, ""},
      {"20240100", 0, 0, 0, ""},
      {"00000101", 0, 0, 0, ""},
  };
  for (const Case& c : cases) {
    // Starting from -1 shows that a refused date really writes three zeros and does not just leave
    // the cells alone.
    std::int16_t year = -1, month = -1, day = -1;
    host::SplitDate(c.date, &year, &month, &day, 0);
    EXPECT_EQ(year, c.year) << c.date;
    EXPECT_EQ(month, c.month) << c.date;
    EXPECT_EQ(day, c.day) << c.date;
    char text[16];
    EXPECT_STREQ(host::DateToText(text, c.date), c.text) << c.date;
  }
}

TEST(HostDates, CompareOrdersDaysAndPutsNoDateFirst) {
  EXPECT_LT(host::CompareDates("20240305", "20240306"), 0);
  EXPECT_GT(host::CompareDates("20250101", "20241231"), 0);
  EXPECT_EQ(host::CompareDates("20240305", "20240305"), 0);
  EXPECT_LT(host::CompareDates("", "20240305"), 0);
  EXPECT_EQ(host::CompareDates("", ""), 0);
}

TEST(HostDictionaries, AreEmptyForNow) {
  char buffer[16] = "stare";
  const std::int16_t key = 7;
  EXPECT_EQ(host::GetDictionaryText(buffer, sizeof buffer, &key, 103), buffer);
  EXPECT_STREQ(buffer, "");
  // Without a buffer the result is still an empty string, not null.
  EXPECT_STREQ(host::GetDictionaryText(nullptr, 0, &key, 83), "");
}

}  // namespace
