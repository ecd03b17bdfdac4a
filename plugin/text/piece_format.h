// printf-style formatting of the writers' pieces, with the format read when
// the plug-in is compiled. A piece's format is a literal given as a template
// argument:
//
//   text::FormatText<"%s.%s">(buffer, pkwiu, index);
//
// It is read at compile time into its literal runs and conversions, and each
// argument is checked against its conversion there: a format that cannot be
// read or an argument that does not suit its conversion does not compile.
// At run time nothing is interpreted: the literal runs are copied and each
// argument is written by the formatter of its conversion. Literal runs and
// short numbers (32-bit decimals, %.0f to %.6f) next to each other go
// straight into the piece after one look at the room left.
//
// The conversions: %s %c %d %i %u %x %X %f %%, with the flags '-' and '0', a
// width, a precision (of %s and %f), '*' for either, and the lengths hh h l
// ll z of the integers. They give exactly the text vsnprintf gives in the C
// locale: numbers rounded as printf rounds the exact binary value (to the
// nearest, halves to even), the short ones in line and the rest through
// std::to_chars; a null %s is "(null)". %s takes a NUL-terminated
// text (const char*, a char array) or a std::string_view (its bytes: a NUL
// among them ends the piece, as any NUL in a piece does); %f a float or a
// double; the integers an integer type no wider than their length (an int for
// none, h and hh, which cut it as printf does).
#pragma once

#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

namespace shoplink::text {

// A piece's format: a string literal, as a template argument.
template <std::size_t N>
struct PieceFormat {
  consteval PieceFormat(const char (&literal)[N]) {
    for (std::size_t i = 0; i < N; ++i) text[i] = literal[i];
  }
  char text[N];
};

// Where a formatted piece needs the host's conversion to UTF-8: its first
// and one past its last byte that is not the same in the host code page and
// in UTF-8 (both `end` when there is none), and where the piece ends (its
// first NUL, since a piece is taken up to it).
struct ConversionSpan {
  std::size_t first;
  std::size_t last_end;
  std::size_t end;
};

// Printable ASCII, tab, line feed and carriage return are the same bytes in
// the host code page and in UTF-8; only the rest needs the host's
// conversion.
constexpr bool SameInUtf8(unsigned char byte) {
  return (byte >= 0x20 && byte < 0x7F) || byte == '\t' || byte == '\n' || byte == '\r';
}

// A text with its length, in a buffer that holds kReach bytes from its start
// whatever its length, so that a short one is copied by one move of a fixed
// size (the bytes after it go along, and the piece's next bytes overwrite
// them); `plain` when each of its bytes is the same in UTF-8 (none a NUL),
// so that nothing need look at them again. Taken by %s as its bytes.
struct PaddedText {
  static constexpr std::size_t kReach = 32;
  const char* data;
  std::size_t size;
  bool plain;
};

// Where a number is formed, digit by digit from its end: at most kLongest
// bytes ending at end(), with room behind for a copy of fixed size.
struct NumberScratch {
  static constexpr int kLongest = 32;
  char* end() { return bytes + kLongest; }
  char bytes[2 * kLongest];
};

// The text of one piece, formatted into the caller's buffer: at most
// capacity - 1 bytes (a longer piece is cut there, as snprintf cuts it) and a
// terminating NUL. Keeps track of the bytes the host's conversion must see.
class PieceSink {
 public:
  // `capacity` is at least 1.
  PieceSink(char* out, std::size_t capacity) : out_(out), room_(capacity - 1) {}

