/*
 * Turns user-interface events into a masked log. Record first masks the title, text and rendered
 * form, then writes ToJson's line to the file if a path is set, and last moves the event into the
 * list that Events returns. The list, the secrets and the open file are process-wide statics used
 * without a lock. A secret masks only events recorded after it was registered.
 */
#include "devhost/core/ui/transcript.h"

#include <cstdio>
#include <memory>

#include "devhost/core/host_state.h"

namespace devhost::ui {
namespace {

std::vector<UiEvent>& AllEvents() {
  static std::vector<UiEvent> events;
  return events;
}

std::vector<std::string>& Secrets() {
  static std::vector<std::string> secrets;
  return secrets;
}

}  // namespace

void AppendJsonString(std::string* out, const std::string& text) {
  out->push_back('"');
  // Unsigned, so that UTF-8 bytes from 0x80 up do not compare as negative and fall into the
  // control-character case.
  for (unsigned char c : text) {
    switch (c) {
      case '"':
        *out += "\\\"";
        break;
      case '\\':
        *out += "\\\\";
        break;
      case '\n':
        *out += "\\n";
        break;
      case '\r':
        *out += "\\r";
        break;
      case '\t':
        *out += "\\t";
        break;
      default:
        if (c < 0x20 || c == 0x7F) {
          char escaped[8];
          std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
          *out += escaped;
        } else {
          out->push_back(static_cast<char>(c));
        }
    }
  }
  out->push_back('"');
}

namespace {

struct FileCloser {
  void operator()(std::FILE* file) const {
    if (file != nullptr) std::fclose(file);
  }
};

// The transcript file, opened (and emptied) at the first event of the run.
std::FILE* TranscriptFile() {
  static std::unique_ptr<std::FILE, FileCloser> file;
  static std::string opened_path;
  const std::string& path = Options().transcript_path;
  if (path.empty()) return nullptr;
  // After a failed open the handle is still null, so the next event tries again; a changed path
  // closes the old file and empties the new one.
  if (!file || opened_path != path) {
    file.reset(std::fopen(path.c_str(), "wb"));
    opened_path = path;
    if (!file) std::fprintf(stderr, "devhost: cannot write the transcript %s\n", path.c_str());
  }
  return file.get();
}

}  // namespace

std::string MaskSecrets(std::string text) {
  for (const std::string& secret : Secrets()) {
    std::size_t at = 0;
    while ((at = text.find(secret, at)) != std::string::npos) {
      text.replace(at, secret.size(), "********");
      // Steps over the eight asterisks just written; a registered secret of "***" would otherwise
      // be found in its own mask for ever.
      at += 8;
    }
  }
  return text;
}

void RegisterSecret(const std::string& utf8_secret) {
  if (utf8_secret.size() < 3) return;
  for (const std::string& known : Secrets()) {
    if (known == utf8_secret) return;
  }
  Secrets().push_back(utf8_secret);
}

std::string ToJson(const UiEvent& event) {
  std::string out = "{\"kind\":";
  AppendJsonString(&out, event.kind);
  out += ",\"title\":";
  AppendJsonString(&out, event.title);
  out += ",\"text\":";
  AppendJsonString(&out, event.text);
  out += ",\"rendered\":";
  AppendJsonString(&out, event.rendered);
  out += ",\"style\":" + std::to_string(event.style);
  out += ",\"answer\":";
  AppendJsonString(&out, event.answer);
  // Left out unless set, so a recorded 0 differs from no number.
  if (event.has_number) out += ",\"number\":" + std::to_string(event.number);
  out += "}";
  return out;
}

void Record(UiEvent event) {
  event.title = MaskSecrets(std::move(event.title));
  event.text = MaskSecrets(std::move(event.text));
  event.rendered = MaskSecrets(std::move(event.rendered));
  if (std::FILE* file = TranscriptFile()) {
    std::string line = ToJson(event) + "\n";
    std::fwrite(line.data(), 1, line.size(), file);
    std::fflush(file);
  }
  AllEvents().push_back(std::move(event));
}

const std::vector<UiEvent>& Events() { return AllEvents(); }

void ClearEvents() { AllEvents().clear(); }

}  // namespace devhost::ui
