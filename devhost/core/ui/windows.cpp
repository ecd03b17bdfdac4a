#include "devhost/core/ui/windows.h"

#include <string>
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

// The event, and in `shown` the text's lines as the terminal shows them:
// without colours those are the transcript's own lines, rendered once.
UiEvent MakeEvent(const char* kind, const std::string& host_title, const std::string& host_text, std::int32_t style,
                  std::vector<std::string>* shown) {
  UiEvent event;
  event.kind = kind;
  event.title = StripAttributes(host_title);
  event.text = HostToUtf8(host_text);
  std::vector<std::string> plain = RenderHostText(host_text, false);
  event.rendered = JoinLines(plain);
  event.style = style;
  *shown = ColoursOn() ? RenderHostText(host_text, true) : std::move(plain);
  return event;
}

}  // namespace

void ShowOkWindow(const char* kind, const std::string& host_title, const std::string& host_text, std::int32_t style,
                  std::int64_t number, bool has_number) {
  std::vector<std::string> lines;
  UiEvent event = MakeEvent(kind, host_title, host_text, style, &lines);
  event.answer = "ok";
  event.number = number;
  event.has_number = has_number;
  DrawWindow(event.title, lines);
  Record(std::move(event));
}

bool AskQuestion(const std::string& host_title, const std::string& host_text, std::int32_t style) {
  std::vector<std::string> lines;
  UiEvent event = MakeEvent("question", host_title, host_text, style, &lines);
  DrawWindow(event.title, lines);
  event.answer = AskYesNo(">");
  bool yes = event.answer == "yes";
  Record(std::move(event));
  return yes;
}

void OpenStatusBox(const std::string& host_title, const std::string& host_text, std::int32_t style) {
  std::vector<std::string> lines;
  UiEvent event = MakeEvent("status", host_title, host_text, style, &lines);
  open_status_titles.push_back(event.title);
  std::string line = "… ";
  if (!event.title.empty()) line += event.title + ": ";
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
