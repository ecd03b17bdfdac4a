/*
 * Converts single fields between the text of the store files and the bytes of a packed record.
 * PackField and UnpackField find the element's bytes from its layout and choose a converter by the
 * field's kind; the helpers above them do the parsing, formatting and code page work. Packing
 * reports bad input by returning false with a message in `problem`, while unpacking has no failure
 * result. An additional field's value is read and written by the data type already in its record,
 * so the type has to be packed before the value.
 */
#include "devhost/core/store/packing.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>

#include "devhost/core/codepage.h"
#include "devhost/core/store/host_date.h"

namespace devhost::store {
namespace {

// Fields also stand at odd offsets (a product's tandem_number at 709), where writing through a
// cast pointer would be misaligned, so the bytes are copied. T alone decides how many bytes
// change, which is why callers spell it out.
template <typename T>
void Put(unsigned char* at, T value) {
  std::memcpy(at, &value, sizeof value);
}

// T must be the type the field was packed with; nothing in the record tells them apart.
template <typename T>
T Get(const unsigned char* at) {
  T value;
  std::memcpy(&value, at, sizeof value);
  return value;
}

// Folds A to Z only, whatever the locale. The bytes of other UTF-8 letters stay as they are, so
// "Ilość" matches "ilość" but "ILOŚĆ" does not.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (Lower(a[i]) != Lower(b[i])) return false;
  }
  return true;
}

// A decimal (or 0x hexadecimal) integer within [minimum, maximum].
bool ParseInteger(std::string_view text, long long minimum, long long maximum, long long* value, std::string* problem) {
  std::string_view digits = text;
  bool negative = false;
  if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) {
    negative = digits.front() == '-';
    digits.remove_prefix(1);
  }
  int base = 10;
  // The sign comes before the prefix, so "-0x10" is -16. A bare "0x" is too short to count as
  // hexadecimal and fails on its x.
  if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
    base = 16;
    digits.remove_prefix(2);
  }
  unsigned long long magnitude = 0;
  // Eighteen decimal digits stay below 10^18 and so fit a long long. Leading zeros count towards
  // the limit.
  bool ok = !digits.empty() && digits.size() <= 18;
  for (char c : digits) {
    int digit = c >= '0' && c <= '9'                               ? c - '0'
                : base == 16 && Lower(c) >= 'a' && Lower(c) <= 'f' ? Lower(c) - 'a' + 10
                                                                   : -1;
    if (digit < 0) ok = false;
    // The loop runs on after a bad character or in an overlong text; unsigned arithmetic may wrap
    // without harm there, because `ok` already refuses the result.
    magnitude = magnitude * base + (digit < 0 ? 0 : digit);
  }
  if (!ok) {
    *problem = "\"" + std::string(text) + "\" is not a whole number";
    return false;
  }
  long long result = negative ? -static_cast<long long>(magnitude) : static_cast<long long>(magnitude);
  // Callers pass the range of the type they store, so their later cast keeps the number. The
  // result is assigned only past this test.
  if (result < minimum || result > maximum) {
    *problem =
        std::string(text) + " is out of range (" + std::to_string(minimum) + " to " + std::to_string(maximum) + ")";
    return false;
  }
  *value = result;
  return true;
}

// Counts the divisions by ten down to 1: 1000 gives 3, 10000 gives 4. It holds for powers of ten.
int DecimalsOf(std::uint32_t scale) {
  int decimals = 0;
  while (scale > 1) {
    scale /= 10;
    ++decimals;
  }
  return decimals;
}

