#include "text/piece_format.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <type_traits>

#include "text/text_words.h"

namespace shoplink::text {
namespace {

using format_detail::Spec;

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

using format_detail::kDigitPairs;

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

// A price or quantity with few decimals (at most six), rounded as the C library rounds
// the exact value: the scaled value's fraction must be clearly off a tie,
// where the product's own rounding cannot decide. Writes the text so that
// it ends just before `end` and returns where it begins; null when the value
// is not such a number.
template <int Precision>
[[gnu::always_inline]] inline char* ShortFixedBefore(char* end, double value) {
  constexpr std::uint64_t kUnit = format_detail::TenTo(Precision);
  const double scaled = std::fabs(value) * static_cast<double>(kUnit);
  if (!(scaled < 1099511627776.0)) return nullptr;  // 2^40: the product is off by at most 2^-13
  // Below 2^40 the conversion truncates exactly, and the fraction left is
  // exact too.
  const auto whole_units = static_cast<std::int64_t>(scaled);
  const double fraction = scaled - static_cast<double>(whole_units);
  if (std::fabs(fraction - 0.5) < 1.0 / 4096) return nullptr;
  const auto units = static_cast<std::uint64_t>(whole_units) + (fraction > 0.5 ? 1 : 0);
  char* at = end;
  if constexpr (Precision > 0) {
    // The fraction's digits, as many as the precision, two at a time.
    std::uint64_t digits = units % kUnit;
    for (int left = Precision; left > 0; left -= 2) {
      if (left == 1) {
        *--at = static_cast<char>('0' + digits);
        break;
      }
      at -= 2;
      std::memcpy(at, kDigitPairs + 2 * (digits % 100), 2);
      digits /= 100;
    }
    *--at = '.';
  }
  at = DigitsBefore(at, units / kUnit, 1);
  if (std::signbit(value)) *--at = '-';
  return at;
}

char* ShortFixedBefore(char* end, double value, int precision) {
  switch (precision) {
    case 0:
      return ShortFixedBefore<0>(end, value);
    case 1:
      return ShortFixedBefore<1>(end, value);
    case 2:
      return ShortFixedBefore<2>(end, value);
    case 3:
      return ShortFixedBefore<3>(end, value);
    case 4:
      return ShortFixedBefore<4>(end, value);
    case 5:
      return ShortFixedBefore<5>(end, value);
    case 6:
      return ShortFixedBefore<6>(end, value);
    default:
      return nullptr;
  }
}

// `body` padded to the width; zeros go after the sign. Numbers are plain
// bytes, texts may need the host's conversion.
void PutPadded(PieceSink& sink, const Spec& spec, const char* body, std::size_t length, bool number) {
  if (spec.width == 0 && number) {
    sink.Plain(body, length);
    return;
  }
  const auto put = [&sink, number](const char* from, std::size_t count) {
    if (number) {
      sink.Plain(from, count);
    } else {
      sink.Text(from, count);
    }
  };
  const std::size_t width = spec.width > 0 ? static_cast<std::size_t>(spec.width) : 0;
  const std::size_t pad = width > length ? width - length : 0;
  if (pad == 0) {
    put(body, length);
  } else if (spec.left) {
    put(body, length);
    sink.Repeat(' ', pad);
  } else if (number && spec.zero) {
    const std::size_t sign = length > 0 && body[0] == '-' ? 1 : 0;
    put(body, sign);
    sink.Repeat('0', pad);
    put(body + sign, length - sign);
  } else {
    sink.Repeat(' ', pad);
    put(body, length);
  }
}

// The longest precision of %f: the longest finite double has 309 digits
// before the point.
constexpr int kLongestFraction = 1024;

// Any other finite value, infinities and NaNs.
[[gnu::noinline]] void PutLongFixed(PieceSink& sink, const Spec& spec, double value, int precision) {
  char text[320 + kLongestFraction];
  std::size_t length;
  const bool finite = std::isfinite(value);
  if (finite) {
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, precision);
    length = static_cast<std::size_t>(result.ptr - text);
  } else {
    // The C library's words, the sign of a NaN included; never zero-padded.
    const char* word = std::isnan(value) ? "nan" : "inf";
    length = 0;
    if (std::signbit(value)) text[length++] = '-';
    std::memcpy(text + length, word, 3);
    length += 3;
  }
  Spec padded = spec;
  if (!finite) padded.zero = false;
  PutPadded(sink, padded, text, length, true);
}

constexpr std::uint64_t kOnes = 0x0101010101010101u;
constexpr std::uint64_t kHigh = 0x8080808080808080u;
using words::kLittleEndian;

// Non-zero when one of eight bytes is below 0x20 or above 0x7E (a NUL
// included): such a group is looked at closer. Exact for the group as a
// whole: below its first such byte nothing borrows or carries.
std::uint64_t UnusualBytes(std::uint64_t word) { return ((word - 0x20 * kOnes) | (word + kOnes) | word) & kHigh; }

// The high bit of each byte that is below 0x20 or above 0x7E, and of each
// byte below 0x20 alone: each byte on its own, nothing carries.
struct ByteMarks {
  std::uint64_t unusual;
  std::uint64_t control;
};
ByteMarks MarkBytes(std::uint64_t word) {
  const std::uint64_t low = word & ~kHigh;
  const std::uint64_t control = ~((low + 0x60 * kOnes) | word) & kHigh;
  return {((low + kOnes) | word | control) & kHigh, control};
}

// Copies four bytes and returns their UnusualBytes.
std::uint64_t CopyHalfWord(char* to, const char* from) {
  std::uint32_t half;
  std::memcpy(&half, from, sizeof half);
  std::memcpy(to, &half, sizeof half);
  return UnusualBytes(half) & 0x80808080u;
}

// Copies eight bytes and returns their UnusualBytes.
std::uint64_t CopyWord(char* to, const char* from) {
  std::uint64_t word;
  std::memcpy(&word, from, sizeof word);
  std::memcpy(to, &word, sizeof word);
  return UnusualBytes(word);
}

// Copies the words that start below `length` and returns their
// UnusualBytes: the middle of a long text, out of the short texts' way.
[[gnu::noinline]] std::uint64_t CopyWords(char* to, const char* from, std::size_t length) {
  std::uint64_t marks = 0;
  for (std::size_t at = 0; at < length; at += 8) marks |= CopyWord(to + at, from + at);
  return marks;
}

}  // namespace

