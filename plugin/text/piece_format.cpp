#include "text/piece_format.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <type_traits>

namespace shoplink::text {
namespace {

// Most of what a piece puts is a few bytes: an attribute's name, a number, a
// short text. From 4 to 16 bytes are copied here with two overlapping moves
// of a fixed size each (reading nothing outside the text); fewer byte by
// byte, more by memcpy.
template <typename Word>
void CopyByEnds(char* to, const char* from, std::size_t length) {
  Word head;
  Word tail;
  std::memcpy(&head, from, sizeof head);
  std::memcpy(&tail, from + length - sizeof tail, sizeof tail);
  std::memcpy(to, &head, sizeof head);
  std::memcpy(to + length - sizeof tail, &tail, sizeof tail);
}

inline void Copy(char* to, const char* from, std::size_t length) {
  if (length >= 8 && length <= 16) {
    CopyByEnds<std::uint64_t>(to, from, length);
  } else if (length >= 4 && length < 8) {
    CopyByEnds<std::uint32_t>(to, from, length);
  } else if (length < 4) {
    for (std::size_t i = 0; i < length; ++i) to[i] = from[i];
  } else {
    std::memcpy(to, from, length);
  }
}

// Appends to the caller's buffer, cut at its capacity, counting the whole.
class Sink {
 public:
  Sink(char* out, std::size_t capacity) : out_(out), room_(capacity == 0 ? 0 : capacity - 1) {}
  void Put(const char* text, std::size_t length) {
    if (written_ < room_) {
      const std::size_t taken = length < room_ - written_ ? length : room_ - written_;
      Copy(out_ + written_, text, taken);
      written_ += taken;
    }
    total_ += length;
  }
  void Repeat(char c, std::size_t count) {
    static constexpr char kZeros[] = "00000000000000000000000000000000";
    static constexpr char kBlanks[] = "                                ";
    const char* run = c == '0' ? kZeros : c == ' ' ? kBlanks : nullptr;
    if (run == nullptr) {
      while (count-- > 0) Put(&c, 1);
      return;
    }
    while (count > 0) {
      const std::size_t taken = count < sizeof kZeros - 1 ? count : sizeof kZeros - 1;
      Put(run, taken);
      count -= taken;
    }
  }
  int Finish(std::size_t capacity) {
    if (capacity != 0) out_[written_] = '\0';
    return total_ > 0x7FFFFFFF ? -1 : static_cast<int>(total_);
  }