// "12.5" with scale 1000 -> 12500; refuses more decimals than the scale keeps.
// One pass over the text: prices and stocks are most of a store's numbers.
bool ParseScaled(std::string_view text, std::uint32_t scale, long long* value, std::string* problem) {
  std::string_view rest = text;
  bool negative = false;
  if (!rest.empty() && (rest.front() == '-' || rest.front() == '+')) {
    negative = rest.front() == '-';
    rest.remove_prefix(1);
  }
  auto digit = [&rest](std::size_t at) { return rest[at] >= '0' && rest[at] <= '9'; };
  std::size_t at = 0;
  long long whole = 0;
  // Past 12 digits the text is refused below, before the value could overflow.
  for (; at < rest.size() && digit(at); ++at) {
    if (at < 12) whole = whole * 10 + (rest[at] - '0');
  }
  const std::size_t whole_digits = at;
  const bool point = at < rest.size() && (rest[at] == '.' || rest[at] == ',');
  // The increment also moves `at` past the point for the loop below. Without a point `at` stands
  // at the end or on a character that is no digit, so the fraction stays empty.
  const std::size_t fraction_start = point ? ++at : at;
  while (at < rest.size() && digit(at)) ++at;
  const std::size_t fraction_digits = at - fraction_start;
  // Anything left after the digits refuses the text, so blanks, exponents and a second separator
  // do. ".5" passes; "5." and "." do not.
  if (at != rest.size() || (whole_digits == 0 && fraction_digits == 0) || whole_digits > 12 ||
      (point && fraction_digits == 0)) {
    *problem = "\"" + std::string(text) + "\" is not a number (write it like 12.50)";
    return false;
  }
  const std::size_t decimals = static_cast<std::size_t>(DecimalsOf(scale));
  // Digits are counted as written, zeros too: "1.0000" is refused at scale 1000. The number is
  // refused and not rounded, so no digit is lost silently.
  if (fraction_digits > decimals) {
    *problem = std::string(text) + " has more than " + std::to_string(decimals) + " decimals";
    return false;
  }
  long long result = whole;
  // Appends one digit per decimal of the scale, with zeros for those not written: "12.5" at scale
  // 1000 goes 12, 125, 1250, 12500. Twelve whole digits and four decimals stay below 10^16.
  for (std::size_t i = 0; i < decimals; ++i) {
    result = result * 10 + (i < fraction_digits ? rest[fraction_start + i] - '0' : 0);
  }
  *value = negative ? -result : result;
  return true;
}

// A scaled integer as a decimal text with at least `minimum` decimals.
std::string FormatScaled(long long scaled, std::uint32_t scale, int minimum) {
  int decimals = DecimalsOf(scale);
  bool negative = scaled < 0;
  // Negated as an unsigned number, because the lowest long long has no positive counterpart.
  unsigned long long magnitude = negative ? 0ULL - static_cast<unsigned long long>(scaled) : scaled;
  std::string whole = std::to_string(magnitude / scale);
  std::string fraction = std::to_string(magnitude % scale);
  // to_string drops leading zeros: 12050 at scale 1000 splits into 12 and "50", which must become
  // "050" to read 12.05 and not 12.5. The scale has to be at least 10, so that the fraction is
  // never longer than the decimals.
  fraction.insert(0, decimals - fraction.size(), '0');
  // With a minimum of 2, 125000 at scale 10000 gives "12.50"; with 0 it gives "12.5", and 120000
  // gives "12" without a point.
  while (static_cast<int>(fraction.size()) > minimum && !fraction.empty() && fraction.back() == '0') {
    fraction.pop_back();
  }
  std::string text = (negative ? "-" : "") + whole;
  if (!fraction.empty()) text += "." + fraction;
  return text;
}

std::string FormatDouble(double value, std::uint32_t scale) {
  double rounded = std::nearbyint(value);
  // A value within a millionth of a whole number takes the integer path, which is exact and trims
  // zeros. Below 9e15 a double still holds each whole number and the cast fits. NaN and infinity
  // fail the first comparison, so they never reach the cast.
  if (std::fabs(value - rounded) < 1e-6 && std::fabs(rounded) < 9e15) {
    return FormatScaled(static_cast<long long>(rounded), scale, 2);
  }
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", DecimalsOf(scale), value / scale);
  return text;
}

// A NUL counts as not plain, so such a text goes on to ToHostText, which refuses it; in the record
// it would cut the text short on reading.
bool IsPlainAscii(std::string_view text) {
  for (char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80 || c == '\0') return false;
  }
  return true;
}