void PieceSink::NumberCut(const char* text, std::size_t length) { PlainCut(text, length); }

void PieceSink::PlainCut(const char* text, std::size_t length) {
  const std::size_t taken = length < room_ - written_ ? length : room_ - written_;
  Copy(out_ + written_, text, taken);
  written_ += taken;
}

// Copied word by word, noting whether any byte may need a closer look. The
// last word ends the text and may overlap the one before it.
void PieceSink::NonEmptyText(const char* text, std::size_t length) {
  const std::size_t from = written_;
  const std::size_t taken = length < room_ - from ? length : room_ - from;
  char* const to = out_ + from;
  written_ = from + taken;
  std::uint64_t marks;
  if (taken >= 8) {
    marks = CopyWord(to + taken - 8, text + taken - 8);
    if (taken > 8) marks |= CopyWord(to, text);
    if (taken > 16) marks |= CopyWord(to + 8, text + 8);
    if (taken > 24) marks |= taken > 32 ? CopyWords(to + 16, text + 16, taken - 24) : CopyWord(to + 16, text + 16);
  } else if (taken >= 4) {
    // Two words of four that may overlap, reading nothing outside the text.
    marks = CopyHalfWord(to, text) | CopyHalfWord(to + taken - 4, text + taken - 4);
  } else if (taken > 0) {
    // The first, the middle and the last byte: one, two or three bytes.
    const auto first = static_cast<unsigned char>(text[0]);
    const auto middle = static_cast<unsigned char>(text[taken / 2]);
    const auto last = static_cast<unsigned char>(text[taken - 1]);
    to[0] = static_cast<char>(first);
    to[taken / 2] = static_cast<char>(middle);
    to[taken - 1] = static_cast<char>(last);
    marks = UnusualBytes(first | middle << 8 | last << 16 | std::uint32_t{' '} << 24) & 0x80808080u;
  } else {
    return;
  }
  if (marks != 0 && nul_ == kNone) Track(from);
}