  // Bytes that are the same in both code pages: the format's own text,
  // numbers, padding.
  void Plain(const char* text, std::size_t length) {
    if (length <= room_ - written_) [[likely]] {
      std::memcpy(out_ + written_, text, length);
      written_ += length;
    } else {
      PlainCut(text, length);
    }
  }
  // A number formed in a NumberScratch: `text` lies within it, so that a
  // copy of fixed size may read past the number.
  void Number(const char* text, std::size_t length) {
    if (room_ - written_ >= kNumberCopy) [[likely]] {
      std::memcpy(out_ + written_, text, kNumberCopy);
      written_ += length;
    } else {
      NumberCut(text, length);
    }
  }
  // Room for `length` bytes of numbers and the format's own text written
  // straight into the piece: where they go, or null when the room left is
  // shorter. WrittenTo then takes the bytes up to `end`.
  char* Room(std::size_t length) { return length <= room_ - written_ ? out_ + written_ : nullptr; }
  void WrittenTo(const char* end) { written_ = static_cast<std::size_t>(end - out_); }
  // Host text of `length` bytes written straight into the piece at `at`
  // (within the room Room gave), which may need the conversion or hold a
  // NUL: the piece now ends after it.
  void TextWrittenAt(const char* at, std::size_t length) {
    const auto from = static_cast<std::size_t>(at - out_);
    written_ = from + length;
    if (nul_ == kNone) Track(from);
  }
  // Host text that may need the conversion (or hold a NUL, which ends the
  // piece).
  void Text(const char* text, std::size_t length) {
    if (length != 0) NonEmptyText(text, length);
  }
  // A plain text of 1 to kReach bytes is copied by one move of kReach
  // bytes; any other as Text copies it.
  void Text(const PaddedText& text) {
    if (text.size == 0) return;
    if (text.size <= PaddedText::kReach && text.plain && room_ - written_ >= PaddedText::kReach) [[likely]] {
      std::memcpy(out_ + written_, text.data, PaddedText::kReach);
      written_ += text.size;
    } else {
      NonEmptyText(text.data, text.size);
    }
  }
  void Repeat(char c, std::size_t count);

  // Terminates the piece and says where it needs the conversion.
  ConversionSpan Finish() {
    out_[written_] = '\0';
    const std::size_t end = nul_ != kNone ? nul_ : written_;
    if (first_ == kNone) return {end, end, end};
    return {first_, last_end_, end};
  }
  // The bytes written so far.
  std::size_t size() const { return written_; }

 private:
  void PlainCut(const char* text, std::size_t length);
  void NonEmptyText(const char* text, std::size_t length);
  void NumberCut(const char* text, std::size_t length);
  void Track(std::size_t from);