bool PackText(const FieldLayout& field, std::string_view value, unsigned char* at, bool terminated,
              std::string* problem) {
  // The room is counted in bytes of the host code page, not of UTF-8: "żółć" is 8 bytes in the
  // file and 4 in the record. Plain text that is too long also takes the conversion below, which
  // ends in the message about its length.
  std::size_t room = terminated ? field.width - 1u : field.width;
  // Plain ASCII (most of a store) goes into the record as it is.
  if (value.size() <= room && IsPlainAscii(value)) {
    std::memcpy(at, value.data(), value.size());
    // Clearing up to the full width sets the closing NUL and leaves nothing of a longer earlier
    // text behind.
    std::memset(at + value.size(), 0, field.width - value.size());
    return true;
  }
  // Kept from field to field: packing is never nested.
  thread_local std::string host;
  if (!ToHostText(value, &host, problem)) return false;
  if (host.size() > room) {
    *problem = std::to_string(host.size()) + " characters do not fit: the field holds at most " + std::to_string(room);
    return false;
  }
  std::memset(at, 0, field.width);
  std::memcpy(at, host.data(), host.size());
  return true;
}

std::string UnpackText(const unsigned char* at, std::size_t width) {
  const char* text = reinterpret_cast<const char*>(at);
  // The length stops at the width, because a kTextFull field may have no NUL and the next field
  // follows directly.
  return HostToUtf8(std::string_view(text, strnlen(text, width)));
}

bool PackNamed(const FieldLayout& field, std::string_view value, long long minimum, long long maximum,
               long long* result, std::string* problem) {
  // Names go first; a number is tried only when the text starts with a digit or a minus, so "+5"
  // gets the list of names as its answer. The range is applied to numbers and not to named values.
  for (const NamedValue& named : field.names) {
    if (SameName(named.name, value)) {
      *result = named.value;
      return true;
    }
  }
  if (!value.empty() && ((value.front() >= '0' && value.front() <= '9') || value.front() == '-')) {
    return ParseInteger(value, minimum, maximum, result, problem);
  }
  *problem = "\"" + std::string(value) + "\" is none of";
  for (const NamedValue& named : field.names) *problem += std::string(" ") + named.name;
  *problem += " (or a number)";
  return false;
}

bool PackFlags(const FieldLayout& field, std::string_view value, unsigned char* at, std::string* problem) {
  std::uint32_t bits = 0;
  while (!value.empty()) {
    // Runs of blanks, tabs, commas and bars separate the names: "web, promotion" gives 0x40 |
    // 0x1000000 = 0x1000040. Separators at the end finish the loop, and an empty text gives no
    // bits.
    std::size_t start = value.find_first_not_of(" \t,|");
    if (start == std::string_view::npos) break;
    value.remove_prefix(start);
    std::size_t end = value.find_first_of(" \t,|");
    std::string_view token = value.substr(0, end);
    value.remove_prefix(end == std::string_view::npos ? value.size() : end);
    long long bit = 0;
    if (!PackNamed(field, token, 0, 0xFFFFFFFFLL, &bit, problem)) return false;
    bits |= static_cast<std::uint32_t>(bit);
  }
  // Written only after the last name has passed, so a refused text leaves the old flags in the
  // record.
  Put<std::uint32_t>(at, bits);
  return true;
}

std::string UnpackFlags(const FieldLayout& field, std::uint32_t bits) {
  std::string text;
  for (const NamedValue& named : field.names) {
    // The whole mask must be set. A mask of 0 would match any value, so it is left out. Named bits
    // are taken off, and what remains is unnamed.
    if ((bits & named.value) == named.value && named.value != 0) {
      text += (text.empty() ? "" : " ") + std::string(named.name);
      bits &= ~named.value;
    }
  }
  // 0x41 comes out as "web 0x1", which PackFlags reads back to the same bits.
  if (bits != 0) {
    char number[16];
    std::snprintf(number, sizeof number, "0x%X", bits);
    text += (text.empty() ? "" : " ") + std::string(number);
  }
  return text;
}

