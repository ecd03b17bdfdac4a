// The host's user-interface calls as the development host shows them: each
// draws its window in the terminal and records itself in the transcript.
// Texts are host text (Mazovia, with attributes).
#pragma once

#include <cstdint>
#include <string>

namespace devhost::ui {

// Keys the host's windows return.
inline constexpr std::int32_t kKeyEnter = 13;   // OK
inline constexpr std::int32_t kKeyEscape = 27;  // no
inline constexpr std::int32_t kKeyYes = 0x5009;
inline constexpr std::int32_t kKeyNo = 0x5003;  // no, in a style 5 question

// A window with an OK button; `kind` names it in the transcript.
void ShowOkWindow(const char* kind, const std::string& host_title, const std::string& host_text, std::int32_t style,
                  std::int64_t number, bool has_number);

// A yes/no question; true for yes.
bool AskQuestion(const std::string& host_title, const std::string& host_text, std::int32_t style);

// A status box; it stays until CloseStatusBox.
void OpenStatusBox(const std::string& host_title, const std::string& host_text, std::int32_t style);
void CloseStatusBox();

}  // namespace devhost::ui