  static constexpr std::size_t kNumberCopy = NumberScratch::kLongest;
  char* out_;
  std::size_t room_;
  std::size_t written_ = 0;
  static constexpr std::size_t kNone = ~std::size_t{0};
  std::size_t first_ = kNone;
  std::size_t last_end_ = 0;
  std::size_t nul_ = kNone;
};

namespace format_detail {

enum class Length : unsigned char { kNone, kChar, kShort, kLong, kLongLong, kSize };

// One conversion of a format.
struct Spec {
  bool left = false;  // '-'
  bool zero = false;  // '0'
  int width = 0;
  int precision = -1;
  bool width_argument = false;      // '*'
  bool precision_argument = false;  // '.*'
  Length length = Length::kNone;
  char conversion = 0;  // 0: none (the literal text after the last conversion)
};

// The literal text before a conversion (offsets into the format), whether
// it is all plain bytes, the conversion and the index of its first argument.
struct Step {
  std::size_t literal_begin = 0;
  std::size_t literal_length = 0;
  bool literal_plain = true;
  Spec spec;
  std::size_t argument = 0;
};

// The formatters of the conversions, with the values as printf reads them.
void PutSigned(PieceSink& sink, const Spec& spec, long long value);
void PutUnsigned(PieceSink& sink, const Spec& spec, unsigned long long value);
void PutFixed(PieceSink& sink, const Spec& spec, double value);
// %.<Precision>f with no width (for a precision of 0 to 6).
template <int Precision>
void PutFixed(PieceSink& sink, double value);
void PutText(PieceSink& sink, const Spec& spec, const char* text, std::size_t length);
void PutChar(PieceSink& sink, const Spec& spec, char c);

// Decimal digits written forward, two at a time from a table of the pairs
// "00" to "99". Each writer puts its digits at `at` and returns their end.
inline constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

constexpr std::uint64_t TenTo(int exponent) { return exponent == 0 ? 1 : 10 * TenTo(exponent - 1); }

// Exactly Count digits of a value below 10^Count, zeros in front.
template <int Count>
[[gnu::always_inline]] inline char* FixedDigitsAt(char* at, std::uint32_t value) {
  if constexpr (Count == 1) {
    *at = static_cast<char>('0' + value);
    return at + 1;
  } else if constexpr (Count == 2) {
    std::memcpy(at, kDigitPairs + 2 * value, 2);
    return at + 2;
  } else if constexpr (Count > 2) {
    at = FixedDigitsAt<Count - 2>(at, value / 100);
    return FixedDigitsAt<2>(at, value % 100);
  } else {
    return at;
  }
}

// A value below 10000, without zeros in front.
[[gnu::always_inline]] inline char* ShortDigitsAt(char* at, std::uint32_t value) {
  if (value < 100) {
    if (value < 10) return FixedDigitsAt<1>(at, value);
    return FixedDigitsAt<2>(at, value);
  }
  const std::uint32_t high = value / 100;
  at = high < 10 ? FixedDigitsAt<1>(at, high) : FixedDigitsAt<2>(at, high);
  return FixedDigitsAt<2>(at, value % 100);
}

// A value of 10000 or more.
char* LongDigitsAt(char* at, std::uint32_t value);

// Any value, without zeros in front; the short ones in line.
[[gnu::always_inline]] inline char* DigitsAt(char* at, std::uint32_t value) {
  if (value < 10000) [[likely]]
    return ShortDigitsAt(at, value);
  return LongDigitsAt(at, value);
}

// At least Fewest digits, zeros in front.
template <int Fewest>
[[gnu::always_inline]] inline char* PaddedDigitsAt(char* at, std::uint32_t value) {
  if constexpr (Fewest > 1) {
    if (value < TenTo(Fewest)) return FixedDigitsAt<Fewest>(at, value);
  }
  return DigitsAt(at, value);
}

// Not constexpr: calling it while a format is read at compile time stops
// the compilation there, with this name in the message.
void ThisFormatCannotBeRead();

constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads the conversion after a '%' at `at`; returns where the format goes on.
constexpr std::size_t ReadSpec(const char* f, std::size_t at, Spec* spec) {
  for (;; ++at) {
    if (f[at] == '-')
      spec->left = true;
    else if (f[at] == '0')
      spec->zero = true;
    else
      break;
  }
  if (f[at] == '*') {
    spec->width_argument = true;
    ++at;
  } else {
    while (IsDigit(f[at])) spec->width = spec->width * 10 + (f[at++] - '0');
  }
  if (f[at] == '.') {
    ++at;
    spec->precision = 0;
    if (f[at] == '*') {
      spec->precision_argument = true;
      ++at;
    } else {
      while (IsDigit(f[at])) spec->precision = spec->precision * 10 + (f[at++] - '0');
    }
  }
  if (f[at] == 'h') {
    spec->length = f[at + 1] == 'h' ? Length::kChar : Length::kShort;
    at += spec->length == Length::kChar ? 2 : 1;
  } else if (f[at] == 'l') {
    spec->length = f[at + 1] == 'l' ? Length::kLongLong : Length::kLong;
    at += spec->length == Length::kLongLong ? 2 : 1;
  } else if (f[at] == 'z') {
    spec->length = Length::kSize;
    ++at;
  }
  spec->conversion = f[at];
  const bool integer = spec->conversion == 'd' || spec->conversion == 'i' || spec->conversion == 'u' ||
                       spec->conversion == 'x' || spec->conversion == 'X';
  const bool plain_length = spec->length == Length::kNone;
  const bool has_precision = spec->precision >= 0 || spec->precision_argument;
  bool readable = false;
  if (integer) readable = !has_precision;
  if (spec->conversion == 's') readable = plain_length && !spec->zero;
  if (spec->conversion == 'c') readable = plain_length && !spec->zero && !has_precision;
  if (spec->conversion == 'f') readable = plain_length || spec->length == Length::kLong;
  if (spec->conversion == '%') readable = plain_length && !has_precision && !spec->zero && !spec->left;
  if (!readable || spec->width > 100000 || spec->precision > 1024) ThisFormatCannotBeRead();
  return at + 1;
}

constexpr std::size_t ConversionsIn(const char* f) {
  std::size_t count = 0;
  for (std::size_t at = 0; f[at] != '\0'; ++at) {
    if (f[at] != '%') continue;
    ++count;
    if (f[at + 1] == '%') ++at;
  }
  return count;
}

template <std::size_t Count>
struct Program {
  Step step[Count + 1];  // the conversions, then the literal text after the last
  std::size_t arguments = 0;
};

template <std::size_t Count>
constexpr Program<Count> Read(const char* f) {
  Program<Count> program{};
  std::size_t at = 0;
  for (std::size_t i = 0; i <= Count; ++i) {
    Step& step = program.step[i];
    step.literal_begin = at;
    while (f[at] != '\0' && f[at] != '%') {
      if (!SameInUtf8(static_cast<unsigned char>(f[at]))) step.literal_plain = false;
      ++at;
    }
    step.literal_length = at - step.literal_begin;
    if (f[at] == '\0') break;
    at = ReadSpec(f, at + 1, &step.spec);
    step.argument = program.arguments;
    if (step.spec.conversion == '%') continue;
    program.arguments += 1 + (step.spec.width_argument ? 1 : 0) + (step.spec.precision_argument ? 1 : 0);
  }
  return program;
}

template <typename T>
constexpr bool kIsText =
    std::is_same_v<T, const char*> || std::is_same_v<T, char*> || std::is_same_v<T, std::string_view> ||
    std::is_same_v<T, std::nullptr_t> || std::is_same_v<T, PaddedText>;

// A text argument that carries its length.
template <typename T>
constexpr bool kIsSizedText = std::is_same_v<T, std::string_view> || std::is_same_v<T, PaddedText>;

template <typename T>
constexpr bool kIsInteger = std::is_integral_v<T> && !std::is_same_v<T, bool>;

constexpr std::size_t WidthOf(Length length) {
  switch (length) {
    case Length::kLong:
      return sizeof(long);
    case Length::kLongLong:
      return sizeof(long long);
    case Length::kSize:
      return sizeof(std::size_t);
    default:
      return sizeof(int);
  }
}

// Whether an argument of type T suits the conversion.
template <typename T>
constexpr bool Suits(const Spec& spec) {
  switch (spec.conversion) {
    case 's':
      return kIsText<T>;
    case 'c':
      return kIsInteger<T> && sizeof(T) <= sizeof(int);
    case 'f':
      return std::is_same_v<T, double> || std::is_same_v<T, float>;
    default:
      return kIsInteger<T> && sizeof(T) <= WidthOf(spec.length);
  }
}

template <typename T>
constexpr bool kIsCount = kIsInteger<T> && sizeof(T) <= sizeof(int);

// An integer as printf reads it for the conversion's length: passed as an
// int (or as wide as the length), then cut to the length's type.
template <typename T>
long long SignedValue(Length length, T value) {
  switch (length) {
    case Length::kChar:
      return static_cast<signed char>(static_cast<int>(value));
    case Length::kShort:
      return static_cast<short>(static_cast<int>(value));
    case Length::kLong:
      return static_cast<long>(value);
    case Length::kLongLong:
      return static_cast<long long>(value);
    case Length::kSize:
      return static_cast<std::make_signed_t<std::size_t>>(value);
    default:
      return static_cast<int>(value);
  }
}

template <typename T>
unsigned long long UnsignedValue(Length length, T value) {
  switch (length) {
    case Length::kChar:
      return static_cast<unsigned char>(static_cast<unsigned>(value));
    case Length::kShort:
      return static_cast<unsigned short>(static_cast<unsigned>(value));
    case Length::kLong:
      return static_cast<unsigned long>(value);
    case Length::kLongLong:
      return static_cast<unsigned long long>(value);
    case Length::kSize:
      return static_cast<std::size_t>(value);
    default:
      return static_cast<unsigned>(value);
  }
}

inline std::string_view TextOf(const char* text) { return text != nullptr ? text : "(null)"; }
inline std::string_view TextOf(std::string_view text) { return text; }
inline std::string_view TextOf(std::nullptr_t) { return "(null)"; }
inline std::string_view TextOf(const PaddedText& text) { return {text.data, text.size}; }

template <typename T>
void PutValue(PieceSink& sink, const Spec& spec, const T& value) {
  if constexpr (kIsText<T>) {
    // %s: up to the text's first NUL, or to the precision's length.
    if constexpr (kIsSizedText<T>) {
      const std::string_view text = TextOf(value);
      std::size_t length = text.size();
      if (spec.precision >= 0 && static_cast<std::size_t>(spec.precision) < length) length = spec.precision;
      PutText(sink, spec, text.data(), length);
    } else {
      const char* text = TextOf(value).data();
      const std::size_t length =
          spec.precision < 0 ? std::strlen(text) : strnlen(text, static_cast<std::size_t>(spec.precision));
      if (spec.width == 0) {
        sink.Text(text, length);
      } else {
        PutText(sink, spec, text, length);
      }
    }
  } else if constexpr (std::is_floating_point_v<T>) {
    PutFixed(sink, spec, static_cast<double>(value));
  } else if (spec.conversion == 'c') {
    PutChar(sink, spec, static_cast<char>(static_cast<unsigned char>(static_cast<int>(value))));
  } else if (spec.conversion == 'd' || spec.conversion == 'i') {
    PutSigned(sink, spec, SignedValue(spec.length, value));
  } else {
    PutUnsigned(sink, spec, UnsignedValue(spec.length, value));
  }
}

// The longest number the writers below put: a sign and ten digits, or a
// sign, a point and ten digits.
inline constexpr std::size_t kLongestShortNumber = 12;

// %d %i %u of the value as printf reads it for the length, with no width or
// zero-padded to a width of ten at most; returns the number's end, or null
// (with nothing written) for a negative value padded with zeros.
template <Spec S, typename T>
[[gnu::always_inline]] inline char* ShortIntegerAt(char* at, T value) {
  if constexpr (S.conversion == 'u') {
    return PaddedDigitsAt<S.width>(at, static_cast<std::uint32_t>(UnsignedValue(S.length, value)));
  } else {
    const auto bits = static_cast<std::uint32_t>(static_cast<std::int32_t>(SignedValue(S.length, value)));
    if (bits < 0x80000000u) [[likely]]
      return PaddedDigitsAt<S.width>(at, bits);
    if constexpr (S.width > 1) {
      return nullptr;  // the zeros go after the sign
    } else {
      *at = '-';
      return DigitsAt(at + 1, 0 - bits);
    }
  }
}

// The units of a scaled value whose fraction lies within 2^-20 of a half,
// rounded as the exact value rounds: to the nearest, halves to even.
std::uint32_t RoundNearHalf(double magnitude, double unit, std::uint32_t whole);

// %.<Precision>f of a value whose scaled value lies below 2^31; returns
// the number's end, or null (with nothing written) for a larger value, an
// infinity or a NaN. The product with 10^Precision is within 2^-23 of the
// exact one, so a fraction farther than 2^-20 from a half rounds as the
// exact value does; one nearer is decided exactly.
template <int Precision>
[[gnu::always_inline]] inline char* ShortFixedAt(char* at, double value) {
  if (std::bit_cast<std::uint64_t>(value) == 0) {
    // Prices and quantities not in use are zero: "0", the point and the zeros.
    constexpr std::size_t kLength = Precision == 0 ? 1 : 2 + Precision;
    std::memcpy(at, "0.000000", kLength);
    return at + kLength;
  }
  constexpr auto kUnit = static_cast<std::uint32_t>(TenTo(Precision));
  const double magnitude = std::fabs(value);
  const double scaled = magnitude * static_cast<double>(kUnit);
  if (!(scaled < 2147483648.0)) [[unlikely]]
    return nullptr;
  const auto whole = static_cast<std::uint32_t>(static_cast<std::int32_t>(scaled));
  const double fraction = scaled - static_cast<double>(whole);
  std::uint32_t units = whole + (fraction > 0.5 ? 1 : 0);
  if (std::fabs(fraction - 0.5) <= 1.0 / (1 << 20)) [[unlikely]]
    units = RoundNearHalf(magnitude, static_cast<double>(kUnit), whole);
  if (std::signbit(value)) *at++ = '-';
  at = DigitsAt(at, units / kUnit);
  if constexpr (Precision > 0) {
    *at++ = '.';
    at = FixedDigitsAt<Precision>(at, units % kUnit);
  }
  return at;
}

template <Spec S, typename T>
[[gnu::always_inline]] inline char* ShortNumberAt(char* at, T value) {
  if constexpr (S.conversion == 'f') {
    return ShortFixedAt<S.precision>(at, static_cast<double>(value));
  } else {
    return ShortIntegerAt<S>(at, value);
  }
}

// A short number that ShortNumberAt did not write, or that did not fit:
// by the formatters, out of line.
template <Spec S, typename T>
void PutShortNumberApart(PieceSink& sink, T value) {
  if constexpr (S.conversion == 'f') {
    PutFixed<S.precision>(sink, static_cast<double>(value));
  } else if constexpr (S.conversion == 'u') {
    PutUnsigned(sink, S, UnsignedValue(S.length, value));
  } else {
    PutSigned(sink, S, SignedValue(S.length, value));
  }
}

// Whether a conversion of an argument of type T is one ShortNumberAt
// writes: %.0f to %.6f with no width, and %d %i %u of 32 bits at most with
// no width or a zero-padded one.
template <typename T>
constexpr bool IsShortNumber(const Spec& spec) {
  if (spec.width_argument || spec.precision_argument || !Suits<T>(spec)) return false;
  if (spec.conversion == 'f') return spec.width == 0 && spec.precision >= 0 && spec.precision <= 6;
  const bool decimal = spec.conversion == 'd' || spec.conversion == 'i' || spec.conversion == 'u';
  const bool short_length =
      spec.length == Length::kNone || spec.length == Length::kShort || spec.length == Length::kChar;
  const bool padding = spec.width == 0 || (spec.zero && !spec.left && spec.width <= 10);
  return decimal && kIsInteger<T> && sizeof(T) <= sizeof(int) && short_length && padding;
}

// A width or precision given as an argument, as printf takes it: a negative
// width is a '-' flag, a negative precision none.
inline void TakeWidth(Spec* spec, int width) {
  if (width < 0) {
    spec->left = true;
    spec->width = width == -2147483647 - 1 ? 2147483647 : -width;
  } else {
    spec->width = width;
  }
}
inline void TakePrecision(Spec* spec, int precision) { spec->precision = precision < 0 ? -1 : precision; }

template <PieceFormat F, Step S>
[[gnu::always_inline]] inline void PutLiteral(PieceSink& sink) {
  if constexpr (S.literal_length > 0) {
    if constexpr (S.literal_plain) {
      sink.Plain(F.text + S.literal_begin, S.literal_length);
    } else {
      sink.Text(F.text + S.literal_begin, S.literal_length);
    }
  }
}

template <PieceFormat F, Step S, typename Tuple>
[[gnu::always_inline]] inline void PutConversion(PieceSink& sink, const Tuple& arguments) {
  if constexpr (S.spec.conversion == '%') {
    sink.Plain("%", 1);
  } else if constexpr (S.spec.conversion != 0) {
    constexpr std::size_t kValue = S.argument + (S.spec.width_argument ? 1 : 0) + (S.spec.precision_argument ? 1 : 0);
    using Value = std::decay_t<std::tuple_element_t<kValue, Tuple>>;
    static_assert(Suits<Value>(S.spec), "an argument of a piece does not suit its conversion");
    if constexpr (S.spec.width_argument || S.spec.precision_argument) {
      Spec given = S.spec;
      if constexpr (S.spec.width_argument) {
        using Width = std::decay_t<std::tuple_element_t<S.argument, Tuple>>;
        static_assert(kIsCount<Width>, "a width given as an argument is an int");
        TakeWidth(&given, static_cast<int>(std::get<S.argument>(arguments)));
      }
      if constexpr (S.spec.precision_argument) {
        constexpr std::size_t kPrecision = S.argument + (S.spec.width_argument ? 1 : 0);
        using Precision = std::decay_t<std::tuple_element_t<kPrecision, Tuple>>;
        static_assert(kIsCount<Precision>, "a precision given as an argument is an int");
        TakePrecision(&given, static_cast<int>(std::get<kPrecision>(arguments)));
      }
      PutValue(sink, given, Value(std::get<kValue>(arguments)));
    } else {
      static constexpr Spec kSpec = S.spec;
      if constexpr (IsShortNumber<Value>(kSpec)) {
        const Value value(std::get<kValue>(arguments));
        if (char* at = sink.Room(kLongestShortNumber)) [[likely]] {
          if (char* end = ShortNumberAt<kSpec>(at, value)) [[likely]] {
            sink.WrittenTo(end);
            return;
          }
        }
        PutShortNumberApart<kSpec>(sink, value);
      } else if constexpr (kSpec.conversion == 's' && kSpec.width == 0 && kSpec.precision < 0) {
        const Value value(std::get<kValue>(arguments));
        if constexpr (std::is_same_v<Value, PaddedText>) {
          sink.Text(value);
        } else if constexpr (std::is_same_v<Value, std::string_view>) {
          sink.Text(value.data(), value.size());
        } else {
          const char* text = TextOf(value).data();
          sink.Text(text, std::strlen(text));
        }
      } else {
        PutValue(sink, kSpec, Value(std::get<kValue>(arguments)));
      }
    }
  }
}

template <PieceFormat F, Step S, typename Tuple>
[[gnu::always_inline]] inline void PutStep(PieceSink& sink, const Tuple& arguments) {
  PutLiteral<F, S>(sink);
  PutConversion<F, S>(sink, arguments);
}

// Runs: steps whose literal text is plain and whose conversions (all but
// perhaps the last) are short numbers or padded texts taken whole are
// written straight into the piece under one look at the room left, with the
// last conversion after them. A step that cannot go in line (a number too
// long, a text that needs the conversion or is longer than its reach) goes
// through the sink, and the run looks at the room again for the rest.
template <typename T>
constexpr bool IsWholePaddedText(const Spec& spec) {
  return std::is_same_v<T, PaddedText> && spec.conversion == 's' && spec.width == 0 && spec.precision < 0 &&
         !spec.width_argument && !spec.precision_argument;
}

// How many bytes a step of a run may put after its literal text: 0 for one
// that does not go in line.
template <Step S, typename Tuple>
constexpr std::size_t InRunLength() {
  if constexpr (S.spec.conversion == 0 || S.spec.conversion == '%') {
    return 0;
  } else {
    using Value = std::decay_t<std::tuple_element_t<S.argument, Tuple>>;
    if constexpr (IsShortNumber<Value>(S.spec)) return kLongestShortNumber;
    if constexpr (IsWholePaddedText<Value>(S.spec)) return PaddedText::kReach;
    return 0;
  }
}

template <auto P, typename Tuple, std::size_t... I>
constexpr auto InRunLengths(std::index_sequence<I...>) {
  return std::array<std::size_t, sizeof...(I)>{InRunLength<P.step[I], Tuple>()...};
}

template <auto P, typename Tuple>
struct Runs {
  static constexpr std::size_t kSteps = std::extent_v<decltype(P.step)>;
  static constexpr std::array<std::size_t, kSteps> kInRun = InRunLengths<P, Tuple>(std::make_index_sequence<kSteps>{});

