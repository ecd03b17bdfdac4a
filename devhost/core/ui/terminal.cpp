#include "devhost/core/ui/terminal.h"

#include <unistd.h>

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

bool ColoursOn() {
  static const bool on = isatty(STDOUT_FILENO) != 0 && std::getenv("NO_COLOR") == nullptr;
  return on;
}

void DrawWindow(const std::string& title, const std::vector<std::string>& lines) {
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
