// Upload through the transfer tool: the host runs "curl" once for the file.
#include <cstring>
#include <string>

#include "frame/host_api.h"
#include "text/format.h"
#include "text/utf_text_writer.h"
#include "transport/transfer_tool_arguments.h"
#include "transport/transport.h"
#include "transport/transport_messages.h"

namespace shoplink::transport {
namespace {

const char* Text(const char* text) { return text != nullptr ? text : ""; }

// The first row that lists the code wins. A 0 in the second place means the row has only one code,
// so it is not compared; a code found in no row gets the general message.
const messages::ExitCodeMessage& MessageFor(int code) {
  for (const messages::ExitCodeMessage& row : messages::kExitCodeMessages) {
    if (row.codes[0] == code || (row.codes[1] != 0 && row.codes[1] == code)) return row;
  }
  return messages::kOtherExitCode;
}

// Logging is best effort: when the log cannot be opened the entry is dropped, and the caller still
// goes on to show its message.
void AppendLogEntry(int code, const std::string& masked_arguments) {
  text::HostFileCloser log(text::OpenTextFile("curl.log", "at"));
  if (!log) return;
  char date[16] = {};
  host::GetCurrentDate(date);
  host::FilePrintf(log.get(), messages::kLogEntry.c_str(), date, code, masked_arguments.c_str());
}

// The row's value kind must agree with the placeholders in its format, because the arguments are
// passed on unchecked. A new kind needs a case of its own here, or no message is shown.
void ShowMessageFor(int code, const char* file_name, const char* ftp_host) {
  const messages::ExitCodeMessage& row = MessageFor(code);
  switch (row.value) {
    case messages::MessageValue::kFileName:
      text::FormattedMessageBox(messages::kTitle.c_str(), row.format, 1, file_name);
      break;
    case messages::MessageValue::kFtpHost:
      text::FormattedMessageBox(messages::kTitle.c_str(), row.format, 1, ftp_host);
      break;
    case messages::MessageValue::kCodeAndFileName:
      text::FormattedMessageBox(messages::kTitle.c_str(), row.format, 1, code, file_name);
      break;
  }
}

}  // namespace

void AppendQuotedArgument(std::string& text, std::string_view value) {
  text.push_back('"');
  // Backslashes are counted and held back until the next character shows whether they must be
  // doubled.
  std::size_t backslashes = 0;
  for (char c : value) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    // For one backslash followed by a quote, 2 * 1 + 1 = 3 backslashes are written and then the
    // quote: two stand for the backslash, the third escapes the quote.
    if (c == '"') {
      text.append(2 * backslashes + 1, '\\');
    } else {
      text.append(backslashes, '\\');
    }
    text.push_back(c);
    backslashes = 0;
  }
  // Backslashes at the end would otherwise escape the closing quote: a value ending in one gets
  // two.
  text.append(2 * backslashes, '\\');
  text.push_back('"');
}

std::string TransferToolArguments(const TransferToolValues& values) {
  std::string url = "ftp://";
  url.append(values.ftp_host).append(values.remote_directory).append("/");
  std::string credentials(values.user);
  credentials.append(":").append(values.password);
  std::string local_file(values.local_directory);
  local_file.append(values.file_name);

  std::string text = " -k ";
  AppendQuotedArgument(text, url);
  text += " -u ";
  AppendQuotedArgument(text, credentials);
  text += " -T ";
  AppendQuotedArgument(text, local_file);
  return text;
}

int UploadWithTransferTool(const char* file_name, const char* ftp_host, const char* user, const char* password,
                           const char* remote_directory) {
  // Null texts become empty ones first, since a string_view must not be made from a null pointer.
  file_name = Text(file_name);
  ftp_host = Text(ftp_host);
  // The views own nothing: their texts must last until the argument text is built a second time
  // for the log.
  TransferToolValues values{
      ftp_host, Text(remote_directory), Text(user), Text(password), Text(host::GetWorkFileDirectory(file_name)),
      file_name};
  std::string arguments = TransferToolArguments(values);
  int code = host::RunProgram(0, "curl", "curl", arguments.c_str(), 0);
  // The text held the password; it is not left behind in freed memory.
  volatile char* bytes = arguments.data();
  for (std::size_t i = 0; i < arguments.size(); ++i) bytes[i] = '\0';
  if (code == 0) return 1;

  // The log's text is built anew from the mask, so the password is never searched for in finished,
  // quoted text.
  values.password = kPasswordMask;
  AppendLogEntry(code, TransferToolArguments(values));
  ShowMessageFor(code, file_name, ftp_host);
  return 0;
}

}  // namespace shoplink::transport
