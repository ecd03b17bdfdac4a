// A plug-in's menu as the host shows it: the title, then one line per item
// with its hot key; the hot key is the letter between tildes in the item's
// text (bold when colours are on).
#pragma once

#include <string>

#include "devhost/core/host_menu.h"

namespace devhost::ui {

// Draws the menu and records it in the transcript (kind "menu").
void DrawMenu(const HostMenu& menu);

// A host text with ~x~ hot-key marks, in UTF-8, the letter emphasised when
// `colours`.
std::string MenuText(const std::string& host_text, bool colours);

// Runs the item whose hot key is `key` (without regard to case), recording
// the choice and the action's result (kind "menu-action"). False when no
// item has that hot key.
bool RunMenuItem(const HostMenu& menu, char key, std::int32_t* result);

}  // namespace devhost::ui