  // Whether step `i` goes on the run of the step before it.
  static constexpr bool Joins(std::size_t i) {
    return i > 0 && P.step[i - 1].literal_plain && kInRun[i - 1] > 0 && P.step[i].literal_plain;
  }
  static constexpr std::size_t Start(std::size_t i) {
    while (Joins(i)) --i;
    return i;
  }
  static constexpr std::size_t Last(std::size_t first) {
    while (first + 1 < kSteps && Joins(first + 1)) ++first;
    return first;
  }
  // A run without a step in line is written step by step.
  static constexpr bool Worth(std::size_t first) {
    if (!P.step[first].literal_plain) return false;
    for (std::size_t i = first; i <= Last(first); ++i) {
      if (kInRun[i] > 0) return true;
    }
    return false;
  }
  // The most the steps of the run from `from` on put.
  static constexpr std::size_t Longest(std::size_t first, std::size_t from) {
    std::size_t length = 0;
    for (std::size_t i = from; i <= Last(first); ++i) length += P.step[i].literal_length + kInRun[i];
    return length;
  }
};

// Where the rest of a run goes after a step that went through the sink:
// straight into the piece again when the room left holds all of it.
template <std::size_t kRest>
[[gnu::always_inline]] inline char* RoomForTheRest(PieceSink& sink) {
  if constexpr (kRest == 0) {
    return nullptr;
  } else {
    return sink.Room(kRest);
  }
}

// One step of a run at `at`, which is null while the room left may not hold
// the rest of the run; then the steps go through the sink. kRest: the most
// the steps after it put.
template <PieceFormat F, Step S, std::size_t kInRun, std::size_t kRest, typename Tuple>
[[gnu::always_inline]] inline void PutInRun(PieceSink& sink, char*& at, const Tuple& arguments) {
  if constexpr (kInRun == 0) {
    if (at != nullptr) [[likely]] {
      std::memcpy(at, F.text + S.literal_begin, S.literal_length);
      sink.WrittenTo(at + S.literal_length);
      at = nullptr;
    } else {
      PutLiteral<F, S>(sink);
    }
    PutConversion<F, S>(sink, arguments);
  } else if constexpr (IsShortNumber<std::decay_t<std::tuple_element_t<S.argument, Tuple>>>(S.spec)) {
    using Value = std::decay_t<std::tuple_element_t<S.argument, Tuple>>;
    const Value value(std::get<S.argument>(arguments));
    if (at != nullptr) [[likely]] {
      char* const end = ShortNumberAt<S.spec>(at + S.literal_length, value);
      std::memcpy(at, F.text + S.literal_begin, S.literal_length);
      if (end != nullptr) [[likely]] {
        at = end;
        return;
      }
      sink.WrittenTo(at + S.literal_length);
    } else {
      PutLiteral<F, S>(sink);
    }
    PutShortNumberApart<S.spec>(sink, value);
    at = RoomForTheRest<kRest>(sink);
  } else {
    // A padded text within its reach is one move of kReach bytes, which the
    // run's room holds; one that is not plain is then looked at where it
    // stands.
    const PaddedText& text = std::get<S.argument>(arguments);
    const char* const data = text.data;
    const std::size_t size = text.size;
    const bool plain = text.plain;
    if (at != nullptr) [[likely]] {
      std::memcpy(at, F.text + S.literal_begin, S.literal_length);
      at += S.literal_length;
      if (size <= PaddedText::kReach) [[likely]] {
        std::memcpy(at, data, PaddedText::kReach);
        if (!plain) sink.TextWrittenAt(at, size);
        at += size;
        return;
      }
      sink.WrittenTo(at);
    } else {
      PutLiteral<F, S>(sink);
    }
    sink.Text(data, size);
    at = RoomForTheRest<kRest>(sink);
  }
}

template <PieceFormat F, auto P, std::size_t First, typename Tuple, std::size_t... I>
[[gnu::always_inline]] inline void PutRunSteps(PieceSink& sink, char*& at, const Tuple& arguments,
                                               std::index_sequence<I...>) {
  using R = Runs<P, Tuple>;
  (PutInRun<F, P.step[First + I], R::kInRun[First + I], R::Longest(First, First + I + 1)>(sink, at, arguments), ...);
}

template <PieceFormat F, auto P, std::size_t First, typename Tuple>
[[gnu::always_inline]] inline void PutRun(PieceSink& sink, const Tuple& arguments) {
  using R = Runs<P, Tuple>;
  char* at = sink.Room(R::Longest(First, First));
  PutRunSteps<F, P, First>(sink, at, arguments, std::make_index_sequence<R::Last(First) - First + 1>{});
  if (at != nullptr) sink.WrittenTo(at);
}

// Step I of the program P: by itself, as the first of a run, or nothing
// when its run writes it.
template <PieceFormat F, auto P, std::size_t I, typename Tuple>
[[gnu::always_inline]] inline void PutPart(PieceSink& sink, const Tuple& arguments) {
  using R = Runs<P, Tuple>;
  constexpr std::size_t kStart = R::Start(I);
  if constexpr (!R::Worth(kStart)) {
    PutStep<F, P.step[I]>(sink, arguments);
  } else if constexpr (kStart == I) {
    PutRun<F, P, I>(sink, arguments);
  }
}

}  // namespace format_detail

// Formats the arguments by the format F into `sink`.
template <PieceFormat F, typename... Args>
void FormatPiece(PieceSink& sink, const Args&... arguments) {
  constexpr std::size_t kCount = format_detail::ConversionsIn(F.text);
  static constexpr auto kProgram = format_detail::Read<kCount>(F.text);
  static_assert(kProgram.arguments == sizeof...(Args), "a piece takes as many arguments as its format names");
  const std::tuple<const Args&...> tuple(arguments...);
  [&]<std::size_t... I>(std::index_sequence<I...>) { (format_detail::PutPart<F, kProgram, I>(sink, tuple), ...); }
  (std::make_index_sequence<kCount + 1>{});
}

}  // namespace shoplink::text
