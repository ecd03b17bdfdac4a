// The UTF-8 writer: every document sent to the shop is written one formatted
// piece at a time through _fprintfUTF, which formats host text, converts it
// to UTF-8 with the host and appends it to an open host file.
#pragma once

#include <cstddef>

#include "frame/host_types.h"
#include "text/piece_format.h"

namespace shoplink::text {

// The formatting buffer of one piece: 205,825 bytes, so a piece holds at most
// 205,824 characters; a longer piece is cut there.
inline constexpr std::size_t kPieceBufferSize = 0x32401;

// Formats the arguments by the format F (see piece_format.h), converts the
// result from the host code page to UTF-8 with the host's conversion (with
// room for three UTF-8 bytes per host character, so that no character of the
// code page cuts a piece short) and appends it to `file` as a plain string,
// so a percent sign in the data reaches the file unchanged. A piece ends at
// its first NUL.
//
//   text::_fprintfUTF<" cena=\"%.2f\"">(document, price);
//
// A piece of an open OutputDocument is formatted straight into the
// document's output block and converted where it stands: printable ASCII,
// tab and the line ends are the same bytes in both code pages, so only the
// bytes from the piece's first other byte to its last one are handed to the
// host's conversion (by way of the formatting buffer), and a piece of ASCII
// alone is not handed to it at all. The block reaches the file when the
// longest piece might no longer fit after it (so in writes of at least
// 430 KB) and when the document is closed; the document's two host blocks
// (the formatting buffer and the output block) are taken at its first piece
// and kept until it is closed. A piece of any other file is converted whole
// and written at once through two host blocks of its own. When the
// formatting buffer cannot be had the piece is silently not written; when
// the other block cannot be had the user is told (ShowMessage) and the piece
// is not written. Either way the caller goes on, and a document remembers the
// lost piece, as it does when the host reports that a write failed. A
// document is written only through _fprintfUTF while it is open, so that
// nothing overtakes what is gathered.
template <PieceFormat F, typename... Args>
void _fprintfUTF(host::HostFile* file, const Args&... arguments);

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

// --- Was the document written whole? -------------------------------------
//
// Nothing half-written reaches the shop. Every document an action sends is
// written through an OutputDocument, which remembers whether a piece of it
// was lost on the way:
//   - _fprintfUTF could not have one of the document's two host blocks (the
//     piece is dropped; the next piece asks for it again),
//   - the host reported a failed write (FilePrintf gave a negative result),
//   - the close failed (the end of the file may not be on the disk),
//   - a writer dropped a part of its own for want of memory and said so with
//     MarkPieceLost (the categories, a warehouse's products, ...).
// Before the upload or the script call the action asks ConfirmWrittenWhole.
// On false it sends nothing, calls no script, closes its boxes and ends as it
// does when the file cannot be opened. The usual shape:
//
//   text::OutputDocument document(path);
//   if (!document) { ...the action's open-failed message...; return; }
//   { StatusBox box(...); ...write...; document.Close(); }
//   if (!text::ConfirmWrittenWhole(document)) return;  // told, nothing sent
//   ...upload, script call...
//
// Messages shown while writing (a writer's own out-of-memory text) keep their
// moment; ConfirmWrittenWhole adds one message, kDocumentNotWhole, and only
// when something was lost. Single-threaded, like the host.

// A document opened for writing with DataDocumentFrame::kOpenMode ("wt",
// replacing an existing file). Owns the open file and closes it on every
// path; the file is lent to the writers through get().
class OutputDocument {
 public:
  explicit OutputDocument(const char* path);
  OutputDocument(const OutputDocument&) = delete;
  OutputDocument& operator=(const OutputDocument&) = delete;
  ~OutputDocument() { Close(); }

  // Null when the file could not be opened (reporting that is the caller's),
  // and after Close.
  host::HostFile* get() const { return file_; }
  // True when the file was opened (and stays true after Close).
  explicit operator bool() const { return opened_; }

  // Closes the file now; a failed close counts as a lost piece. Later calls
  // and the destructor do nothing.
  void Close();