// Notes the bytes from `from` to the end that need the conversion, and the
// first NUL; after a NUL nothing more counts. A word of bytes from 0x20 up
// is read from its marks; one with a byte below, which may be a NUL or a
// byte the same in UTF-8, byte by byte (from `at` to the word's end).
void PieceSink::Track(std::size_t from) {
  std::size_t at = from;
  while (at < written_) {
    // Eight bytes from `at`, or the last eight of the piece with those
    // before `at` left out.
    const bool whole = at + 8 <= written_;
    if (whole || (written_ >= 8 && kLittleEndian)) {
      const std::size_t word_at = whole ? at : written_ - 8;
      std::uint64_t word;
      std::memcpy(&word, out_ + word_at, sizeof word);
      ByteMarks marks = MarkBytes(word);
      const std::uint64_t looked_at = ~std::uint64_t{0} << (8 * (at - word_at));
      marks.unusual &= looked_at;
      marks.control &= looked_at;
      if (marks.unusual == 0) {
        at = word_at + 8;
        continue;
      }
      if (marks.control == 0 && kLittleEndian) {
        if (first_ == kNone) first_ = word_at + static_cast<std::size_t>(std::countr_zero(marks.unusual)) / 8;
        last_end_ = word_at + 8 - static_cast<std::size_t>(std::countl_zero(marks.unusual)) / 8;
        at = word_at + 8;
        continue;
      }
    }
    const std::size_t group_end = at + 8 <= written_ ? at + 8 : written_;
    for (; at < group_end; ++at) {
      const auto byte = static_cast<unsigned char>(out_[at]);
      if (SameInUtf8(byte)) continue;
      if (byte == 0) {
        nul_ = at;
        return;
      }
      if (first_ == kNone) first_ = at;
      last_end_ = at + 1;
    }
  }
}

void PieceSink::Repeat(char c, std::size_t count) {
  static constexpr char kZeros[] = "00000000000000000000000000000000";
  static constexpr char kBlanks[] = "                                ";
  const char* run = c == '0' ? kZeros : kBlanks;
  while (count > 0) {
    const std::size_t taken = count < sizeof kZeros - 1 ? count : sizeof kZeros - 1;
    Plain(run, taken);
    count -= taken;
  }
}

