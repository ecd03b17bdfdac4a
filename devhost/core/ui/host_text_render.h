// Host text as the terminal shows it: Mazovia bytes converted to UTF-8, with
// the host's text attributes rendered.
//
//   \x02 ... \x01    emphasis (bold when colours are on, plain otherwise)
//   \x01t...\x01     tab stops for this and the following lines: a letter
//                    and a column each; 'l' starts the field at the column,
//                    'p' (or 'r') ends it there, right-aligned, 'c' centres
//                    it on the column. Columns count from 0 and go up to
//                    1000; a sequence with a column beyond is no tab stop.
//   \t               the next field: at the next tab stop, or at the next
//                    multiple of 8 when the line has no stop left.
// A field that reaches past its stop is set one blank after the text before
// it, so columns never overwrite each other.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace devhost::ui {

// The lines of `host_text`, in UTF-8; with `colours`, emphasis is wrapped in
// ANSI bold.
std::vector<std::string> RenderHostText(std::string_view host_text, bool colours);

// The same lines joined with '\n', without colours.
std::string RenderPlain(std::string_view host_text);

// Lines joined with '\n', as RenderPlain joins them.
std::string JoinLines(const std::vector<std::string>& lines);

// The number of characters a UTF-8 text takes on the terminal (ANSI colour
// sequences take none).
std::size_t DisplayWidth(std::string_view utf8);

// The text with the attribute bytes (\x01, \x02, \x01t...\x01) left out,
// converted to UTF-8; tabs kept.
std::string StripAttributes(std::string_view host_text);

}  // namespace devhost::ui