  // True when the file was opened and no piece has been lost so far: after
  // Close, true means every byte written reached the closed file. False for a
  // file that could not be opened.
  bool WrittenWhole() const;

 private:
  host::HostFile* file_ = nullptr;
  bool opened_ = false;
  bool lost_after_close_ = false;  // the verdict, kept once the file is closed
};

// Records that a piece of the document open in `document` was lost. For
// writers that leave out a part (a section, a warehouse) because a host
// allocation failed; _fprintfUTF calls it itself. A file that is not an open
// OutputDocument's is not tracked and the call does nothing.
void MarkPieceLost(host::HostFile* document);

// The check every action makes before it sends a document. Closes `document`
// if it is still open, then returns true when it was written whole. When a
// piece was lost, shows kDocumentNotWhole (the document could not be written
// whole; nothing was sent) and returns false: the caller then sends nothing
// and ends. A document that never opened gives false with no message (the
// caller reports the failed open itself). Call it once the writing's status
// boxes are closed, so that no box stays up under the message.
bool ConfirmWrittenWhole(OutputDocument& document);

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

namespace writer_detail {

// The output block of a document: the UTF-8 of its pieces gathers here and
// goes to the host's file in blocks. A piece is formatted straight into the
// block and converted where it stands, so the block keeps room at its end for
// the longest piece converted (three times its formatting buffer, plus 10,
// and the terminating NUL of a flush).
inline constexpr std::size_t kOutputBlockSize = 0x100000;
inline constexpr std::size_t kPieceRoom = 3 * (kPieceBufferSize - 1) + 10 + 1;
static_assert(kOutputBlockSize >= kPieceRoom);

// Where the next piece of a file is formatted: after the `*pending` bytes
// gathered in `output`.
struct PieceTarget {
  host::HostFile* file = nullptr;
  char* output = nullptr;
  std::size_t* pending = nullptr;
};

// The document the last piece went to, once both its blocks are there, so
// that the next piece to it needs no look-up. Forgotten whenever the open
// documents change; forgotten, it names no file and its count leaves no
// room, so that a piece to no file is looked up too.
extern constinit std::size_t no_room;
extern constinit PieceTarget recent_document;
// A piece of a file that is not an open document's: a block of its own,
// which holds nothing before it.
extern constinit PieceTarget lone_piece;

// The target of a piece the recent document does not take: an open
// document's (which becomes the recent one), or lone_piece; null when the
// piece cannot be written.
const PieceTarget* LookUpPieceTarget(host::HostFile* file);

inline const PieceTarget* BeginPiece(host::HostFile* file) {
  const PieceTarget& recent = recent_document;
  // Most pieces: the document of the piece before, and the piece fits.
  if (file == recent.file && kOutputBlockSize - *recent.pending >= kPieceRoom) [[likely]]
    return &recent;
  return LookUpPieceTarget(file);
}
// Converts the formatted piece at `text` (its conversion span given part by
// part) and hands it on to its document, or writes a lone piece and frees
// its block.
void EndConvertedPiece(host::HostFile* file, bool lone, char* text, std::size_t first, std::size_t last_end,
                       std::size_t end);

}  // namespace writer_detail

template <PieceFormat F, typename... Args>
void _fprintfUTF(host::HostFile* file, const Args&... arguments) {
  const writer_detail::PieceTarget* const target = writer_detail::BeginPiece(file);
  if (target == nullptr) return;
  std::size_t* const pending = target->pending;
  char* const text = target->output + *pending;
  const bool lone = target == &writer_detail::lone_piece;
  PieceSink sink(text, kPieceBufferSize);
  FormatPiece<F>(sink, arguments...);
  const ConversionSpan span = sink.Finish();
  // A document's piece of bytes that are the same in UTF-8 is already where
  // it belongs.
  if (!lone && span.first == span.end) [[likely]] {
    *pending += span.end;
    return;
  }
  writer_detail::EndConvertedPiece(file, lone, text, span.first, span.last_end, span.end);
}

}  // namespace shoplink::text