namespace format_detail {

void ThisFormatCannotBeRead() {}

// The magnitude is split into two halves of 26 bits, whose products with a
// unit of at most 10^6 are exact; the scaled value less the half then is
// the difference of two near numbers, which is exact too, and the sign of
// its sum with the low half's product is the sign of the exact sum.
std::uint32_t RoundNearHalf(double magnitude, double unit, std::uint32_t whole) {
  const double split = magnitude * 134217729.0;  // 2^27 + 1
  const double high = split - (split - magnitude);
  const double low = magnitude - high;
  const double above = (high * unit - (static_cast<double>(whole) + 0.5)) + low * unit;
  if (above > 0) return whole + 1;
  if (above < 0) return whole;
  return whole + (whole & 1);
}

char* LongDigitsAt(char* at, std::uint32_t value) {
  const std::uint32_t low = value % 10000;
  value /= 10000;
  if (value >= 10000) {
    at = ShortDigitsAt(at, value / 10000);
    at = FixedDigitsAt<4>(at, value % 10000);
  } else {
    at = ShortDigitsAt(at, value);
  }
  return FixedDigitsAt<4>(at, low);
}

// Zeros of a zero-padded number in front of its digits, when its width is
// one a scratch holds.
int FewestDigits(const Spec& spec, bool negative) {
  if (!spec.zero || spec.left || spec.width > NumberScratch::kLongest) return 1;
  const int digits = spec.width - (negative ? 1 : 0);
  return digits > 1 ? digits : 1;
}

// A number formed at the end of a scratch: padded when it is shorter than
// the width.
void PutNumber(PieceSink& sink, const Spec& spec, const char* begin, const char* end) {
  const auto length = static_cast<std::size_t>(end - begin);
  if (static_cast<std::size_t>(spec.width) <= length) {
    sink.Number(begin, length);
  } else {
    PutPadded(sink, spec, begin, length, true);
  }
}

void PutSigned(PieceSink& sink, const Spec& spec, long long value) {
  NumberScratch scratch;
  const bool negative = value < 0;
  const std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  char* begin = DigitsBefore(scratch.end(), magnitude, FewestDigits(spec, negative));
  if (negative) *--begin = '-';
  PutNumber(sink, spec, begin, scratch.end());
}

void PutUnsigned(PieceSink& sink, const Spec& spec, unsigned long long value) {
  NumberScratch scratch;
  char* begin;
  if (spec.conversion == 'u') {
    begin = DigitsBefore(scratch.end(), value, FewestDigits(spec, false));
  } else {
    const char* digits = spec.conversion == 'X' ? "0123456789ABCDEF" : "0123456789abcdef";
    begin = scratch.end();
    do {
      *--begin = digits[value & 15];
      value >>= 4;
    } while (value != 0);
  }
  PutNumber(sink, spec, begin, scratch.end());
}

void PutFixed(PieceSink& sink, const Spec& spec, double value) {
  const int precision = spec.precision < 0 ? 6 : spec.precision;
  if (std::isfinite(value)) {
    NumberScratch scratch;
    if (const char* begin = ShortFixedBefore(scratch.end(), value, precision)) {
      PutNumber(sink, spec, begin, scratch.end());
      return;
    }
  }
  PutLongFixed(sink, spec, value, precision);
}

template <int Precision>
void PutFixed(PieceSink& sink, double value) {
  // Prices and quantities not in use are zero: "0", the point and the zeros.
  static constexpr char kZero[] = "0.000000";
  if (value == 0.0 && !std::signbit(value)) {
    sink.Plain(kZero, Precision == 0 ? 1 : 2 + Precision);
    return;
  }
  if (std::isfinite(value)) [[likely]] {
    NumberScratch scratch;
    if (const char* begin = ShortFixedBefore<Precision>(scratch.end(), value)) [[likely]] {
      sink.Number(begin, static_cast<std::size_t>(scratch.end() - begin));
      return;
    }
  }
  Spec spec;
  spec.conversion = 'f';
  spec.precision = Precision;
  PutLongFixed(sink, spec, value, Precision);
}

template void PutFixed<0>(PieceSink& sink, double value);
template void PutFixed<1>(PieceSink& sink, double value);
template void PutFixed<2>(PieceSink& sink, double value);
template void PutFixed<3>(PieceSink& sink, double value);
template void PutFixed<4>(PieceSink& sink, double value);
template void PutFixed<5>(PieceSink& sink, double value);
template void PutFixed<6>(PieceSink& sink, double value);

void PutText(PieceSink& sink, const Spec& spec, const char* text, std::size_t length) {
  PutPadded(sink, spec, text, length, false);
}

void PutChar(PieceSink& sink, const Spec& spec, char c) { PutPadded(sink, spec, &c, 1, false); }

}  // namespace format_detail
}  // namespace shoplink::text
