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

// The widest text a window shows in a line: the terminal's width less the
// frame when standard output is a terminal, else $COLUMNS less the frame
// when set, else 160 columns.
std::size_t WindowTextWidth();

// `lines` with every line wider than `width` columns (DisplayWidth) cut into
// lines of at most `width` columns; emphasis (ANSI bold) is closed at each
// cut and opened again on the next piece. A `width` of 0 counts as 1.
std::vector<std::string> WrapLines(const std::vector<std::string>& lines, std::size_t width);

// A framed window: the title in the top border, then the lines, wrapped at
// WindowTextWidth() so that a long text (a one-line answer of megabytes)
// gives many short lines instead of one window as wide as the text.
void DrawWindow(const std::string& title, const std::vector<std::string>& lines);

// One line outside any window (status boxes closing, notes of the host).
void DrawNote(const std::string& text);

// The answer to a yes/no question: "yes" or "no" (a given "ok" counts as
// no).
std::string AskYesNo(const std::string& prompt);

}  // namespace devhost::ui