bool PackCode(std::string_view value, unsigned char* at, std::string* problem) {
  std::int16_t parts[5] = {};
  int count = 0;
  while (true) {
    std::size_t dot = value.find('.');
    long long part = 0;
    // Tested before the part is parsed, so a sixth part never reaches the array of five.
    if (count == 5) {
      *problem = "a code has at most five parts";
      return false;
    }
    // An empty part is no whole number, so "5..3", "5." and an empty text are refused. Parts not
    // written stay 0: "5.3" is stored as 5, 3, 0, 0, 0.
    if (!ParseInteger(value.substr(0, dot), -32768, 32767, &part, problem)) return false;
    parts[count++] = static_cast<std::int16_t>(part);
    if (dot == std::string_view::npos) break;
    value.remove_prefix(dot + 1);
  }
  std::memcpy(at, parts, sizeof parts);
  return true;
}

std::string UnpackCode(const unsigned char* at) {
  std::int16_t parts[5];
  std::memcpy(parts, at, sizeof parts);
  // Zeros are dropped from the end only: 5, 0, 3, 0, 0 is written "5.0.3". A code of nothing but
  // zeros reads as empty.
  int last = 4;
  while (last > 0 && parts[last] == 0) --last;
  if (last == 0 && parts[0] == 0) return "";
  std::string text;
  for (int i = 0; i <= last; ++i) text += (i ? "." : "") + std::to_string(parts[i]);
  return text;
}

// Additional-field values by data type.
enum ExtraType : int { kAmount = 5, kQuantity = 6, kDateType = 7, kFlag = 8, kTerm = 10, kInteger = 11 };

// Polish plural of "year": 1 rok, 2 to 4 lata, otherwise lat. The teens keep "lat", so only from
// 20 on does the last digit decide: 12 and 112 give "lat", 22 and 122 give "lata".
const char* YearWord(int count) {
  if (count == 1) return "rok";
  int n = count % 100;
  if (n >= 20) n %= 10;
  return n >= 2 && n <= 4 ? "lata" : "lat";
}

bool PackTerm(std::string_view value, unsigned char* at, std::string* problem) {
  long long kind = 0, count = 0;
  std::size_t colon = value.find(':');
  // This form takes any 16-bit kind, so a kind without a word can still be written, and UnpackTerm
  // uses it for those.
  if (colon != std::string_view::npos) {
    if (!ParseInteger(value.substr(0, colon), -32768, 32767, &kind, problem) ||
        !ParseInteger(value.substr(colon + 1), -32768, 32767, &count, problem)) {
      return false;
    }
  } else {
    std::size_t blank = value.find(' ');
    std::string_view word = blank == std::string_view::npos ? std::string_view() : value.substr(blank + 1);
    while (!word.empty() && word.front() == ' ') word.remove_prefix(1);
    // The count is what stands before the first blank, so a leading blank is refused. Whether word
    // and count agree is not checked: "5 rok" is taken as 5 years.
    if (!ParseInteger(value.substr(0, blank), -32768, 32767, &count, problem)) return false;
    static constexpr struct {
      const char* word;
      int kind;
    } kWords[] = {{"rok", 0},  {"lata", 0},    {"lat", 0},      {"year", 0},     {"years", 0}, {"mies.", 1},
                  {"mies", 1}, {"miesiąc", 1}, {"miesiące", 1}, {"miesięcy", 1}, {"month", 1}, {"months", 1},
                  {"dni", 2},  {"dzień", 2},   {"day", 2},      {"days", 2}};
    // Marks "no word found" within this branch only; a kind given before a colon may itself be
    // negative.
    kind = -1;
    for (const auto& entry : kWords) {
      if (SameName(entry.word, word)) kind = entry.kind;
    }
    if (kind < 0) {
      *problem = "a term is written like \"2 lata\", \"6 mies.\", \"14 dni\" or KIND:COUNT";
      return false;
    }
  }
  // The kind takes the first two bytes and the count the next two; UnpackTerm reads them in the
  // same order.
  Put<std::int16_t>(at, static_cast<std::int16_t>(kind));
  Put<std::int16_t>(at + 2, static_cast<std::int16_t>(count));
  return true;
}

