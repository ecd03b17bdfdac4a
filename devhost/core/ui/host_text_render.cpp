#include "devhost/core/ui/host_text_render.h"

#include <cctype>

#include "devhost/core/codepage.h"

namespace devhost::ui {
namespace {

constexpr char kAttribute = '\x01';
constexpr char kEmphasis = '\x02';
constexpr const char* kBold = "\x1b[1m";
constexpr const char* kNormal = "\x1b[0m";
constexpr std::size_t kWidestTabStop = 1000;

struct TabStop {
  char alignment;  // 'l', 'r' or 'c'
  std::size_t column;
};

// A "\x01t...\x01" sequence at `at` (pointing to the first \x01): the stops,
// and the position after the closing \x01. False when the bytes there are
// not a tab-stop sequence (the \x01 then ends emphasis).
bool ParseTabStops(std::string_view text, std::size_t at, std::vector<TabStop>* stops, std::size_t* next) {
  if (at + 1 >= text.size() || text[at + 1] != 't') return false;
  std::size_t close = text.find(kAttribute, at + 2);
  if (close == std::string_view::npos) return false;
  std::vector<TabStop> parsed;
  std::size_t i = at + 2;
  while (i < close) {
    char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(text[i])));
    if (!std::isalpha(static_cast<unsigned char>(letter))) return false;
    ++i;
    std::size_t start = i;
    std::size_t column = 0;
    while (i < close && std::isdigit(static_cast<unsigned char>(text[i]))) {
      column = column * 10 + (text[i++] - '0');
      // No window is that wide; a text that says so (a shop's answer can
      // hold any byte) is not taken for tab stops.
      if (column > kWidestTabStop) return false;
    }
    if (i == start) return false;
    char alignment = letter == 'p' || letter == 'r' ? 'r' : letter == 'c' ? 'c' : 'l';
    parsed.push_back({alignment, column});
  }
  *stops = std::move(parsed);
  *next = close + 1;
  return true;
}

// One field of a line: what it shows, coloured and plain.
struct Field {
  std::string coloured;
  std::size_t width = 0;
};

class LineBuilder {
 public:
  explicit LineBuilder(bool colours) : colours_(colours) {}

  void Append(std::string_view host_bytes, bool emphasis) {
    if (host_bytes.empty()) return;
    std::string utf8 = HostToUtf8(host_bytes);
    if (emphasis && colours_) field_.coloured += kBold;
    field_.coloured += utf8;
    if (emphasis && colours_) field_.coloured += kNormal;
    field_.width += DisplayWidth(utf8);
  }

  void NextField() {
    fields_.push_back(std::move(field_));
    field_ = Field{};
  }

  std::string Finish(const std::vector<TabStop>& stops) {
    NextField();
    std::string line;
    std::size_t column = 0;
    for (std::size_t i = 0; i < fields_.size(); ++i) {
      const Field& field = fields_[i];
      if (i > 0) {
        std::size_t start;
        if (i - 1 < stops.size()) {
          const TabStop& stop = stops[i - 1];
          if (stop.alignment == 'r') {
            start = stop.column >= field.width ? stop.column - field.width : 0;
          } else if (stop.alignment == 'c') {
            start = stop.column >= field.width / 2 ? stop.column - field.width / 2 : 0;
          } else {
            start = stop.column;
          }
        } else {
          start = (column / 8 + 1) * 8;
        }
        if (start < column + 1 && column > 0) start = column + 1;
        line.append(start > column ? start - column : 0, ' ');
        column = start > column ? start : column;
      }
      line += field.coloured;
      column += field.width;
    }
    fields_.clear();
    return line;
  }

 private:
  bool colours_;
  Field field_;
  std::vector<Field> fields_;
};

}  // namespace

std::size_t DisplayWidth(std::string_view utf8) {
  std::size_t width = 0;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(utf8[i]);
    if (c == 0x1b) {  // an ANSI sequence: ESC [ ... letter
      while (i < utf8.size() && !std::isalpha(static_cast<unsigned char>(utf8[i]))) ++i;
      continue;
    }
    if ((c & 0xC0) != 0x80) ++width;
  }
  return width;
}

std::vector<std::string> RenderHostText(std::string_view text, bool colours) {
  std::vector<std::string> lines;
  std::vector<TabStop> stops;
  LineBuilder line(colours);
  bool emphasis = false;
  std::size_t run_start = 0;
  std::size_t i = 0;
  auto flush = [&](std::size_t end) { line.Append(text.substr(run_start, end - run_start), emphasis); };
  while (i < text.size()) {
    char c = text[i];
    if (c == kEmphasis) {
      flush(i);
      emphasis = true;
      run_start = ++i;
    } else if (c == kAttribute) {
      flush(i);
      std::size_t next = i + 1;
      if (!ParseTabStops(text, i, &stops, &next)) emphasis = false;
      run_start = i = next;
    } else if (c == '\t') {
      flush(i);
      line.NextField();
      run_start = ++i;
    } else if (c == '\n') {
      flush(i);
      lines.push_back(line.Finish(stops));
      run_start = ++i;
    } else if (c == '\0') {
      break;
    } else {
      ++i;
    }
  }
  flush(i);
  std::string last = line.Finish(stops);
  if (!last.empty()) lines.push_back(std::move(last));
  return lines;
}

std::string RenderPlain(std::string_view host_text) { return JoinLines(RenderHostText(host_text, false)); }

std::string JoinLines(const std::vector<std::string>& lines) {
  std::string joined;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) joined.push_back('\n');
    joined += lines[i];
  }
  return joined;
}

std::string StripAttributes(std::string_view text) {
  std::string bytes;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == kEmphasis) continue;
    if (text[i] == kAttribute) {
      std::vector<TabStop> ignored;
      std::size_t next = i + 1;
      if (ParseTabStops(text, i, &ignored, &next)) i = next - 1;
      continue;
    }
    bytes.push_back(text[i]);
  }
  return HostToUtf8(bytes);
}

}  // namespace devhost::ui
