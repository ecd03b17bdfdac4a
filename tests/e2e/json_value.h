// Test support: a small JSON reader for what the tests read back, the
// development host's transcript lines and `refshop show --json`. Numbers are
// kept as doubles; strings are UTF-8 with every escape resolved.
#pragma once

#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace shoplink::e2e {

// Parses JSON text into a tree of JsonValue nodes by recursive descent. ParseJson resets the
// result and hands it to a JsonReader, whose Value method looks at the next character, picks the
// kind and calls itself for array items and object members. The methods share one position in the
// text and move it past what they accept; the first false ends the whole parse and may leave the
// tree partly filled. Callers read the tree through operator[], which can be chained because a
// missing member gives a null value instead of an error.
struct JsonValue {
  enum class Kind { kNull, kBool, kNumber, kString, kArray, kObject };
  Kind kind = Kind::kNull;
  bool boolean = false;
  double number = 0;
  std::string text;
  std::vector<JsonValue> items;
  std::map<std::string, JsonValue> members;

  // The member of that name, or a null value.
  const JsonValue& operator[](const std::string& name) const {
    // Being static, it outlives the call, so the returned reference stays valid. Values that are
    // not objects have no members and end up here too.
    static const JsonValue kNullValue;
    auto found = members.find(name);
    return found != members.end() ? found->second : kNullValue;
  }
};

namespace detail {

class JsonReader {
 public:
  explicit JsonReader(const std::string& text) : text_(text) {}

  // Only blanks may follow the value: "{} " is accepted, "{} x" is not.
  bool Read(JsonValue* value) {
    if (!Value(value)) return false;
    Blank();
    return at_ == text_.size();
  }

 private:
  void Blank() {
    while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\n' || text_[at_] == '\r' || text_[at_] == '\t'))
      ++at_;
  }
  // Moves on only after a full match, so a failed try can be followed by another. It compares just
  // the word's length: "truex" matches "true", and the caller then fails on the x.
  bool Literal(const char* word) {
    std::string w = word;
    if (text_.compare(at_, w.size(), w) != 0) return false;
    at_ += w.size();
    return true;
  }
  // The limits are the largest codes that fit 7, 11 and 16 bits. For example 0x142 takes two
  // bytes: 0xC0 | 5 = 0xC5 and 0x80 | 2 = 0x82.
  static void AppendUtf8(std::string* out, unsigned code) {
    if (code < 0x80) {
      out->push_back(static_cast<char>(code));
    } else if (code < 0x800) {
      out->push_back(static_cast<char>(0xC0 | (code >> 6)));
      out->push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
      out->push_back(static_cast<char>(0xE0 | (code >> 12)));
      out->push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
      out->push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
      out->push_back(static_cast<char>(0xF0 | (code >> 18)));
      out->push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
      out->push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
      out->push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
  }
  bool Hex4(unsigned* code) {
    if (at_ + 4 > text_.size()) return false;
    char* end = nullptr;
    std::string digits = text_.substr(at_, 4);
    *code = static_cast<unsigned>(std::strtoul(digits.c_str(), &end, 16));
    // strtoul stops at the first character that is no hex digit, so "00g1" leaves end on the g and
    // is refused.
    if (*end != '\0') return false;
    at_ += 4;
    return true;
  }
  bool String(std::string* out) {
    if (at_ >= text_.size() || text_[at_] != '"') return false;
    ++at_;
    while (at_ < text_.size() && text_[at_] != '"') {
      char c = text_[at_++];
      if (c != '\\') {
        out->push_back(c);
        continue;
      }
      if (at_ >= text_.size()) return false;
      char e = text_[at_++];
      switch (e) {
        case 'n':
          out->push_back('\n');
          break;
        case 't':
          out->push_back('\t');
          break;
        case 'r':
          out->push_back('\r');
          break;
        case 'b':
          out->push_back('\b');
          break;
        case 'f':
          out->push_back('\f');
          break;
        case 'u': {
          unsigned code = 0;
          if (!Hex4(&code)) return false;
          if (code >= 0xD800 && code < 0xDC00 && Literal("\\u")) {
            unsigned low = 0;
            if (!Hex4(&low)) return false;
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
          }
          AppendUtf8(out, code);
          break;
        }
        // The quote, the backslash and the slash stand for themselves after a backslash.
        default:
          out->push_back(e);
      }
    }
    // The loop also ends when the text runs out, which means the closing quote is missing.
    if (at_ >= text_.size()) return false;
    ++at_;
    return true;
  }
  bool Value(JsonValue* value) {
    Blank();
    if (at_ >= text_.size()) return false;
    char c = text_[at_];
    if (c == '"') {
      value->kind = JsonValue::Kind::kString;
      return String(&value->text);
    }
    if (c == '{') {
      value->kind = JsonValue::Kind::kObject;
      ++at_;
      Blank();
      if (at_ < text_.size() && text_[at_] == '}') return ++at_, true;
      for (;;) {
        std::string name;
        Blank();
        // A name must follow each comma, so {"a":1,} fails here.
        if (!String(&name)) return false;
        Blank();
        if (at_ >= text_.size() || text_[at_++] != ':') return false;
        if (!Value(&value->members[name])) return false;
        Blank();
        if (at_ < text_.size() && text_[at_] == ',') {
          ++at_;
          continue;
        }
        return at_ < text_.size() && text_[at_++] == '}';
      }
    }
    if (c == '[') {
      value->kind = JsonValue::Kind::kArray;
      ++at_;
      Blank();
      if (at_ < text_.size() && text_[at_] == ']') return ++at_, true;
      for (;;) {
        // The item is added first and filled in place. In "[1,]" the second item finds "]", which
        // no branch accepts, and the parse fails.
        value->items.emplace_back();
        if (!Value(&value->items.back())) return false;
        Blank();
        if (at_ < text_.size() && text_[at_] == ',') {
          ++at_;
          continue;
        }
        return at_ < text_.size() && text_[at_++] == ']';
      }
    }
    if (Literal("true")) return value->kind = JsonValue::Kind::kBool, value->boolean = true, true;
    // The flag keeps its default of false. Likewise null needs no assignment below, as the kind
    // starts as kNull.
    if (Literal("false")) return value->kind = JsonValue::Kind::kBool, true;
    if (Literal("null")) return true;
    const char* start = text_.c_str() + at_;
    char* end = nullptr;
    value->number = std::strtod(start, &end);
    // No characters used means that this is no number, and so no JSON value at all.
    if (end == start) return false;
    value->kind = JsonValue::Kind::kNumber;
    at_ += static_cast<std::size_t>(end - start);
    return true;
  }

  // Held by reference, so the text must outlive the reader.
  const std::string& text_;
  // Never passes the text's size, which Literal needs: std::string::compare throws for a start
  // beyond the end.
  std::size_t at_ = 0;
};

}  // namespace detail

// False when `text` is not one whole JSON value.
inline bool ParseJson(const std::string& text, JsonValue* value) {
  *value = JsonValue{};
  // The reset before this is needed because strings and arrays are appended to what the value
  // already holds.
  return detail::JsonReader(text).Read(value);
}

}  // namespace shoplink::e2e
