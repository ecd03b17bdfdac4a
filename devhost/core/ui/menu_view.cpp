#include "devhost/core/ui/menu_view.h"

#include <cctype>
#include <cstdio>
#include <vector>

#include "devhost/core/codepage.h"
#include "devhost/core/ui/terminal.h"
#include "devhost/core/ui/transcript.h"

namespace devhost::ui {

std::string MenuText(const std::string& host_text, bool colours) {
  std::string out;
  bool marked = false;
  std::string run;
  auto flush = [&] {
    if (run.empty()) return;
    std::string utf8 = HostToUtf8(run);
    out += marked && colours ? "\x1b[1;4m" + utf8 + "\x1b[0m" : utf8;
    run.clear();
  };
  for (char c : host_text) {
    if (c == '~') {
      flush();
      marked = !marked;
    } else {
      run.push_back(c);
    }
  }
  flush();
  return out;
}

void DrawMenu(const HostMenu& menu) {
  bool colours = ColoursOn();
  std::vector<std::string> lines;
  std::string plain;
  for (const HostMenuItem& item : menu.items) {
    lines.push_back(std::string(1, item.hot_key) + "  " + MenuText(item.text, colours));
    plain += std::string(1, item.hot_key) + "  " + MenuText(item.text, false) + "\n";
  }
  std::string title = MenuText(menu.title, false);
  while (!title.empty() && title.front() == ' ') title.erase(title.begin());
  while (!title.empty() && title.back() == ' ') title.pop_back();
  DrawWindow(title, lines);
  UiEvent event;
  event.kind = "menu";
  event.title = title;
  event.text = HostToUtf8(menu.title);
  event.rendered = plain;
  event.number = menu.number;
  event.has_number = true;
  Record(std::move(event));
}

bool RunMenuItem(const HostMenu& menu, char key, std::int32_t* result) {
  for (const HostMenuItem& item : menu.items) {
    if (std::toupper(static_cast<unsigned char>(item.hot_key)) != std::toupper(static_cast<unsigned char>(key))) {
      continue;
    }
    std::string text = MenuText(item.text, false);
    DrawNote("» " + text);
    *result = item.action != nullptr ? item.action() : 0;
    DrawNote("  (the action returned " + std::to_string(*result) + ")");
    UiEvent event;
    event.kind = "menu-action";
    event.title = text;
    event.answer = std::string(1, item.hot_key);
    event.number = *result;
    event.has_number = true;
    Record(std::move(event));
    return true;
  }
  return false;
}

}  // namespace devhost::ui
