// The transcript: every call of the host's user interface, kept in memory
// for in-process tests and written to HostOptions::transcript_path, one JSON
// object a line, for tests that run the devhost command.
//
// Each line has "kind", "title", "text" (the host text as given, converted to
// UTF-8, attribute bytes kept as \u0001 and \u0002), "rendered" (the text as
// the terminal shows it, without colours), "style" and "answer"; some kinds
// add "number". Known secrets are masked in every field.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace devhost::ui {

struct UiEvent {
  std::string kind;
  std::string title;  // UTF-8
  std::string text;   // UTF-8, attributes kept
  std::string rendered;
  std::int32_t style = 0;
  std::string answer;
  std::int64_t number = 0;
  bool has_number = false;
};

// Appends `text` (UTF-8) as a JSON string literal, quotes included.
void AppendJsonString(std::string* out, const std::string& text);

// Masks the known secrets and records the event. The file is flushed after each
// line, so a run that ends abruptly leaves a whole transcript.
void Record(UiEvent event);

// Every event of this process, in order, secrets masked.
const std::vector<UiEvent>& Events();
void ClearEvents();

// A text that must never appear in the transcript (a password, a key). Texts
// shorter than three characters are not registered: masking them would
// garble ordinary text.
void RegisterSecret(const std::string& utf8_secret);

// One event as its JSON line (without the line end).
std::string ToJson(const UiEvent& event);

// Replaces every registered secret in `text` with asterisks.
std::string MaskSecrets(std::string text);

}  // namespace devhost::ui
