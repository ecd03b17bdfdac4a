// The host's user interface: messages, questions, status boxes, file views
// and the fatal error, drawn in the terminal and written to the transcript
// (ui/). Texts are host text with attributes.
//
// ShowMessage (text): a message with OK; returns 0.
// ShowFormattedMessage (number, title, format, flags, colours, ...): the text
//   is formatted with the C library's printf rules, then shown as a message;
//   returns 0. The transcript keeps `number` and `flags` (as the style).
// MessageBox (title, text, style): style 6 asks yes/no and returns 0x5009 for
//   yes, 27 (Esc) for no; style 5 asks yes/no and returns 0x5009 for yes,
//   0x5003 for no; style 0x200 opens a status box that stays until
//   CloseMessageBox and returns 0; any other style shows the text with OK and
//   returns 13 (Enter).
// MessageBoxFormatted (0, title, format, style, ...): formats as
//   ShowFormattedMessage, then as MessageBox.
// ViewTextFile (name): shows a text file of the working directory (without
//   the bytes EF BB BF a converted answer starts with); returns 0, or -1 when
//   it cannot be read.
// OpenHostList (list): shows the list of sales documents (sales_list.h),
//   whatever the list number, which the transcript keeps; returns 0.
// FatalError (code): shows the error and ends the process with exit code
//   kFatalErrorExitCode (86), as the host ends its work.
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "devhost/core/operations.h"
#include "devhost/core/sales_list.h"
#include "devhost/core/store/store.h"
#include "devhost/core/ui/host_text_render.h"
#include "devhost/core/ui/terminal.h"
#include "devhost/core/ui/transcript.h"
#include "devhost/core/ui/windows.h"
#include "devhost/core/whole_file.h"

namespace {

constexpr int kFatalErrorExitCode = 86;
constexpr i32 kQuestionStyle = 6;
constexpr i32 kYesNoStyle = 5;
constexpr i32 kStatusStyle = 0x200;

std::string Text(const char* text) { return text != nullptr ? text : ""; }

std::string Format(const char* format, std::va_list arguments) {
  if (format == nullptr) return "";
  std::va_list copy;
  va_copy(copy, arguments);
  int length = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  if (length <= 0) return "";
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  std::vsnprintf(text.data(), text.size(), format, arguments);
  text.resize(static_cast<std::size_t>(length));
  return text;
}

i32 ShowBox(const std::string& title, const std::string& text, i32 style) {
  if (style == kQuestionStyle) {
    return devhost::ui::AskQuestion(title, text, style) ? devhost::ui::kKeyYes : devhost::ui::kKeyEscape;
  }
  if (style == kYesNoStyle) {
    return devhost::ui::AskQuestion(title, text, style) ? devhost::ui::kKeyYes : devhost::ui::kKeyNo;
  }
  if ((style & kStatusStyle) != 0) {
    devhost::ui::OpenStatusBox(title, text, style);
    return 0;
  }
  devhost::ui::ShowOkWindow("message-box", title, text, style, 0, false);
  return devhost::ui::kKeyEnter;
}

}  // namespace

DEVHOST_OP i32 torlen_ShowMessage(const char* text) {
  devhost::ui::ShowOkWindow("message", "", Text(text), 0, 0, false);
  return 0;
}

i32 torlen_ShowFormattedMessageV(i32 kind, const char* title, const char* format, i32 flags, i32 /*colours*/,
                                 std::va_list arguments) {
  std::string text = Format(format, arguments);
  devhost::ui::ShowOkWindow("formatted-message", Text(title), text, flags, kind, true);
  return 0;
}

DEVHOST_OP i32 torlen_ShowFormattedMessage(i32 kind, const char* title, const char* format, i32 flags, i32 colours,
                                           ...) {
  std::va_list arguments;
  va_start(arguments, colours);
  i32 result = torlen_ShowFormattedMessageV(kind, title, format, flags, colours, arguments);
  va_end(arguments);
  return result;
}

DEVHOST_OP i32 torlen_MessageBox(const char* title, const char* text, i32 style) {
  return ShowBox(Text(title), Text(text), style);
}

i32 torlen_MessageBoxFormattedV(i32 /*zero*/, const char* title, const char* format, i32 style,
                                std::va_list arguments) {
  return ShowBox(Text(title), Format(format, arguments), style);
}

DEVHOST_OP i32 torlen_MessageBoxFormatted(i32 zero, const char* title, const char* format, i32 style, ...) {
  std::va_list arguments;
  va_start(arguments, style);
  i32 result = torlen_MessageBoxFormattedV(zero, title, format, style, arguments);
  va_end(arguments);
  return result;
}

DEVHOST_OP i32 torlen_CloseMessageBox() {
  devhost::ui::CloseStatusBox();
  return 0;
}

DEVHOST_OP i32 torlen_ViewTextFile(const char* file_name) {
  // A directory or any other file that is not a regular one cannot be shown.
  std::string contents;
  if (!devhost::ReadWholeFile(Text(file_name), &contents)) return -1;
  // The marker a converted answer file starts with is not shown as text.
  if (contents.rfind("\xEF\xBB\xBF", 0) == 0) contents.erase(0, 3);
  devhost::ui::ShowOkWindow("view-file", Text(file_name), contents, 0, 0, false);
  return 0;
}

DEVHOST_OP i32 torlen_OpenHostList(i32 list) {
  // Every list the plug-in opens after an import (801, 803, 805, 811, 24,
  // 138) shows the sales documents.
  const std::string text = devhost::SalesDocumentList(*devhost::store::ActiveStore());
  devhost::ui::ShowOkWindow("host-list", "Lista " + std::to_string(list), text, 0, list, true);
  return 0;
}

DEVHOST_OP void torlen_FatalError(i32 code) {
  devhost::ui::ShowOkWindow("fatal-error", "", "The host ends its work (fatal error " + std::to_string(code) + ").", 0,
                            code, true);
  std::fflush(nullptr);
  std::_Exit(kFatalErrorExitCode);
}