std::string UnpackTerm(const unsigned char* at) {
  int kind = Get<std::int16_t>(at);
  int count = Get<std::int16_t>(at + 2);
  // A cleared value is kind 0 with count 0 and reads as empty, not as "0 lat". With another kind a
  // count of 0 is still written, as in "0 dni".
  if (kind == 0 && count == 0) return "";
  if (kind == 0) return std::to_string(count) + " " + YearWord(count);
  if (kind == 1) return std::to_string(count) + " mies.";
  if (kind == 2) return std::to_string(count) + " dni";
  return std::to_string(kind) + ":" + std::to_string(count);
}

int ExtraTypeOf(const unsigned char* record) { return Get<std::int16_t>(record + offsets::kExtraDataType); }

bool PackExtraValue(const FieldLayout& field, std::string_view value, unsigned char* record, std::string* problem) {
  unsigned char* at = record + field.offset;
  // The numeric types fill only 2 to 8 bytes, so the whole width is cleared first, or the rest of
  // an earlier text would stay behind. This happens before parsing: a refused value leaves the
  // field cleared.
  std::memset(at, 0, field.width);
  long long number = 0;
  switch (ExtraTypeOf(record)) {
    case kAmount:
      if (!ParseScaled(value, 10000, &number, problem)) return false;
      Put<double>(at, static_cast<double>(number));
      return true;
    case kQuantity:
      if (!ParseScaled(value, 10000, &number, problem)) return false;
      // A quantity is a 32-bit number of ten-thousandths, so it ends at 214748.3647.
      if (number < INT32_MIN || number > INT32_MAX) {
        *problem = std::string(value) + " is out of range";
        return false;
      }
      Put<std::int32_t>(at, static_cast<std::int32_t>(number));
      return true;
    case kDateType:
      return PackHostDate(value, reinterpret_cast<char*>(at), problem);
    case kFlag:
      // "nie" matches in the second test and leaves the number at its initial 0; other texts must
      // be whole numbers.
      if (SameName(value, "tak"))
        number = 1;
      else if (!SameName(value, "nie") && !ParseInteger(value, INT32_MIN, INT32_MAX, &number, problem))
        return false;
      Put<std::int32_t>(at, static_cast<std::int32_t>(number));
      return true;
    case kTerm:
      return PackTerm(value, at, problem);
    case kInteger:
      if (!ParseInteger(value, -32768, 32767, &number, problem)) return false;
      Put<std::int16_t>(at, static_cast<std::int16_t>(number));
      return true;
    default:
      // Types without a case of their own are kept as text, at most 1944 characters with the
      // layout of the additional fields.
      return PackText(field, value, at, true, problem);
  }
}

std::string UnpackExtraValue(const FieldLayout& field, const unsigned char* record) {
  const unsigned char* at = record + field.offset;
  switch (ExtraTypeOf(record)) {
    case kAmount: {
      double value = Get<double>(at);
      // Zero reads as empty. Other amounts keep at least two decimals, so 125000.0 gives "12.50",
      // while a quantity drops all trailing zeros.
      return value == 0 ? "" : FormatDouble(value, 10000);
    }
    case kQuantity: {
      std::int32_t value = Get<std::int32_t>(at);
      return value == 0 ? "" : FormatScaled(value, 10000, 0);
    }
    case kDateType:
      return UnpackHostDate(reinterpret_cast<const char*>(at));
    case kFlag: {
      std::int32_t value = Get<std::int32_t>(at);
      // Zero is an answer for a flag, so it reads "nie" and not empty as with the numbers.
      return value == 0 ? "nie" : value == 1 ? "tak" : std::to_string(value);
    }
    case kTerm:
      return UnpackTerm(at);
    case kInteger: {
      std::int16_t value = Get<std::int16_t>(at);
      return value == 0 ? "" : std::to_string(value);
    }
    default:
      return UnpackText(at, field.width);
  }
}

