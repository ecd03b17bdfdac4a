// Identifiers, dates, additional-field values, slugs and path parts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "devhost/core/ui/transcript.h"
#include "text/escape.h"
#include "text/format.h"
#include "text/host_text.h"
#include "text/piece_format.h"

namespace {

using namespace shoplink::text_literals;
namespace text = shoplink::text;

// The warehouse is padded to two digits and the record to five, and both run straight together: 3
// and 125 give "03" + "00125". The padding is a minimum, not a limit, so warehouse 100 makes the
// id eight characters long and -1 uses both places for its sign and digit. Records above 32767
// must stay positive, which is why 32768 and 65535 are among the cases.
TEST(ProductId, WarehouseAndUnsignedRecordNumber) {
  struct Case {
    int warehouse;
    std::uint16_t record;
    const char* expected;
  };
  const Case cases[] = {
      {3, 125, "0300125"},  {0, 7, "0000007"},  {12, 65535, "1265535"}, {1, 32768, "0132768"},
      {123, 0, "12300000"}, {99, 1, "9900001"}, {100, 1, "10000001"},   {-1, 5, "-100005"},
  };
  for (const Case& c : cases) {
    char id[text::kProductIdSize];
    EXPECT_STREQ(text::FormatProductId(id, c.warehouse, c.record), c.expected);
  }
  // The call passes no size, so the limit comes from the array's own type: five bytes leave room
  // for four characters and the NUL. A plain pointer would not carry that length.
  char short_id[5];
  EXPECT_STREQ(text::FormatProductId(short_id, 3, 125), "0300");
}

TEST(FormatText, CutsAtTheBuffer) {
  char buffer[6];
  EXPECT_EQ(text::FormatText<"%s.%s">(buffer, "ab", "cd"), 5u);
  EXPECT_STREQ(buffer, "ab.cd");
  EXPECT_EQ(text::FormatText<"%s.%s">(buffer, "abc", "def"), 5u);
  EXPECT_STREQ(buffer, "abc.d");
  EXPECT_EQ(text::FormatText<"%.2f">(buffer, 0.5), 4u);
  EXPECT_STREQ(buffer, "0.50");
}

TEST(FormatDate, YearMonthDay) {
  char buffer[11];
  EXPECT_STREQ(text::FormatDate(buffer, "20240305"), "2024-03-05");
  // An empty date: the host splits it into zeros.
  EXPECT_STREQ(text::FormatDate(buffer, ""), "0000-00-00");
  // Cut at a shorter buffer, as every formatted text is.
  char short_buffer[8];
  EXPECT_STREQ(text::FormatDate(short_buffer, "20240305"), "2024-03");
  // The length of what it writes, digit by digit or as printf writes it.
  EXPECT_EQ(text::FormatDateLength(buffer, "20240305"), 10u);
  EXPECT_EQ(text::FormatDateLength(short_buffer, "20240305"), 7u);
  EXPECT_STREQ(short_buffer, "2024-03");
}

// The Polish plural depends on the last two digits. Endings 2 to 4 take "lata", except 12 to 14,
// so 102 gives "lata" but 112 gives "lat". "rok" is for 1 alone: 21 takes "lat", and so do 0 and
// the negative count.
TEST(YearWord, FollowsTheCount) {
  struct Case {
    int count;
    const char* word;
  };
  const Case cases[] = {{1, "rok"},   {2, "lata"},   {3, "lata"},  {4, "lata"},  {5, "lat"},   {11, "lat"},
                        {12, "lat"},  {14, "lat"},   {21, "lat"},  {22, "lata"}, {24, "lata"}, {25, "lat"},
                        {101, "lat"}, {102, "lata"}, {112, "lat"}, {0, "lat"},   {-2, "lat"}};
  for (const Case& c : cases) EXPECT_STREQ(text::YearWord(c.count), c.word) << c.count;
}

// FormatFieldValue gets a bare pointer, and the type code decides how the bytes behind it are
// read. The three helpers cover the three shapes: the address of a number, a pair of 16-bit
// integers, and a text. Each returns a std::string, so the result is copied before the local
// buffer goes away.
class FieldValue : public ::testing::Test {
 protected:
  // Value must have exactly the width the type code expects, since nothing converts it on the way:
  // double for an amount, 32 bits for a quantity or a flag, 16 bits for an integer.
  template <typename Value>
  std::string Format(int type, Value value) {
    char buffer[1000];
    // With the buffer full of 'x', a stray zero byte cannot stand in for a terminator the
    // formatter did not write.
    std::memset(buffer, 'x', sizeof buffer);
    return text::FormatFieldValue(buffer, type, &value);
  }
  // The kind comes first and the count second; swapping them would turn 3 years into an unknown
  // kind.
  std::string Duration(std::int16_t kind, std::int16_t count) {
    std::int16_t value[2] = {kind, count};
    char buffer[64];
    return text::FormatFieldValue(buffer, text::kFieldDuration, value);
  }
  std::string Text(int type, const char* value) {
    char buffer[1000];
    return text::FormatFieldValue(buffer, type, value);
  }
};

// Amounts and quantities are kept in ten-thousandths: 12345 is 1.2345 and prints as "1.23", while
// a quantity shows three decimals, so 12340 gives "1.234". A flag of -1 counts as set, just as a 1
// would in C.
TEST_F(FieldValue, NumbersFlagsAndIntegers) {
  EXPECT_EQ(Format(text::kFieldAmount, 12345.0), "1.23");
  EXPECT_EQ(Format(text::kFieldAmount, -2500000.0), "-250.00");
  EXPECT_EQ(Format(text::kFieldQuantity, std::int32_t{12340}), "1.234");
  EXPECT_EQ(Format(text::kFieldFlag, std::int32_t{0}), "nie");
  EXPECT_EQ(Format(text::kFieldFlag, std::int32_t{-1}), "tak");
  EXPECT_EQ(Format(text::kFieldInteger, std::int16_t{-32768}), "-32768");
}

// Kind 0 counts years and picks the word as YearWord does, 1 counts months and 2 days. A kind
// outside these gives an empty text, without even the count.
TEST_F(FieldValue, Durations) {
  struct Case {
    std::int16_t kind, count;
    const char* expected;
  };
  const Case cases[] = {
      {0, 1, "1 rok"},    {0, 3, "3 lata"},  {0, 11, "11 lat"}, {0, 14, "14 lat"}, {0, 21, "21 lat"},
      {0, 24, "24 lata"}, {1, 6, "6 mies."}, {2, 14, "14 dni"}, {3, 5, ""},        {-1, 5, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Duration(c.kind, c.count), c.expected) << c.kind << "/" << c.count;
}

TEST_F(FieldValue, TextsDatesAndUnknownTypes) {
  for (int type : {0, 1, 2, 3, 4, 9, 12, 13, 14, 99, -1}) {
    EXPECT_EQ(Text(type, "C:\\foto\\kubek.jpg"), "C:\\foto\\kubek.jpg") << type;
  }
  // A date field is passed through as stored, without the hyphens FormatDate adds, and an empty
  // one stays empty rather than becoming zeros.
  EXPECT_EQ(Text(text::kFieldDate, "20240305"), "20240305");
  EXPECT_EQ(Text(text::kFieldDate, ""), "");

  char small[5];
  EXPECT_STREQ(text::FormatFieldValue(small, text::kFieldText, "abcdefgh"), "abcd");
}

TEST(FieldTypeName, NamesTheFourteenTypes) {
  EXPECT_STREQ(text::FieldTypeName(0), "tekstowy");
  EXPECT_STREQ(text::FieldTypeName(6), "ilość"_host.c_str());
  EXPECT_STREQ(text::FieldTypeName(11), "liczba całkowita"_host.c_str());
  EXPECT_STREQ(text::FieldTypeName(12), "ciąg bitów"_host.c_str());
  EXPECT_STREQ(text::FieldTypeName(13), "binarny");
  // Numbers outside 0 to 13 give null, not an empty text, so a caller has to check before printing
  // the name.
  EXPECT_EQ(text::FieldTypeName(14), nullptr);
  EXPECT_EQ(text::FieldTypeName(-1), nullptr);
}

// Letters are lowered, Polish ones lose their marks, digits stay, and other bytes become a hyphen.
// Runs are not merged and ends not trimmed, so "  a--b!  " keeps its nine positions as
// "--a--b---".
TEST(MakeSlug, OneByteForEveryByte) {
  struct Case {
    const char* input;
    const char* expected;
  };
  const Case cases[] = {
      {"", ""},
      {"Kawa Ziarnista 1kg", "kawa-ziarnista-1kg"},
      {"Żółta łódź"_host.c_str(), "zolta-lodz"},
      {"A&B", "a-b"},
      {"  a--b!  ", "--a--b---"},
      {"ĄąĆćĘęŁłŃńÓóŚśŹźŻż"_host.c_str(), "aacceellnnoosszzzz"},
      {"\x80\xFF", "--"},
  };
  for (const Case& c : cases) EXPECT_STREQ(text::MakeSlug(c.input), c.expected) << c.input;
  // This compares addresses: the slug lies in the buffer the escapers share, so it must be used or
  // copied before the next call that fills that buffer.
  EXPECT_EQ(text::MakeSlug("x"), text::SharedEscapeBuffer());
}

TEST(MakeSlug, StopsAtTheSharedBuffer) {
  const std::string input(text::kEscapeBufferSize + 10, 'A');
  EXPECT_EQ(std::strlen(text::MakeSlug(input.c_str())), text::kEscapeBufferSize - 1);
}

// The result may lie in different places: 4500 is written as digits into the caller's buffer,
// while -3 answers from the shared escape buffer. Callers must therefore use the returned pointer
// and not assume their own buffer was filled.
TEST(CategorySlug, FixedNamesNumbersAndDictionaryNames) {
  char buffer[64];
  EXPECT_STREQ(text::CategorySlug(4000, buffer), "KAT_GLOWNA");
  EXPECT_STREQ(text::CategorySlug(0, buffer), "KAT_GL");
  EXPECT_EQ(text::CategorySlug(4500, buffer), buffer);
  EXPECT_STREQ(buffer, "4500");
  // Other numbers are looked up in dictionary 103, which is empty here.
  EXPECT_STREQ(text::CategorySlug(12, buffer), "");
  EXPECT_EQ(text::CategorySlug(-3, buffer), text::SharedEscapeBuffer());
}

// The extension starts after the last dot of the file name and leaves the dot out, so
// "kubek.tar.gz" splits into "kubek.tar" and "gz", and the dot in "foto.d" does not count. A path
// with no backslash gets ".\" as its directory.
TEST(SplitPath, DriveDirectoryNameAndExtension) {
  struct Case {
    const char* path;
    const char* drive;
    const char* directory;
    const char* name;
    const char* extension;
  };
  const Case cases[] = {
      {"C:\\foto\\kubek.jpg", "C:", "\\foto\\", "kubek", "jpg"},
      {"kubek", "", ".\\", "kubek", ""},
      {"", "", ".\\", "", ""},
      {"C:\\", "C:", "\\", "", ""},
      {"\\", "", "\\", "", ""},
      {"C:\\kubek.jpg", "C:", "\\", "kubek", "jpg"},
      {"C:kubek.tar.gz", "C:", ".\\", "kubek.tar", "gz"},
      {"\\\\serwer\\foto\\a\\kubek.", "", "\\\\serwer\\foto\\a\\", "kubek", ""},
      {"foto\\kubek.jpg", "", "\\", "kubek", "jpg"},
      {"C:\\foto.d\\kubek", "C:", "\\foto.d\\", "kubek", ""},
  };
  for (const Case& c : cases) {
    char name[256], extension[256], drive[3], directory[260];
    // The outputs go name, extension, drive, directory, which is not the order of the fields in
    // Case. All are character arrays, so a swap would still compile.
    text::SplitPath(c.path, name, extension, drive, directory);
    EXPECT_STREQ(drive, c.drive) << c.path;
    EXPECT_STREQ(directory, c.directory) << c.path;
    EXPECT_STREQ(name, c.name) << c.path;
    EXPECT_STREQ(extension, c.extension) << c.path;
  }
}

TEST(SplitPath, OutputsMayBeLeftOutOrSmall) {
  char name[4];
  text::SplitPath("C:\\foto\\kubek.jpg", name, {}, {}, {});
  EXPECT_STREQ(name, "kub");

  // Only the first 255 characters of the path are looked at.
  const std::string long_path = "C:\\" + std::string(300, 'a') + ".jpg";
  char long_name[300], extension[8];
  text::SplitPath(long_path.c_str(), long_name, extension, {}, {});
  // The drive and the backslash take three of the 255 characters, leaving 252 for the name. The
  // ".jpg" lies beyond them, hence the empty extension.
  EXPECT_EQ(std::strlen(long_name), 252u);
  EXPECT_STREQ(extension, "");
}

TEST(FormattedMessageBox, TheHostFormatsTheStatusText) {
  // The transcript may already hold events from earlier tests, so the checks start at this index.
  const std::size_t before = devhost::ui::Events().size();
  text::FormattedMessageBox("Komunikat", "Wysłano %d z %d plików (%s)"_host.c_str(), 0x200, 3, 10,
                            "zdjęcia"_host.c_str());
  shoplink::host::CloseMessageBox();
  const auto& events = devhost::ui::Events();
  // An ASSERT, because the lines below index the new event and would read past the end if there
  // were none.
  ASSERT_GT(events.size(), before);
  EXPECT_EQ(events[before].kind, "status");
  EXPECT_EQ(events[before].title, "Komunikat");
  EXPECT_EQ(events[before].text, "Wysłano 3 z 10 plików (zdjęcia)");
  EXPECT_EQ(events[before].style, 0x200);
}

}  // namespace

// The writers' own formatter gives the C library's text for every conversion
// it reads: the numbers' rounding (halves to even, as the exact binary value
// lies), signs, widths, zero padding, the lengths and cuts at the buffer.
namespace piece {

template <text::PieceFormat F, typename... Args>
std::string Own(const Args&... arguments) {
  char buffer[512];
  text::PieceSink sink(buffer, sizeof buffer);
  text::FormatPiece<F>(sink, arguments...);
  sink.Finish();
  return std::string(buffer, sink.size());
}

std::string Library(const char* format, ...) {
  char buffer[512];
  va_list arguments;
  va_start(arguments, format);
  const int length = std::vsnprintf(buffer, sizeof buffer, format, arguments);
  va_end(arguments);
  return std::string(buffer, static_cast<std::size_t>(length));
}

template <text::PieceFormat F, typename T>
void ExpectOneAsTheLibrary(T value) {
  EXPECT_EQ(Own<F>(value), Library(F.text, value)) << F.text << " " << value;
}

// Each of the formats with the one value, against the C library.
template <text::PieceFormat... Formats, typename T>
void ExpectAsTheLibrary(T value) {
  (ExpectOneAsTheLibrary<Formats>(value), ...);
}

}  // namespace piece

TEST(PieceFormat, NumbersAsTheCLibraryWritesThem) {
  const double values[] = {0.0, -0.0, 0.005, 0.015, 0.125, 0.375, 1.005, 2.675, 1e-7, -0.004, -0.005, -1.5, 0.5, 1.5,
                           2.5, 12345.6789, 1e15 + 0.3, 1e22, -1e300, 123456789012.345, 199900.0 / 10000, 0.1 + 0.2,
                           1.0 / 3,
                           // Just off a tie, and around the largest value rounded without the library.
                           0.0049999999, 2.6750000001, 99.995, -9.995, 1e10 + 0.125, 1.0995e10 + 0.005, 1.1e10 + 0.005,
                           4503599627370.5, HUGE_VAL, -HUGE_VAL, std::nan(""), -std::nan(""),
                           // A scaled fraction near a half, decided exactly; exact halves of %.3f; the largest
                           // scaled values written in line.
                           383.165, -383.165, 0.285, 1234.575, 0.0625, 0.1875, -0.0625, 21474836.47, 21474836.48,
                           -21474836.475, 2147483.6475, 2147483647.5, 2147483648.5, 4294967295.5};
  for (double value : values) {
    piece::ExpectAsTheLibrary<"%.2f", "%.3f", "%.0f", "%f", "%08.2f", "%-8.1f|", "%8.3f", "%08.2lf">(value);
  }
  // A fixed-seed sweep over prices and quantities as the host keeps them.
  std::uint32_t state = 12345;
  for (int i = 0; i < 20000; ++i) {
    state = state * 1103515245u + 12345u;
    const double price = static_cast<double>(state % 100000000u) / 10000.0;
    const double quantity = static_cast<double>(static_cast<std::int32_t>(state) % 1000000) * 0.0001;
    ASSERT_EQ(piece::Own<"%.2f %.3f %.0f">(price, quantity, price),
              piece::Library("%.2f %.3f %.0f", price, quantity, price))
        << price << " " << quantity;
  }
  // Exact halves and decimals of three places: the scaled value lies on a
  // half or next to it.
  for (int i = -4000; i < 4000; ++i) {
    const double sixteenth = i / 16.0 + 1000.0 * i;
    const double thousandth = i / 1000.0 + 100.0 * i;
    ASSERT_EQ(piece::Own<"%.2f %.3f %.0f %.2f">(sixteenth, sixteenth, sixteenth, thousandth),
              piece::Library("%.2f %.3f %.0f %.2f", sixteenth, sixteenth, sixteenth, thousandth))
        << sixteenth << " " << thousandth;
  }
  // Values that are no decimal of few digits: every bit of the fraction counts.
  for (int i = 0; i < 20000; ++i) {
    state = state * 1103515245u + 12345u;
    const double value = static_cast<double>(static_cast<std::int32_t>(state)) / 4096.0 * 1.0000001;
    ASSERT_EQ(piece::Own<"%.2f %.3f %.0f %.1f">(value, value, value, value),
              piece::Library("%.2f %.3f %.0f %.1f", value, value, value, value))
        << value;
  }
}

TEST(PieceFormat, IntegersTextsAndFlags) {
  // Every count of digits, either side of each power of ten.
  const int integers[] = {
      0,       7,        -7,       9,         10,        42,         -42,    99,         100,
      999,     1000,     9999,     10000,     -10000,    99999,      100000, 65535,      65536,
      9999999, 10000000, 99999999, 100000000, 999999999, 1000000000, -1,     2147483647, -2147483647 - 1};
  for (int value : integers) {
    piece::ExpectAsTheLibrary<"%d", "%i", "%02d", "%04d", "%5d|", "%-5d|", "%05d", "%u", "%08X", "%x", "%hu", "%05hu",
                              "%hd", "%hhu", "%-05d|", "%010u", "%011d", "%02hd">(value);
  }
  EXPECT_EQ(piece::Own<"%02d%05hu">(3, 125), "0300125");
  EXPECT_EQ(piece::Own<"%02d%05hu">(12, 65535), piece::Library("%02d%05hu", 12, 65535));
  EXPECT_EQ(piece::Own<"%02d%05hu">(std::int16_t{-3}, std::uint16_t{40000}),
            piece::Library("%02d%05hu", std::int16_t{-3}, std::uint16_t{40000}));
  EXPECT_EQ(piece::Own<"%ld %lu %lld %zu %llx">(-5L, 5UL, -6LL, std::size_t{9}, 0xABCDEF012345ULL),
            piece::Library("%ld %lu %lld %zu %llx", -5L, 5UL, -6LL, std::size_t{9}, 0xABCDEF012345ULL));
  EXPECT_EQ(piece::Own<"<a b=\"%s\" c=\"%c\">%%</a>">("x&y", 'Z'),
            piece::Library("<a b=\"%s\" c=\"%c\">%%</a>", "x&y", 'Z'));
  EXPECT_EQ(piece::Own<"[%.*s][%6s][%-6s][%.2s][%3c]">(3, "abcdef", "ab", "ab", "abc", 'q'),
            piece::Library("[%.*s][%6s][%-6s][%.2s][%3c]", 3, "abcdef", "ab", "ab", "abc", 'q'));
  EXPECT_EQ(piece::Own<"[%*d][%-*d][%*d][%.*s]">(5, 42, 4, 7, -4, 1, -1, "all"),
            piece::Library("[%*d][%-*d][%*d][%.*s]", 5, 42, 4, 7, -4, 1, -1, "all"));
  const char* none = nullptr;
  EXPECT_EQ(piece::Own<"[%s]">(none), "[(null)]");
  // A view is its own bytes, to its precision; a NUL among them ends the
  // piece there.
  EXPECT_EQ(piece::Own<"[%s][%.2s][%3s]">(std::string_view("abc"), std::string_view("abc"), std::string_view("d")),
            "[abc][ab][  d]");
  char with_nul[32];
  text::PieceSink sink(with_nul, sizeof with_nul);
  text::FormatPiece<"[%s]after">(sink, std::string_view("ab\0c", 4));
  EXPECT_EQ(sink.Finish().end, 3u);
}

TEST(PieceFormat, CutAtTheBuffer) {
  const std::string long_text(40, 'x');
  for (std::size_t capacity : {1, 5, 40, 41, 60}) {
    char own[64], library[64];
    std::memset(own, '#', sizeof own);
    std::memset(library, '#', sizeof library);
    text::PieceSink sink(own, capacity);
    text::FormatPiece<"%s%.2f">(sink, long_text.c_str(), 1.005);
    sink.Finish();
    const int library_length = std::snprintf(library, capacity, "%s%.2f", long_text.c_str(), 1.005);
    EXPECT_EQ(sink.size(), std::min<std::size_t>(static_cast<std::size_t>(library_length), capacity - 1));
    EXPECT_EQ(std::string(own, sizeof own), std::string(library, sizeof library)) << capacity;
  }
}

// Literal text and numbers go straight into the piece under one look at the
// room left; a number that is not a short one goes by itself, and so does
// everything after it.
TEST(PieceFormat, RunsOfNumbersCutAtTheBuffer) {
  struct Case {
    double price;
    int count;
    int warehouse;
    double mass;
  };
  const Case cases[] = {
      {12.5, 7, 3, 0.25}, {1e300, -7, -3, std::nan("")}, {-0.0, 2147483647, 100, -1e20}, {0.125, -1, 0, 4294967.2955}};
  for (const Case& c : cases) {
    for (std::size_t capacity = 1; capacity <= 400; ++capacity) {
      char own[512], library[512];
      std::memset(own, '#', sizeof own);
      std::memset(library, '#', sizeof library);
      text::PieceSink sink(own, capacity);
      text::FormatPiece<" a=\"%.2f\" b=\"%d\" c=\"%02d%05hu\" e=\"%s\" d=\"%.3f\" %d%%">(
          sink, c.price, c.count, c.warehouse, c.count, "x", c.mass, c.warehouse);
      sink.Finish();
      std::snprintf(library, capacity, " a=\"%.2f\" b=\"%d\" c=\"%02d%05hu\" e=\"%s\" d=\"%.3f\" %d%%", c.price,
                    c.count, c.warehouse, c.count, "x", c.mass, c.warehouse);
      ASSERT_EQ(std::string(own), std::string(library)) << c.price << " " << capacity;
      ASSERT_EQ(std::string(own + capacity, sizeof own - capacity), std::string(sizeof own - capacity, '#'));
    }
  }
}

// Padded texts go in a run with the numbers, and what does not go in line
// (a text that needs the conversion, holds a NUL or is longer than its
// reach, a number too long) goes through the sink, with the rest of the run
// in line again after it: the same piece as the texts' bytes give, at every
// capacity.
TEST(PieceFormat, RunsOfPaddedTextsAreTheTexts) {
  struct Text {
    const char* bytes;
    std::size_t size;
    bool plain;
  };
  const Text texts[] = {
      {"", 0, true},
      {"GEN-0000001", 11, true},
      {"abcdefghijklmnopqrstuvwxyz012345", 32, true},
      {"abcdefghijklmnopqrstuvwxyz0123456", 33, true},
      {"Kubek r\xa9"
       "czny",
       12, false},
      {"a\0b", 3, false},
      {"", 0, false},
  };
  const double prices[] = {48.81, 1e300};
  for (const Text& first : texts) {
    for (const Text& second : texts) {
      for (const double price : prices) {
        // Each text in a buffer that holds its reach and more.
        char first_source[64] = {}, second_source[64] = {};
        std::memcpy(first_source, first.bytes, first.size);
        std::memcpy(second_source, second.bytes, second.size);
        const text::PaddedText padded_first{first_source, first.size, first.plain};
        const text::PaddedText padded_second{second_source, second.size, second.plain};
        const std::string_view view_first(first_source, first.size), view_second(second_source, second.size);
        for (std::size_t capacity = 1; capacity <= 140; ++capacity) {
          char padded[256], viewed[256];
          std::memset(padded, '#', sizeof padded);
          std::memset(viewed, '#', sizeof viewed);
          text::PieceSink padded_sink(padded, capacity);
          text::PieceSink viewed_sink(viewed, capacity);
          text::FormatPiece<"<p id=\"%02d\" s=\"%s\" c=\"%.2f\" n=\"%s\" t=\"%s\" k=\"%d\"">(
              padded_sink, 3, padded_first, price, padded_second, padded_first, 7);
          text::FormatPiece<"<p id=\"%02d\" s=\"%s\" c=\"%.2f\" n=\"%s\" t=\"%s\" k=\"%d\"">(
              viewed_sink, 3, view_first, price, view_second, view_first, 7);
          const text::ConversionSpan padded_span = padded_sink.Finish();
          const text::ConversionSpan viewed_span = viewed_sink.Finish();
          ASSERT_EQ(std::string(padded, padded_sink.size()), std::string(viewed, viewed_sink.size()))
              << first.bytes << "|" << second.bytes << " in " << capacity;
          ASSERT_EQ(padded_span.first, viewed_span.first) << first.bytes << "|" << second.bytes << " in " << capacity;
          ASSERT_EQ(padded_span.last_end, viewed_span.last_end) << first.bytes << "|" << second.bytes;
          ASSERT_EQ(padded_span.end, viewed_span.end) << first.bytes << "|" << second.bytes << " in " << capacity;
          ASSERT_EQ(std::string(padded + capacity, 64), std::string(64, '#')) << capacity;
        }
      }
    }
  }
}

// Where a piece needs the host's conversion, against a byte by byte look at
// what it holds: texts of every length to a few words, with a byte that
// needs it, a byte the same in UTF-8 below 0x20 or a NUL at each place,
// after a text that needs nothing or one that needs it too, and cut at the
// piece's capacity.
TEST(PieceSink, MarksWhereTheConversionIsNeeded) {
  const auto expected_span = [](const std::string& piece) {
    const std::size_t end = std::min(piece.find('\0'), piece.size());
    text::ConversionSpan span{end, end, end};
    for (std::size_t at = 0; at < end; ++at) {
      if (text::SameInUtf8(static_cast<unsigned char>(piece[at]))) continue;
      if (span.first == end) span.first = at;
      span.last_end = at + 1;
    }
    return span;
  };
  const char odd_bytes[] = {'\0', '\t', '\n', '\r', '\x1f', '\x7f', '\x80', '\xa5', '\xff', ' ', '~'};
  const std::string befores[] = {"", "abc", "abcdefghi", "\x86", "a\x86", "\x86\x86 a\x01 "};
  for (const std::string& before : befores) {
    for (std::size_t length = 1; length <= 35; ++length) {
      for (std::size_t at = 0; at < length; ++at) {
        for (const char odd : odd_bytes) {
          for (const char second : {'b', '\xa2', '\t', '\0'}) {
            std::string text(length, 'a');
            text[at] = odd;
            text[length - 1 - at] = text[length - 1 - at] == 'a' ? second : text[length - 1 - at];
            for (const std::size_t capacity : {std::size_t{64}, before.size() + length / 2 + 1}) {
              char buffer[64];
              text::PieceSink sink(buffer, capacity);
              sink.Text(before.data(), before.size());
              sink.Text(text.data(), text.size());
              const text::ConversionSpan span = sink.Finish();
              const std::string piece = (before + text).substr(0, capacity - 1);
              const text::ConversionSpan expected = expected_span(piece);
              ASSERT_EQ(std::string(buffer, sink.size()), piece);
              ASSERT_EQ(span.first, expected.first) << before << "|" << text << " in " << capacity;
              ASSERT_EQ(span.last_end, expected.last_end) << before << "|" << text << " in " << capacity;
              ASSERT_EQ(span.end, expected.end) << before << "|" << text << " in " << capacity;
            }
          }
        }
      }
    }
  }
}

// A padded text gives the piece a text gives, short or long, plain or not,
// with the room for its whole move or without.
TEST(PieceSink, PaddedTextIsTheText) {
  char plain_source[64];
  char other_source[64];
  std::memset(plain_source, 'z', sizeof plain_source);
  std::memset(other_source, 'z', sizeof other_source);
  std::memcpy(plain_source, "abcdefghijklmnopqrstuvwxyz0123456789", 36);
  std::memcpy(other_source, "abcdefghijklmnop\x86rstuvwxyz0123456789", 36);
  for (std::size_t size = 0; size <= 36; ++size) {
    for (const bool plain : {true, false}) {
      const char* source = plain ? plain_source : other_source;
      for (const std::size_t capacity : {std::size_t{1}, std::size_t{4}, size + 3, size + 33, std::size_t{64}}) {
        char padded[128], whole[128];
        text::PieceSink padded_sink(padded, capacity);
        text::PieceSink whole_sink(whole, capacity);
        padded_sink.Plain("<", 1);
        whole_sink.Plain("<", 1);
        padded_sink.Text(text::PaddedText{source, size, plain});
        whole_sink.Text(source, size);
        padded_sink.Plain(">", 1);
        whole_sink.Plain(">", 1);
        const text::ConversionSpan padded_span = padded_sink.Finish();
        const text::ConversionSpan whole_span = whole_sink.Finish();
        EXPECT_STREQ(padded, whole) << size << " in " << capacity;
        EXPECT_EQ(padded_span.first, whole_span.first) << size << " in " << capacity;
        EXPECT_EQ(padded_span.last_end, whole_span.last_end) << size << " in " << capacity;
        EXPECT_EQ(padded_span.end, whole_span.end) << size << " in " << capacity;
      }
    }
  }
}
