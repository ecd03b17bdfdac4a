#include "text/format.h"

#include <array>
#include <cstdint>
#include <cstring>

#include "text/escape.h"
#include "text/host_text.h"
#include "text/text_messages.h"

namespace shoplink::text {
namespace {

using namespace shoplink::text_literals;

// Copies `length` bytes of `text` into `buffer`, cut at its capacity, and
// terminates. An empty span takes nothing.
void Put(std::span<char> buffer, const char* text, std::size_t length) {
  if (buffer.empty()) return;
  if (length >= buffer.size()) length = buffer.size() - 1;
  std::memmove(buffer.data(), text, length);
  buffer[length] = '\0';
}

void Put(std::span<char> buffer, const char* text) { Put(buffer, text, std::strlen(text)); }

void Clear(std::span<char> buffer) {
  if (!buffer.empty()) buffer[0] = '\0';
}

// The digits of dates and identifiers, zeros in front, two at a time.
using format_detail::FixedDigitsAt;

// MakeSlug, byte by byte. kLower asks the host for the lower-case form.
constexpr char kLower = '\x01';

struct SlugRow {
  const char* letters;  // host text
  char output;
};
constexpr SlugRow kSlugLetters[] = {
    {"ąĄ"_host.c_str(), 'a'}, {"ćĆ"_host.c_str(), 'c'}, {"ęĘ"_host.c_str(), 'e'}, {"łŁ"_host.c_str(), 'l'},
    {"ńŃ"_host.c_str(), 'n'}, {"óÓ"_host.c_str(), 'o'}, {"śŚ"_host.c_str(), 's'}, {"źŹżŻ"_host.c_str(), 'z'},
};
// ASCII upper-case letter: its lower-case form; lower-case letter or digit:
// the byte; any other byte (space and punctuation included): a hyphen.

consteval std::array<char, 256> MakeSlugTable() {
  std::array<char, 256> table{};
  for (unsigned byte = 0; byte < 256; ++byte) {
    char c = static_cast<char>(byte);
    if (byte >= 'A' && byte <= 'Z')
      table[byte] = kLower;
    else if ((byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9'))
      table[byte] = c;
    else
      table[byte] = '-';
  }
  for (const SlugRow& row : kSlugLetters) {
    for (const char* letter = row.letters; *letter != '\0'; ++letter) {
      table[static_cast<unsigned char>(*letter)] = row.output;
    }
  }
  return table;
}
constexpr std::array<char, 256> kSlugTable = MakeSlugTable();

}  // namespace

std::size_t FormatDateLength(std::span<char> buffer, const char* host_date) {
  std::int16_t year = 0, month = 0, day = 0;
  host::SplitDate(host_date, &year, &month, &day, 0);
  // A date of four, two and two digits is written digit by digit; any other
  // (a negative part, a longer number, a short buffer) as printf writes it.
  constexpr std::size_t kDateSize = 11;
  if (buffer.size() < kDateSize || year < 0 || year > 9999 || month < 0 || month > 99 || day < 0 || day > 99) {
    return FormatText<"%04d-%02d-%02d">(buffer, year, month, day);
  }
  char* out = buffer.data();
  FixedDigitsAt<4>(out, static_cast<std::uint32_t>(year));
  out[4] = '-';
  FixedDigitsAt<2>(out + 5, static_cast<std::uint32_t>(month));
  out[7] = '-';
  FixedDigitsAt<2>(out + 8, static_cast<std::uint32_t>(day));
  out[10] = '\0';
  return kDateSize - 1;
}

char* FormatDate(std::span<char> buffer, const char* host_date) {
  FormatDateLength(buffer, host_date);
  return buffer.data();
}

char* FormatProductId(std::span<char> buffer, int warehouse, std::uint16_t record_number) {
  // Two and five digits, written digit by digit; a warehouse of another
  // length (or a short buffer) as printf writes it.
  constexpr std::size_t kShortIdSize = 8;
  if (buffer.size() < kShortIdSize || warehouse < 0 || warehouse > 99) {
    FormatText<"%02d%05hu">(buffer, warehouse, record_number);
    return buffer.data();
  }
  FixedDigitsAt<2>(buffer.data(), static_cast<std::uint32_t>(warehouse));
  FixedDigitsAt<5>(buffer.data() + 2, record_number);
  buffer[7] = '\0';
  return buffer.data();
}

const char* FieldTypeName(int type) {
  if (type < 0 || type >= static_cast<int>(std::size(messages::kFieldTypeNames))) return nullptr;
  return messages::kFieldTypeNames[type];
}

const char* YearWord(int count) {
  if (count == 1) return messages::kYearOne.c_str();
  int n = count % 100;  // the sign of the count
  if (n >= 20) n %= 10;
  if (n >= 2 && n <= 4) return messages::kYearsFew.c_str();
  return messages::kYearsMany.c_str();
}

char* FormatFieldValue(std::span<char> buffer, int type, const void* value) {
  Clear(buffer);
  auto stored = [value](auto zero) {
    decltype(zero) result;
    std::memcpy(&result, value, sizeof result);
    return result;
  };
  switch (type) {
    case kFieldAmount:
      FormatText<"%.2f">(buffer, stored(0.0) * 0.0001);
      break;
    case kFieldQuantity:
      FormatText<"%.3f">(buffer, stored(std::int32_t{0}) * 0.0001);
      break;
    case kFieldDate: {
      // The host writes a date text of its own length; take it in a buffer
      // of ample size and copy what fits.
      char date_text[64] = {};
      host::DateToText(date_text, static_cast<const char*>(value));
      date_text[sizeof date_text - 1] = '\0';
      Put(buffer, date_text);
      break;
    }
    case kFieldFlag:
      FormatText<"%s">(buffer, stored(std::int32_t{0}) != 0 ? messages::kYes.c_str() : messages::kNo.c_str());
      break;
    case kFieldDuration: {
      std::int16_t kind_and_count[2];
      std::memcpy(kind_and_count, value, sizeof kind_and_count);
      const int kind = kind_and_count[0];
      const int count = kind_and_count[1];
      if (kind == 0)
        FormatText<"%d %s">(buffer, count, YearWord(count));
      else if (kind == 1)
        FormatText<"%d %s">(buffer, count, messages::kMonths.c_str());
      else if (kind == 2)
        FormatText<"%d %s">(buffer, count, messages::kDays.c_str());
      break;
    }
    case kFieldInteger:
      FormatText<"%d">(buffer, stored(std::int16_t{0}));
      break;
    default:  // the text types, and any type outside 0 to 13
      Put(buffer, static_cast<const char*>(value));
      break;
  }
  return buffer.data();
}

const char* MakeSlug(const char* text) {
  char* out = SharedEscapeBuffer();
  std::size_t length = 0;
  for (; length + 1 < kEscapeBufferSize && text[length] != '\0'; ++length) {
    const unsigned char byte = static_cast<unsigned char>(text[length]);
    const char slug = kSlugTable[byte];
    out[length] = slug == kLower ? static_cast<char>(host::ToLowerChar(byte)) : slug;
  }
  out[length] = '\0';
  return out;
}

const char* CategorySlug(std::int16_t category, std::span<char> buffer) {
  Clear(buffer);
  if (category == 4000) {
    Put(buffer, "KAT_GLOWNA");
    return buffer.data();
  }
  if (category > 4000) {
    FormatText<"%ld">(buffer, static_cast<long>(category));
    return buffer.data();
  }
  if (category == 0) {
    Put(buffer, "KAT_GL");
    return buffer.data();
  }
  if (buffer.empty()) return MakeSlug("");
  // The buffer's size rather than 0 ("no limit"): a long name is cut there.
  host::GetDictionaryText(buffer.data(), static_cast<std::int32_t>(buffer.size()), &category, 103);
  buffer[buffer.size() - 1] = '\0';
  return MakeSlug(buffer.data());
}

void SplitPath(const char* path, std::span<char> name, std::span<char> extension, std::span<char> drive,
               std::span<char> directory) {
  Clear(name);
  Clear(extension);
  Clear(drive);
  Clear(directory);

  char work_copy[256] = {};
  host::CopyText(work_copy, path, 255);
  work_copy[255] = '\0';
  const char* work = work_copy;

  if (work[0] != '\0' && work[1] == ':') {
    Put(drive, work, 2);
    work += 2;
  }
  if (std::strcmp(work, "\\") == 0) {
    Put(directory, "\\");
    return;
  }

  const char* base = work;
  char directory_text[257] = {};
  if (const char* last = std::strrchr(work, '\\')) {
    base = last + 1;
    const std::size_t length = static_cast<std::size_t>(last - work);
    std::memcpy(directory_text, work, length);
    directory_text[length] = '\0';
    if (std::strchr(directory_text, '\\') == nullptr) std::strcpy(directory_text, "\\");
  }

  if (const char* stop = std::strrchr(base, '.')) {
    Put(name, base, static_cast<std::size_t>(stop - base));
    Put(extension, stop + 1);
  } else {
    Put(name, base);
  }

  if (directory_text[0] == '\0') {
    Put(directory, ".\\");
  } else {
    const std::size_t length = std::strlen(directory_text);
    if (directory_text[length - 1] != '\\') std::strcat(directory_text, "\\");
    Put(directory, directory_text);
  }
}

}  // namespace shoplink::text
