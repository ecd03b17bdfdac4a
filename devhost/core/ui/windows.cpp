/*
 * Shows host text in the terminal and then records it, so the transcript follows the order on
 * screen. The event holds two forms of the text, one with attributes and one plain, while the
 * screen gets a third from RenderHostText, in colour when ColoursOn allows. Status boxes are drawn
 * as notes, and the stack of their titles lets a close name the box it ends.
 */
#include "devhost/core/ui/windows.h"

#include <vector>

#include "devhost/core/codepage.h"
#include "devhost/core/ui/host_text_render.h"
#include "devhost/core/ui/terminal.h"
#include "devhost/core/ui/transcript.h"

namespace devhost::ui {
namespace {

// Titles of the open status boxes, the latest last: boxes may stand one on
// another and close in the opposite order.
std::vector<std::string> open_status_titles;

UiEvent MakeEvent(const char* kind, const std::string& host_title, const std::string& host_text, std::int32_t style) {
  UiEvent event;
  event.kind = kind;
  event.title = StripAttributes(host_title);
  event.text = HostToUtf8(host_text);
  event.rendered = RenderPlain(host_text);
  event.style = style;
  return event;
}

}  // namespace

void ShowOkWindow(const char* kind, const std::string& host_title, const std::string& host_text, std::int32_t style,
                  std::int64_t number, bool has_number) {
  UiEvent event = MakeEvent(kind, host_title, host_text, style);
  event.answer = "ok";
  event.number = number;
  event.has_number = has_number;
  DrawWindow(event.title, RenderHostText(host_text, ColoursOn()));
  Record(std::move(event));
}

bool AskQuestion(const std::string& host_title, const std::string& host_text, std::int32_t style) {
  UiEvent event = MakeEvent("question", host_title, host_text, style);
  DrawWindow(event.title, RenderHostText(host_text, ColoursOn()));
  // Recorded only after the answer is in, so the event carries it; any answer but "yes" makes the
  // result false.
  event.answer = AskYesNo(">");
  bool yes = event.answer == "yes";
  Record(std::move(event));
  return yes;
}

void OpenStatusBox(const std::string& host_title, const std::string& host_text, std::int32_t style) {
  UiEvent event = MakeEvent("status", host_title, host_text, style);
  open_status_titles.push_back(event.title);
  std::string line = "… ";
  if (!event.title.empty()) line += event.title + ": ";
  std::vector<std::string> lines = RenderHostText(host_text, ColoursOn());
  // Joins the lines with spaces into one note: title "A" with lines "b" and "c" gives "… A: b c".
  for (std::size_t i = 0; i < lines.size(); ++i) line += (i > 0 ? " " : "") + lines[i];
  DrawNote(line);
  Record(std::move(event));
}

void CloseStatusBox() {
  UiEvent event;
  event.kind = "close-status";
  // A close with no box open is still recorded, with an empty title.
  if (!open_status_titles.empty()) {
    event.title = open_status_titles.back();
    open_status_titles.pop_back();
  }
  Record(std::move(event));
}

}  // namespace devhost::ui