// ASCII and two-byte characters the host code page holds (Polish letters):
// converted in one pass. False for anything else, which the full path below
// judges.
bool ShortToHost(std::string_view utf8, std::string* host) {
  // A false return leaves `host` partly filled, so its content counts only after true.
  host->clear();
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const unsigned char lead = static_cast<unsigned char>(utf8[i]);
    if (lead < 0x80) {
      if (lead == 0) return false;
      host->push_back(static_cast<char>(lead));
      continue;
    }
    // Two-byte characters start with 0xC2 to 0xDF; 0xC0 and 0xC1 would only spell ASCII in a
    // longer form.
    if (lead < 0xC2 || lead > 0xDF || i + 1 >= utf8.size()) return false;
    const unsigned char next = static_cast<unsigned char>(utf8[++i]);
    if ((next >> 6) != 2) return false;
    // "ł" is 0xC5 0x82: 5 << 6 | 2 = 0x142. A negative answer means that the code page has no byte
    // for the character.
    const int byte = UnicodeToMazovia((static_cast<char32_t>(lead & 0x1F) << 6) | (next & 0x3F));
    if (byte < 0) return false;
    host->push_back(static_cast<char>(byte));
  }
  return true;
}

}  // namespace

bool ToHostText(std::string_view utf8, std::string* host, std::string* problem) {
  // The loop below writes nothing to `host`; it looks for a reason to refuse. Only a text in which
  // each character has passed is converted after it.
  if (ShortToHost(utf8, host)) return true;
  // Decode once to name the first character the host cannot hold.
  for (std::size_t i = 0; i < utf8.size();) {
    unsigned char lead = static_cast<unsigned char>(utf8[i]);
    // The high bits of the first byte give the length: 110 two bytes, 1110 three, 11110 four.
    // Other bytes from 0x80 up cannot start a character and give 0.
    int length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
    if (length == 0 || i + length > utf8.size()) {
      *problem = "the text is not valid UTF-8";
      return false;
    }
    // Keeps the payload bits of the first byte: the mask is 0x1F, 0x0F or 0x07 for two, three or
    // four bytes. "€", 0xE2 0x82 0xAC, starts with 2 and ends as 0x20AC.
    char32_t character = length == 1 ? lead : lead & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
      unsigned char next = static_cast<unsigned char>(utf8[i + k]);
      if ((next >> 6) != 2) {
        *problem = "the text is not valid UTF-8";
        return false;
      }
      character = (character << 6) | (next & 0x3F);
    }
    if (character == 0) {
      *problem = "a text holds no NUL character";
      return false;
    }
    if (UnicodeToMazovia(character) < 0) {
      char code[16];
      std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(character));
      *problem =
          "the character " + std::string(utf8.substr(i, length)) + " (" + code + ") has no place in the host code page";
      return false;
    }
    i += length;
  }
  *host = Utf8ToHost(utf8);
  return true;
}

