// The argument text of the transfer tool, inside shop transport.
#pragma once

#include <string>
#include <string_view>

namespace shoplink::transport {

// What stands for the password in "curl.log".
inline constexpr std::string_view kPasswordMask = "****";

// Appends `value` in double quotes, escaped so that the Windows command-line
// rules give back exactly `value` as one argument: a double quote becomes \"
// and the backslashes directly before it, or before the closing quote, are
// doubled; other backslashes stay single.
void AppendQuotedArgument(std::string& text, std::string_view value);

struct TransferToolValues {
  std::string_view ftp_host;
  std::string_view remote_directory;
  std::string_view user;
  std::string_view password;
  std::string_view local_directory;  // GetWorkFileDirectory's prefix
  std::string_view file_name;
};

// " -k "ftp://<host><directory>/" -u "<user>:<password>" -T "<prefix><name>"".
std::string TransferToolArguments(const TransferToolValues& values);

}  // namespace shoplink::transport
