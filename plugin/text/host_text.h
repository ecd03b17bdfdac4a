// The plug-in's own texts: written in the source as readable UTF-8, stored as
// host text (Mazovia bytes), converted while compiling.
//
//   constexpr auto kTitle = "Błąd otwarcia pliku"_host;
//   host::ShowMessage(kTitle.c_str());
//
// A character outside ASCII and the 18 Polish letters of the host code page
// does not compile.
#pragma once

#include <cstddef>

namespace shoplink::text {

// A UTF-8 string literal as a template argument.
template <std::size_t N>
struct Utf8Literal {
  char bytes[N];
  consteval Utf8Literal(const char (&literal)[N]) {
    for (std::size_t i = 0; i < N; ++i) bytes[i] = literal[i];
  }
};

// Host text of at most N - 1 bytes, NUL-terminated.
template <std::size_t N>
struct HostText {
  char bytes[N] = {};
  std::size_t length = 0;
  constexpr const char* c_str() const { return bytes; }
  constexpr std::size_t size() const { return length; }
};

namespace detail {

struct PolishLetter {
  char32_t unicode;
  unsigned char mazovia;
};

inline constexpr PolishLetter kPolishLetters[] = {
    {U'Ą', 0x8F}, {U'ą', 0x86}, {U'Ć', 0x95}, {U'ć', 0x8D}, {U'Ę', 0x90}, {U'ę', 0x91},
    {U'Ł', 0x9C}, {U'ł', 0x92}, {U'Ń', 0xA5}, {U'ń', 0xA4}, {U'Ó', 0xA3}, {U'ó', 0xA2},
    {U'Ś', 0x98}, {U'ś', 0x9E}, {U'Ź', 0xA0}, {U'ź', 0xA6}, {U'Ż', 0xA1}, {U'ż', 0xA7},
};

// Not constexpr on purpose: reaching it while compiling is the error.
inline void CharacterNotInHostCodePage() {}

consteval unsigned char ToMazovia(char32_t character) {
  if (character < 0x80) return static_cast<unsigned char>(character);
  for (const PolishLetter& letter : kPolishLetters) {
    if (letter.unicode == character) return letter.mazovia;
  }
  CharacterNotInHostCodePage();
  return 0;
}

template <std::size_t N>
consteval HostText<N> ToHostText(const char (&utf8)[N]) {
  HostText<N> result;
  std::size_t out = 0;
  for (std::size_t in = 0; in + 1 < N;) {
    unsigned char lead = static_cast<unsigned char>(utf8[in]);
    char32_t character;
    std::size_t extra;
    if (lead < 0x80) {
      character = lead;
      extra = 0;
    } else if ((lead & 0xE0) == 0xC0) {
      character = lead & 0x1F;
      extra = 1;
    } else if ((lead & 0xF0) == 0xE0) {
      character = lead & 0x0F;
      extra = 2;
    } else {
      character = lead & 0x07;
      extra = 3;
    }
    ++in;
    for (std::size_t k = 0; k < extra; ++k, ++in) {
      character = (character << 6) | (static_cast<unsigned char>(utf8[in]) & 0x3F);
    }
    result.bytes[out++] = static_cast<char>(ToMazovia(character));
  }
  result.bytes[out] = '\0';
  result.length = out;
  return result;
}

}  // namespace detail

template <Utf8Literal literal>
inline constexpr auto kHostText = detail::ToHostText(literal.bytes);

}  // namespace shoplink::text

namespace shoplink::text_literals {

// "Zażółć"_host: the literal as host text, a constant with static storage.
template <text::Utf8Literal literal>
constexpr const text::HostText<sizeof(literal.bytes)>& operator""_host() {
  return text::kHostText<literal>;
}

}  // namespace shoplink::text_literals
