#include "devhost/core/programs/windows_command_line.h"

namespace devhost {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

std::vector<std::string> SplitWindowsArguments(std::string_view text) {
  std::vector<std::string> arguments;
  std::size_t i = 0;
  while (true) {
    while (i < text.size() && IsBlank(text[i])) ++i;
    if (i >= text.size()) break;
    std::string argument;
    // Quotes seen in the current run, counted the way the runtime counts
    // them: odd means inside a quoted part; a third in a row is a literal.
    int quotes = 0;
    std::size_t backslashes = 0;
    for (; i < text.size(); ++i) {
      char c = text[i];
      if (IsBlank(c) && quotes == 0) break;
      if (c == '\\') {
        argument.push_back(c);
        ++backslashes;
        continue;
      }
      if (c != '"') {
        argument.push_back(c);
        backslashes = 0;
        continue;
      }
      // Half of the backslashes before the quote stay.
      argument.resize(argument.size() - backslashes + backslashes / 2);
      if (backslashes % 2 == 1) {
        argument.push_back('"');
      } else {
        ++quotes;
        while (i + 1 < text.size() && text[i + 1] == '"') {
          ++i;
          if (++quotes == 3) {
            argument.push_back('"');
            quotes = 0;
          }
        }
        if (quotes == 2) quotes = 0;
      }
      backslashes = 0;
    }
    arguments.push_back(std::move(argument));
  }
  return arguments;
}

}  // namespace devhost