 private:
  char* out_;
  std::size_t room_;
  std::size_t written_ = 0;
  std::size_t total_ = 0;
};

constexpr int kLongestFraction = 1024;

enum class Length : unsigned char { kNone, kChar, kShort, kLong, kLongLong, kSize };

struct Spec {
  bool left = false;  // '-'
  bool zero = false;  // '0'
  int width = 0;
  int precision = -1;
  bool width_argument = false;      // '*'
  bool precision_argument = false;  // '.*'
  Length length = Length::kNone;
  char conversion = 0;
};

// Reads one conversion after its '%'; false for one this formatter leaves to
// vsnprintf.
bool ReadSpec(const char*& at, Spec* spec) {
  for (;; ++at) {
    if (*at == '-')
      spec->left = true;
    else if (*at == '0')
      spec->zero = true;
    else if (*at == '+' || *at == ' ' || *at == '#' || *at == '\'')
      return false;
    else
      break;
  }
  if (*at == '*') {
    spec->width_argument = true;
    ++at;
  } else {
    while (*at >= '0' && *at <= '9') {
      if (spec->width > 100000) return false;
      spec->width = spec->width * 10 + (*at++ - '0');
    }
  }
  if (*at == '.') {
    ++at;
    spec->precision = 0;
    if (*at == '*') {
      spec->precision_argument = true;
      ++at;
    } else {
      while (*at >= '0' && *at <= '9') {
        if (spec->precision > 100000) return false;
        spec->precision = spec->precision * 10 + (*at++ - '0');
      }
    }
  }
  if (*at == 'h') {
    ++at;
    spec->length = Length::kShort;
    if (*at == 'h') {
      ++at;
      spec->length = Length::kChar;
    }
  } else if (*at == 'l') {
    ++at;
    spec->length = Length::kLong;
    if (*at == 'l') {
      ++at;
      spec->length = Length::kLongLong;
    }
  } else if (*at == 'z') {
    ++at;
    spec->length = Length::kSize;
  }
  spec->conversion = *at;
  if (spec->conversion == '\0') return false;
  ++at;
  switch (spec->conversion) {
    case 'd':
    case 'i':
    case 'u':
    case 'x':
    case 'X':
      // A precision of integers is left to the C library.
      return spec->precision < 0 && !spec->precision_argument;
    case 'c':
    case '%':
      return spec->length == Length::kNone && spec->precision < 0 && !spec->precision_argument && !spec->zero;
    case 's':
      return spec->length == Length::kNone && !spec->zero;
    case 'f':
      return (spec->length == Length::kNone || spec->length == Length::kLong) && !spec->precision_argument &&
             spec->precision <= kLongestFraction;
    default:
      return false;
  }
}

// `body` padded to the width; zeros go after the sign.
void PutPadded(Sink& sink, const Spec& spec, const char* body, std::size_t length, bool zero_pad) {
  if (spec.width <= 0) {
    sink.Put(body, length);
    return;
  }
  const std::size_t width = spec.width > 0 ? static_cast<std::size_t>(spec.width) : 0;
  const std::size_t pad = width > length ? width - length : 0;
  if (spec.left) {
    sink.Put(body, length);
    sink.Repeat(' ', pad);
  } else if (zero_pad && spec.zero) {
    const std::size_t sign = length > 0 && body[0] == '-' ? 1 : 0;
    sink.Put(body, sign);
    sink.Repeat('0', pad);
    sink.Put(body + sign, length - sign);
  } else {
    sink.Repeat(' ', pad);
    sink.Put(body, length);
  }
}

template <typename T>
void PutInteger(Sink& sink, const Spec& spec, T value, int base, bool upper) {
  char digits[32];
  const auto result = std::to_chars(digits, digits + sizeof digits, value, base);
  const std::size_t length = static_cast<std::size_t>(result.ptr - digits);
  if (upper) {
    for (std::size_t i = 0; i < length; ++i) {
      if (digits[i] >= 'a' && digits[i] <= 'f') digits[i] = static_cast<char>(digits[i] - 'a' + 'A');
    }
  }
  PutPadded(sink, spec, digits, length, true);
}

void PutSigned(Sink& sink, const Spec& spec, std::va_list& arguments) {
  long long value;
  switch (spec.length) {
    case Length::kChar:
      value = static_cast<signed char>(va_arg(arguments, int));
      break;
    case Length::kShort:
      value = static_cast<short>(va_arg(arguments, int));
      break;
    case Length::kLong:
      value = va_arg(arguments, long);
      break;
    case Length::kLongLong:
      value = va_arg(arguments, long long);
      break;
    case Length::kSize:
      value = static_cast<long long>(static_cast<std::make_signed_t<std::size_t>>(va_arg(arguments, std::size_t)));
      break;
    default:
      value = va_arg(arguments, int);
      break;
  }
  PutInteger(sink, spec, value, 10, false);
}

void PutUnsigned(Sink& sink, const Spec& spec, std::va_list& arguments) {
  unsigned long long value;
  switch (spec.length) {
    case Length::kChar:
      value = static_cast<unsigned char>(va_arg(arguments, unsigned));
      break;
    case Length::kShort:
      value = static_cast<unsigned short>(va_arg(arguments, unsigned));
      break;
    case Length::kLong:
      value = va_arg(arguments, unsigned long);
      break;
    case Length::kLongLong:
      value = va_arg(arguments, unsigned long long);
      break;
    case Length::kSize:
      value = va_arg(arguments, std::size_t);
      break;
    default:
      value = va_arg(arguments, unsigned);
      break;
  }
  const int base = spec.conversion == 'u' ? 10 : 16;
  PutInteger(sink, spec, value, base, spec.conversion == 'X');
}

// "00" to "99", for writing numbers two digits at a time.
constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Writes the decimal digits of `value`, at least `fewest` of them (zeros in
// front), so that they end just before `end`; returns where they begin.
char* DigitsBefore(char* end, std::uint64_t value, int fewest) {
  char* at = end;
  while (value >= 100) {
    at -= 2;
    std::memcpy(at, kDigitPairs + 2 * (value % 100), 2);
    value /= 100;
  }
  if (value >= 10) {
    at -= 2;
    std::memcpy(at, kDigitPairs + 2 * value, 2);
  } else {
    *--at = static_cast<char>('0' + value);
  }
  while (end - at < fewest) *--at = '0';
  return at;
}

// A price or quantity with few decimals, rounded as the C library rounds
// the exact value: the scaled value's fraction must be clearly off a tie,
// where the product's own rounding cannot decide. Writes the text so that
// it ends just before `end` and returns where it begins; null when the value
// is not such a number.
char* ShortFixedBefore(char* end, double value, int precision) {
  static constexpr double kScales[] = {1, 10, 100, 1000, 10000, 100000, 1000000};
  static constexpr std::uint64_t kUnits[] = {1, 10, 100, 1000, 10000, 100000, 1000000};
  if (precision > 6) return nullptr;
  const double scaled = std::fabs(value) * kScales[precision];
  if (!(scaled < 1099511627776.0)) return nullptr;  // 2^40: the product is off by at most 2^-13
  // Below 2^40 the conversion truncates exactly, and the fraction left is
  // exact too.
  const auto whole_units = static_cast<std::uint64_t>(scaled);
  const double fraction = scaled - static_cast<double>(whole_units);
  if (std::fabs(fraction - 0.5) < 1.0 / 4096) return nullptr;
  const std::uint64_t units = whole_units + (fraction > 0.5 ? 1 : 0);
  char* at = end;
  if (precision > 0) {
    at = DigitsBefore(at, units % kUnits[precision], precision);
    *--at = '.';
  }
  at = DigitsBefore(at, units / kUnits[precision], 1);
  if (std::signbit(value)) *--at = '-';
  return at;
}

// Any other finite value, infinities and NaNs.
[[gnu::noinline]] void PutLongFixed(Sink& sink, const Spec& spec, double value, int precision) {
  // The longest finite double has 309 digits before the point.
  char text[320 + kLongestFraction];
  std::size_t length;
  const bool finite = std::isfinite(value);
  if (finite) {
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, precision);
    length = static_cast<std::size_t>(result.ptr - text);
  } else {
    // The C library's words, the sign of a NaN included.
    const char* word = std::isnan(value) ? "nan" : "inf";
    length = 0;
    if (std::signbit(value)) text[length++] = '-';
    std::memcpy(text + length, word, 3);
    length += 3;
  }
  PutPadded(sink, spec, text, length, finite);
}

void PutFixed(Sink& sink, const Spec& spec, double value) {
  const int precision = spec.precision < 0 ? 6 : spec.precision;
  char text[32];
  char* const end = text + sizeof text;
  if (std::isfinite(value)) {
    if (const char* begin = ShortFixedBefore(end, value, precision)) {
      PutPadded(sink, spec, begin, static_cast<std::size_t>(end - begin), true);
      return;
    }
  }
  PutLongFixed(sink, spec, value, precision);
}

// A format read once: the literal text before each conversion (as offsets
// into the format) and the conversions, in order.
constexpr std::size_t kMostConversions = 32;

struct Step {
  std::uint32_t literal_begin;
  std::uint32_t literal_length;
  Spec spec;
};

struct Program {
  std::size_t steps = 0;
  Step step[kMostConversions];
  std::uint32_t tail_begin = 0;  // the literal text after the last conversion
  std::uint32_t tail_length = 0;
};

// Reads `format` into `program`; false when it holds a conversion left to
// the C library, or more conversions than a program holds.
bool Compile(const char* format, Program* program) {
  program->steps = 0;
  for (const char* at = format;;) {
    const char* plain = at;
    while (*at != '\0' && *at != '%') ++at;
    const auto begin = static_cast<std::uint32_t>(plain - format);
    const auto length = static_cast<std::uint32_t>(at - plain);
    if (*at == '\0') {
      program->tail_begin = begin;
      program->tail_length = length;
      return true;
    }
    if (program->steps == kMostConversions) return false;
    ++at;
    Step& step = program->step[program->steps++];
    step.literal_begin = begin;
    step.literal_length = length;
    step.spec = Spec{};
    if (!ReadSpec(at, &step.spec)) return false;
  }
}

// The formats read lately, by their address: the writers format the same few
// dozen literals again and again. Two ways per set, the one used less lately
// giving way. A slot is used only for a format whose text is still the one
// read (so a format built in a reused buffer is read anew).
constexpr std::size_t kFormatSets = 64;
constexpr std::size_t kLongestCachedFormat = 512;

struct CachedFormat {
  const char* address = nullptr;
  std::size_t length = 0;
  char text[kLongestCachedFormat];  // NUL-terminated
  Program program;
};

struct FormatSet {
  CachedFormat way[2];
  unsigned char last_used = 0;
};

FormatSet& SetOf(const char* format) {
  static FormatSet sets[kFormatSets];
  // Fibonacci hashing: literals lie a few bytes apart, so every bit counts.
  const auto address = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(format));
  return sets[(address * 0x9E3779B97F4A7C15u) >> 58];
}
static_assert(kFormatSets == 64, "the hash takes the top six bits");

bool Holds(const CachedFormat& slot, const char* format, std::size_t length) {
  return slot.address == format && slot.length == length && std::memcmp(slot.text, format, length) == 0;
}

// The program of `format`, from the cache or read now; null when the format
// is left to the C library. A format too long for the cache is read into a
// program of its own each time. Single-threaded, like the host.
const Program* ProgramOf(const char* format) {
  FormatSet& set = SetOf(format);
  const std::size_t length = std::strlen(format);
  for (unsigned char way = 0; way < 2; ++way) {
    if (Holds(set.way[way], format, length)) {
      set.last_used = way;
      return &set.way[way].program;
    }
  }
  if (length >= kLongestCachedFormat) {
    static Program uncached;
    return Compile(format, &uncached) ? &uncached : nullptr;
  }
  const unsigned char way = set.last_used == 0 ? 1 : 0;
  CachedFormat& slot = set.way[way];
  slot.address = nullptr;
  if (!Compile(format, &slot.program)) return nullptr;
  slot.address = format;
  slot.length = length;
  std::memcpy(slot.text, format, length + 1);
  set.last_used = way;
  return &slot.program;
}

void PutConversion(Sink& sink, const Spec& read, std::va_list& rest) {
  // A width or precision given as an argument makes a spec of its own.
  Spec given;
  const bool from_arguments = read.width_argument || read.precision_argument;
  if (from_arguments) {
    given = read;
    if (given.width_argument) {
      given.width = va_arg(rest, int);
      if (given.width < 0) {
        given.left = true;
        given.width = given.width == -2147483647 - 1 ? 2147483647 : -given.width;
      }
    }
    if (given.precision_argument) {
      given.precision = va_arg(rest, int);
      if (given.precision < 0) given.precision = -1;
    }
  }
  const Spec& spec = from_arguments ? given : read;
  switch (spec.conversion) {
    case '%':
      sink.Put("%", 1);
      break;
    case 'c': {
      const char c = static_cast<char>(static_cast<unsigned char>(va_arg(rest, int)));
      PutPadded(sink, spec, &c, 1, false);
      break;
    }
    case 's': {
      const char* text = va_arg(rest, const char*);
      if (text == nullptr) text = "(null)";
      const std::size_t length =
          spec.precision < 0 ? std::strlen(text) : strnlen(text, static_cast<std::size_t>(spec.precision));
      PutPadded(sink, spec, text, length, false);
      break;
    }
    case 'd':
    case 'i':
      PutSigned(sink, spec, rest);
      break;
    case 'u':
    case 'x':
    case 'X':
      PutUnsigned(sink, spec, rest);
      break;
    case 'f':
      PutFixed(sink, spec, va_arg(rest, double));
      break;
  }
}

}  // namespace

int FormatPiece(char* out, std::size_t capacity, const char* format, std::va_list arguments) {
  const Program* program = ProgramOf(format);
  if (program == nullptr) return std::vsnprintf(out, capacity, format, arguments);
  Sink sink(out, capacity);
  std::va_list rest;
  va_copy(rest, arguments);
  for (std::size_t i = 0; i < program->steps; ++i) {
    const Step& step = program->step[i];
    sink.Put(format + step.literal_begin, step.literal_length);
    PutConversion(sink, step.spec, rest);
  }
  sink.Put(format + program->tail_begin, program->tail_length);
  va_end(rest);
  return sink.Finish(capacity);
}

}  // namespace shoplink::text
