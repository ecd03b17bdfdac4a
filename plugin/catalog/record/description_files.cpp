#include "catalog/record/description_files.h"

#include <cstring>

#include "catalog/record/export_texts.h"
#include "frame/host_api.h"
#include "frame/host_types.h"
#include "frame/status_box.h"
#include "text/escape.h"
#include "text/format.h"
#include "text/utf_text_writer.h"

namespace shoplink::catalog {
namespace {

// FileGets reads joined files in lines of at most 255 bytes; a UTF-8 line
// converts to at most that many host characters.
constexpr std::size_t kLineSize = 256;
constexpr std::size_t kConvertedLineSize = 1024;
constexpr host::i32 kSeekEnd = 2;

void Clear(std::span<char> buffer) {
  if (!buffer.empty()) buffer[0] = '\0';
}

}  // namespace

void DescriptionFilePath(const char* directory, const char* stem, std::span<char> path) {
  text::FormatText<"%s%s.txt">(path, directory, stem);
}

bool ReadFirstLine(const char* path, std::span<char> description) {
  Clear(description);
  text::HostFileCloser file(text::OpenTextFile(path, "rt"));
  if (!file || description.empty()) return false;
  if (host::FileGets(description.data(), static_cast<host::i32>(description.size()), file.get()) == nullptr) {
    // A failed read may leave anything in the buffer, so it is emptied again before the trimming.
    Clear(description);
  }
  description[description.size() - 1] = '\0';
  host::TrimText(description.data());
  return description[0] != '\0';
}

bool ReadWholeFile(const char* path, std::span<char> description) {
  Clear(description);
  text::HostFileCloser file(text::OpenTextFile(path, "rb"));
  if (!file || description.empty()) return false;
  host::FileSeek(file.get(), 0, kSeekEnd);
  const host::i32 size = host::FileTell(file.get());
  host::FileRewind(file.get());
  std::size_t wanted = size > 0 ? static_cast<std::size_t>(size) : 0;
  // One byte is kept for the NUL: with a buffer of 10 and a file of 25 bytes, 9 are read. A size
  // of 0 or below gives an empty description, and the result is still true, unlike in
  // ReadFirstLine.
  if (wanted > description.size() - 1) wanted = description.size() - 1;
  host::i32 read = host::FileRead(description.data(), 1, static_cast<host::i32>(wanted), file.get());
  if (read < 0) read = 0;
  // The NUL goes after the bytes really read, which can be fewer than asked for.
  description[static_cast<std::size_t>(read) < wanted ? static_cast<std::size_t>(read) : wanted] = '\0';
  host::TrimText(description.data());
  return true;
}

bool ReadJoinedLines(const char* path, LineEncoding encoding, std::span<char> description) {
  auto notice = StatusBox::Formatted(messages::kNoticeTitle.c_str(), messages::kReadingDescription.c_str(), path);
  text::HostFileCloser file(text::OpenTextFile(path, "rb"));
  if (!file || description.empty()) return false;
  // Emptied only once the file is open, which is what keeps the earlier text when it is missing.
  Clear(description);
  char line[kLineSize];
  char converted[kConvertedLineSize];
  while (host::FileGets(line, sizeof line, file.get()) != nullptr) {
    line[sizeof line - 1] = '\0';
    host::TrimText(line);
    const char* host_line = line;
    if (encoding == LineEncoding::kUtf8) {
      // Emptied for each line, so that a conversion that writes nothing does not repeat the line
      // before.
      converted[0] = '\0';
      host::ConvertCodePage(converted, sizeof converted, line, -1, host::kUtf8, host::kHostCodePage);
      converted[sizeof converted - 1] = '\0';
      host_line = converted;
    } else {
      host::ConvertTextInPlace(line, line, host::kWindowsCodePage, host::kHostCodePage);
      line[sizeof line - 1] = '\0';
    }
    // A full buffer ends the reading but is no failure: the text that fitted is kept and the
    // function returns true.
    if (!AppendEscaped(description, text::EscapeAttribute(host_line))) break;
    if (!AppendEscaped(description, text::EscapeAttribute(messages::kLineBreak.c_str()))) break;
  }
  return true;
}

bool AppendEscaped(std::span<char> buffer, const char* escaped) {
  if (buffer.empty()) return false;
  // The search stops at the last byte, so a buffer without a NUL counts as full instead of being
  // read past its end.
  const std::size_t used = strnlen(buffer.data(), buffer.size() - 1);
  const std::size_t room = buffer.size() - 1 - used;
  std::size_t length = std::strlen(escaped);
  const bool whole = length <= room;
  if (!whole) {
    length = room;
    // An '&' in the part that fits whose ';' does not fit: cut before it.
    for (std::size_t i = length; i > 0; --i) {
      if (escaped[i - 1] == ';') break;
      if (escaped[i - 1] == '&') {
        length = i - 1;
        break;
      }
    }
  }
  std::memcpy(buffer.data() + used, escaped, length);
  buffer[used + length] = '\0';
  return whole;
}

}  // namespace shoplink::catalog