bool PackField(const FieldLayout& field, int element, std::string_view value, unsigned char* record,
               std::string* problem) {
  // The element counts from 0, whatever first_index the keys start with: net_price.3 is element 2,
  // at 247 + 2 * 8 = 263. It is not checked here, so it must be below the field's count.
  unsigned char* at = record + field.offset + element * field.stride;
  long long number = 0;
  switch (field.kind) {
    case FieldKind::kText:
      return PackText(field, value, at, true, problem);
    case FieldKind::kTextFull:
      return PackText(field, value, at, false, problem);
    case FieldKind::kByte:
      if (!ParseInteger(value, 0, 255, &number, problem)) return false;
      *at = static_cast<unsigned char>(number);
      return true;
    case FieldKind::kInt16:
      if (!ParseInteger(value, -32768, 32767, &number, problem)) return false;
      Put<std::int16_t>(at, static_cast<std::int16_t>(number));
      return true;
    case FieldKind::kUInt16:
      if (!ParseInteger(value, 0, 65535, &number, problem)) return false;
      Put<std::uint16_t>(at, static_cast<std::uint16_t>(number));
      return true;
    case FieldKind::kInt32:
      if (!ParseInteger(value, INT32_MIN, INT32_MAX, &number, problem)) return false;
      Put<std::int32_t>(at, static_cast<std::int32_t>(number));
      return true;
    case FieldKind::kFixed32:
      if (!ParseScaled(value, field.scale, &number, problem)) return false;
      // ParseScaled allows far more than 32 bits hold; at scale 1000 the field ends at
      // 2147483.647.
      if (number < INT32_MIN || number > INT32_MAX) {
        *problem = std::string(value) + " is out of range for this field";
        return false;
      }
      Put<std::int32_t>(at, static_cast<std::int32_t>(number));
      return true;
    case FieldKind::kFixed64:
      if (!ParseScaled(value, field.scale, &number, problem)) return false;
      Put<double>(at, static_cast<double>(number));
      return true;
    case FieldKind::kDate:
      return PackHostDate(value, reinterpret_cast<char*>(at), problem);
    case FieldKind::kFlags32:
      return PackFlags(field, value, at, problem);
    case FieldKind::kEnum16:
      if (!PackNamed(field, value, -32768, 32767, &number, problem)) return false;
      Put<std::int16_t>(at, static_cast<std::int16_t>(number));
      return true;
    case FieldKind::kCode5:
      return PackCode(value, at, problem);
    case FieldKind::kExtraValue:
      // Gets the whole record, since the data type that decides the storage lies outside the
      // value's own bytes.
      return PackExtraValue(field, value, record, problem);
  }
  // Reached only when the kind is none of the enumerators; no message is set then.
  return false;
}

std::string UnpackField(const FieldLayout& field, int element, const unsigned char* record) {
  const unsigned char* at = record + field.offset + element * field.stride;
  // A zero number reads as empty, so a record cleared to zeros shows no value for its plain number
  // fields.
  auto nonzero = [](long long value) { return value == 0 ? std::string() : std::to_string(value); };
  switch (field.kind) {
    case FieldKind::kText:
    case FieldKind::kTextFull:
      // One reader serves both text kinds, because it stops at a NUL or at the width, whichever
      // comes first.
      return UnpackText(at, field.width);
    case FieldKind::kByte:
      return nonzero(*at);
    case FieldKind::kInt16:
      return nonzero(Get<std::int16_t>(at));
    case FieldKind::kUInt16:
      return nonzero(Get<std::uint16_t>(at));
    case FieldKind::kInt32:
      return nonzero(Get<std::int32_t>(at));
    case FieldKind::kFixed32: {
      std::int32_t value = Get<std::int32_t>(at);
      return value == 0 ? "" : FormatScaled(value, field.scale, 0);
    }
    case FieldKind::kFixed64: {
      double value = Get<double>(at);
      return value == 0 ? "" : FormatDouble(value, field.scale);
    }
    case FieldKind::kDate:
      return UnpackHostDate(reinterpret_cast<const char*>(at));
    case FieldKind::kFlags32:
      return UnpackFlags(field, Get<std::uint32_t>(at));
    case FieldKind::kEnum16: {
      std::int16_t value = Get<std::int16_t>(at);
      // Names are tried before the zero rule, so a data type of 0 reads "tekstowy" and not empty.
      // The name's value is cut to the signed 16 bits the record holds, so that both sides compare
      // alike.
      for (const NamedValue& named : field.names) {
        if (static_cast<std::int16_t>(named.value) == value) return named.name;
      }
      return nonzero(value);
    }
    case FieldKind::kCode5:
      return UnpackCode(at);
    case FieldKind::kExtraValue:
      return UnpackExtraValue(field, record);
  }
  return "";
}

}  // namespace devhost::store
