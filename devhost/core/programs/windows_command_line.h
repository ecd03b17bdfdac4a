// The argument text of a Windows program split as the program's runtime
// splits it (CommandLineToArgvW's rules for the arguments after the program
// name):
//
//   - spaces and tabs outside quotes separate arguments;
//   - a double quote starts or ends a quoted part and is not kept;
//   - 2n backslashes before a double quote give n backslashes, and the quote
//     starts or ends a quoted part; 2n+1 backslashes before one give n
//     backslashes and a literal quote;
//   - backslashes before anything else are kept as they are;
//   - inside a quoted part, two double quotes in a row give one literal
//     quote and end the quoted part (three in a row from outside a quoted
//     part give one literal quote);
//   - "" alone is an empty argument; a missing closing quote ends the
//     argument at the end of the text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace devhost {

std::vector<std::string> SplitWindowsArguments(std::string_view text);

}  // namespace devhost
