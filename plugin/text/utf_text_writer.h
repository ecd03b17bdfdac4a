// The UTF-8 writer: every document sent to the shop is written one formatted
// piece at a time through _fprintfUTF, which formats host text, converts it
// to UTF-8 with the host and appends it to an open host file.
#pragma once

#include <cstddef>

#include "frame/host_types.h"

namespace shoplink::text {

// The formatting buffer of one piece: 205,825 bytes, so a piece holds at most
// 205,824 characters; a longer piece is cut there.
inline constexpr std::size_t kPieceBufferSize = 0x32401;

// Formats `format` with its arguments (printf semantics in the C locale: a
// point is the decimal separator), converts the result from the host code
// page to UTF-8 and appends it to `file` as a plain string, so a percent sign
// in the data reaches the file unchanged.
//
// Two host allocations per call. When the first fails the piece is silently
// not written; when the second fails the user is told (ShowMessage) and the
// piece is not written. Either way the caller goes on.
[[gnu::format(gnu_printf, 2, 3)]] void _fprintfUTF(host::HostFile* file, const char* format, ...);

// Opens a file through the host ("wt" documents, "rt"/"rb" description
// files, "at" logs). Returns the open file, which the caller owns and closes
// with host::FileClose (or hands to a HostFileCloser), or null when it could
// not be opened; reporting that is the caller's.
host::HostFile* OpenTextFile(const char* path, const char* mode);

// Owns an open host file and closes it on every path out of its scope.
class HostFileCloser {
 public:
  explicit HostFileCloser(host::HostFile* file) : file_(file) {}
  HostFileCloser(const HostFileCloser&) = delete;
  HostFileCloser& operator=(const HostFileCloser&) = delete;
  ~HostFileCloser() { Close(); }

  host::HostFile* get() const { return file_; }
  explicit operator bool() const { return file_ != nullptr; }
  // Closes now; later calls and the destructor do nothing.
  void Close();

 private:
  host::HostFile* file_;
};

// The frame of every XML document sent to the shop: the declaration and the
// opening root tag, the sections, the closing root tag. No byte order mark.
struct DataDocumentFrame {
  static constexpr const char* kHeader = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<katalog>\n";
  static constexpr const char* kFooter = "</katalog>\n";
  // Documents are opened with this mode, replacing an existing file.
  static constexpr const char* kOpenMode = "wt";

  static void WriteHeader(host::HostFile* file);
  static void WriteFooter(host::HostFile* file);
};

}  // namespace shoplink::text
