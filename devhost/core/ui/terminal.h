// Drawing the host's windows in the terminal, and taking the user's answers.
//
// Everything goes to standard output in UTF-8. Colours (bold emphasis) are on
// when standard output is a terminal and NO_COLOR is not set.
//
// Answers to questions and notices come, in this order, from the
// HostOptions::answers given on the command line (each taken off the front
// as it is used), from the person at the terminal when the run is
// interactive (HostOptions::interactive) and standard input is a terminal,
// and otherwise from HostOptions::default_answer. Plain messages and status boxes take no
// answer and do not wait.
#pragma once

#include <string>
#include <vector>

namespace devhost::ui {

bool ColoursOn();

// A framed window: the title in the top border, then the lines.
void DrawWindow(const std::string& title, const std::vector<std::string>& lines);

// One line outside any window (status boxes closing, notes of the host).
void DrawNote(const std::string& text);

// The answer to a yes/no question: "yes" or "no" (a given "ok" counts as
// no).
std::string AskYesNo(const std::string& prompt);

}  // namespace devhost::ui
