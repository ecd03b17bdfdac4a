#include "devhost/core/ui/terminal.h"

#include <unistd.h>
#if !defined(_WIN32)
#include <sys/ioctl.h>
#endif

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "devhost/core/host_state.h"
#include "devhost/core/ui/host_text_render.h"

namespace devhost::ui {
namespace {

std::string Repeat(const char* piece, std::size_t count) {
  std::string out;
  for (std::size_t i = 0; i < count; ++i) out += piece;
  return out;
}

std::string Normalised(std::string answer) {
  std::string lower;
  for (char c : answer) {
    if (!std::isspace(static_cast<unsigned char>(c))) lower.push_back(static_cast<char>(std::tolower(c)));
  }
  if (lower == "y" || lower == "yes" || lower == "t" || lower == "tak") return "yes";
  if (lower == "n" || lower == "no" || lower == "nie") return "no";
  if (lower == "ok") return "ok";
  return lower;
}

}  // namespace

std::size_t WindowTextWidth() {
  constexpr std::size_t kFrame = 4;  // "│ " and " │"
  constexpr std::size_t kNarrowest = 20;
  std::size_t columns = 0;
#if !defined(_WIN32)
  winsize size{};
  if (isatty(STDOUT_FILENO) != 0 && ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0) columns = size.ws_col;
#endif
  if (columns == 0) {
    if (const char* given = std::getenv("COLUMNS")) columns = std::strtoul(given, nullptr, 10);
  }
  if (columns == 0) return 160;
  return columns > kFrame + kNarrowest ? columns - kFrame : kNarrowest;
}

std::vector<std::string> WrapLines(const std::vector<std::string>& lines, std::size_t width) {
  static const std::string kBold = "\x1b[1m";
  static const std::string kNormal = "\x1b[0m";
  if (width == 0) width = 1;
  std::vector<std::string> wrapped;
  for (const std::string& line : lines) {
    if (DisplayWidth(line) <= width) {
      wrapped.push_back(line);
      continue;
    }
    std::string piece;
    std::size_t columns = 0;
    bool bold = false;
    std::size_t i = 0;
    while (i < line.size()) {
      unsigned char c = static_cast<unsigned char>(line[i]);
      if (c == 0x1b) {  // an ANSI sequence: ESC [ ... letter, no column
        std::size_t end = i;
        while (end < line.size() && !std::isalpha(static_cast<unsigned char>(line[end]))) ++end;
        std::string sequence = line.substr(i, end + 1 - i);
        bold = sequence == kBold ? true : sequence == kNormal ? false : bold;
        piece += sequence;
        i = end + 1;
        continue;
      }
      std::size_t length = 1;
      while (i + length < line.size() && (static_cast<unsigned char>(line[i + length]) & 0xC0) == 0x80) ++length;
      if (columns == width) {
        wrapped.push_back(bold ? piece + kNormal : piece);
        piece = bold ? kBold : "";
        columns = 0;
      }
      piece.append(line, i, length);
      ++columns;
      i += length;
    }
    wrapped.push_back(std::move(piece));
  }
  return wrapped;
}

bool ColoursOn() {
  static const bool on = isatty(STDOUT_FILENO) != 0 && std::getenv("NO_COLOR") == nullptr;
  return on;
}

void DrawWindow(const std::string& title, const std::vector<std::string>& given_lines) {
  const std::vector<std::string> lines = WrapLines(given_lines, WindowTextWidth());
  std::size_t width = DisplayWidth(title) + 4;
  for (const std::string& line : lines) width = std::max(width, DisplayWidth(line) + 2);
  std::string top = "┌─";
  if (!title.empty()) top += " " + title + " ";
  top += Repeat("─", width - DisplayWidth(title) - (title.empty() ? 1 : 3));
  std::printf("%s┐\n", top.c_str());
  for (const std::string& line : lines) {
    std::printf("│ %s%s │\n", line.c_str(), std::string(width - 2 - DisplayWidth(line), ' ').c_str());
  }
  std::printf("└%s┘\n", Repeat("─", width).c_str());
  std::fflush(stdout);
}

void DrawNote(const std::string& text) {
  std::printf("%s\n", text.c_str());
  std::fflush(stdout);
}

std::string AskYesNo(const std::string& prompt) {
  HostOptions& options = Options();
  std::string answer;
  if (!options.answers.empty()) {
    answer = Normalised(options.answers.front());
    options.answers.erase(options.answers.begin());
    std::printf("%s [yes/no] %s (given)\n", prompt.c_str(), answer.c_str());
  } else if (options.interactive && isatty(STDIN_FILENO) != 0) {
    for (;;) {
      std::printf("%s [yes/no] ", prompt.c_str());
      std::fflush(stdout);
      std::string line;
      if (!std::getline(std::cin, line)) {
        answer = Normalised(options.default_answer);
        std::printf("%s (default)\n", answer.c_str());
        break;
      }
      answer = Normalised(line);
      if (answer == "yes" || answer == "no") break;
    }
  } else {
    answer = Normalised(options.default_answer);
    std::printf("%s [yes/no] %s (default)\n", prompt.c_str(), answer.c_str());
  }
  if (answer != "yes") answer = "no";
  std::fflush(stdout);
  return answer;
}

}  // namespace devhost::ui
