#include "text/utf_text_writer.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "frame/host_api.h"
#include "text/text_messages.h"

namespace shoplink::text {
namespace {

using writer_detail::kOutputBlockSize;
using writer_detail::kPieceRoom;

// Destroys the file holder on every path; a file still in it is closed.
class ScopedFileHolder {
 public:
  explicit ScopedFileHolder(host::HostFile* file) { host::InitFileHolder(&holder_, file); }
  ScopedFileHolder(const ScopedFileHolder&) = delete;
  ScopedFileHolder& operator=(const ScopedFileHolder&) = delete;
  ~ScopedFileHolder() { host::DestroyFileHolder(&holder_); }
  host::HostFile* Release() { return host::ReleaseFile(&holder_); }

 private:
  host::FileHolder holder_{};
};

// A block of host memory, freed on every path.
class HostBlock {
 public:
  explicit HostBlock(std::uint32_t size) : block_(static_cast<char*>(host::MemAlloc(1, size))) {}
  HostBlock(const HostBlock&) = delete;
  HostBlock& operator=(const HostBlock&) = delete;
  ~HostBlock() {
    if (block_ != nullptr) host::MemFree(block_);
  }
  char* get() const { return block_; }

 private:
  char* block_;
};

// The documents open for writing through an OutputDocument, whether each
// lost a piece, and the two host blocks each writes through (taken at its
// first piece, kept until it is closed). Only a handful are ever open at
// once.
struct TrackedDocument {
  host::HostFile* file;
  bool lost;
  char* piece = nullptr;    // the formatting buffer: host text handed to the conversion
  char* output = nullptr;   // UTF-8 not yet handed to the file
  std::size_t pending = 0;  // bytes of it
};

// Constant-initialized (the vector's default constructor is constexpr), so
// that no piece pays for a guard.
constinit std::vector<TrackedDocument> open_documents;

// The open documents, for a change to them: the recent document is
// forgotten, since the change may move or remove it.
std::vector<TrackedDocument>& OpenDocuments() {
  writer_detail::recent_document = {nullptr, nullptr, &writer_detail::no_room};
  return open_documents;
}

TrackedDocument* Tracked(const host::HostFile* file) {
  for (TrackedDocument& document : open_documents) {
    if (document.file == file) return &document;
  }
  return nullptr;
}

// Hands the gathered UTF-8 to the host's file; a failed write loses it.
void Flush(TrackedDocument* document) {
  if (document->pending == 0) return;
  document->output[document->pending] = '\0';
  if (host::FilePrintf(document->file, "%s", document->output) < 0) document->lost = true;
  document->pending = 0;
}

// Writes what is pending, forgets `file` and returns whether it lost a piece.
bool Untrack(const host::HostFile* file) {
  std::vector<TrackedDocument>& documents = OpenDocuments();
  for (auto it = documents.begin(); it != documents.end(); ++it) {
    if (it->file != file) continue;
    if (it->output != nullptr) Flush(&*it);
    if (it->piece != nullptr) host::MemFree(it->piece);
    if (it->output != nullptr) host::MemFree(it->output);
    const bool lost = it->lost;
    documents.erase(it);
    return lost;
  }
  return false;
}

// Three times the length plus 10: every character of the host code page
// takes at most three UTF-8 bytes (the Polish letters two, its box-drawing
// characters three), so a piece is never cut by its conversion.
std::uint32_t ConvertedSize(std::size_t length) { return static_cast<std::uint32_t>(3 * length + 10); }

// Converts the host text `piece` into `converted` (`size` bytes, zero
// filled) and returns the length of the UTF-8.
std::size_t Convert(char* converted, std::uint32_t size, const char* piece) {
  host::ConvertCodePage(converted, static_cast<host::i32>(size), piece, -1, host::kHostCodePage, host::kUtf8);
  converted[size - 1] = '\0';
  return std::strlen(converted);
}

// Converts the piece of host text at `text` (formatted there, with
// kPieceRoom bytes of room) to UTF-8 where it stands and returns the length
// of the UTF-8. The bytes from the first to the last that need it go through
// the host's conversion (by way of the formatting buffer); the rest is the
// same in both.
std::size_t ConvertInPlace(TrackedDocument* document, char* text, const ConversionSpan& span) {
  if (span.first == span.end) return span.end;
  const std::size_t converted_length = span.last_end - span.first;
  const std::size_t rest = span.end - span.last_end;
  char* piece = document->piece;
  std::memcpy(piece, text + span.first, converted_length);
  piece[converted_length] = '\0';
  std::memcpy(piece + converted_length + 1, text + span.last_end, rest);
  char* converted = text + span.first;
  const std::uint32_t size = ConvertedSize(converted_length);
  std::memset(converted, 0, size);
  const std::size_t utf8_length = Convert(converted, size, piece);
  std::memcpy(converted + utf8_length, piece + converted_length + 1, rest);
  return span.first + utf8_length + rest;
}

// Where a document's next piece is formatted: the end of its output block
// (written out first when the longest piece might not fit); null when one of
// its blocks cannot be had.
[[gnu::noinline]] char* DocumentPieceTarget(TrackedDocument* document) {
  if (document->piece == nullptr) {
    document->piece = static_cast<char*>(host::MemAlloc(1, kPieceBufferSize));
    if (document->piece == nullptr) {
      document->lost = true;
      return nullptr;
    }
  }
  if (document->output == nullptr) {
    document->output = static_cast<char*>(host::MemAlloc(1, kOutputBlockSize));
    if (document->output == nullptr) {
      host::ShowMessage(messages::kWriterOutOfMemory.c_str());
      document->lost = true;
      return nullptr;
    }
  }
  if (kOutputBlockSize - document->pending < kPieceRoom) Flush(document);
  return document->output + document->pending;
}

// A piece of a file that is not an open document's, formatted in a block of
// its own: converted whole into a second block and written at once.
void WriteLonePiece(host::HostFile* file, char* formatted, const ConversionSpan& span) {
  HostBlock converted(ConvertedSize(span.end));
  if (converted.get() == nullptr) {
    host::ShowMessage(messages::kWriterOutOfMemory.c_str());
    return;
  }
  Convert(converted.get(), ConvertedSize(span.end), formatted);
  host::FilePrintf(file, "%s", converted.get());
}

}  // namespace

void MarkPieceLost(host::HostFile* document) {
  if (document == nullptr) return;
  if (TrackedDocument* tracked = Tracked(document)) tracked->lost = true;
}

OutputDocument::OutputDocument(const char* path)
    : file_(OpenTextFile(path, DataDocumentFrame::kOpenMode)), opened_(file_ != nullptr) {
  if (file_ != nullptr) OpenDocuments().push_back({file_, false});
}

void OutputDocument::Close() {
  if (file_ == nullptr) return;
  // What is still gathered goes to the file before it is closed.
  const bool lost = Untrack(file_);
  const bool close_failed = host::FileClose(file_) != 0;
  lost_after_close_ = lost || close_failed;
  file_ = nullptr;
}

bool OutputDocument::WrittenWhole() const {
  if (!opened_) return false;
  if (file_ == nullptr) return !lost_after_close_;
  const TrackedDocument* tracked = Tracked(file_);
  return tracked != nullptr && !tracked->lost;
}

bool ConfirmWrittenWhole(OutputDocument& document) {
  if (!document) return false;
  document.Close();
  if (document.WrittenWhole()) return true;
  host::ShowMessage(messages::kDocumentNotWhole.c_str());
  return false;
}

namespace writer_detail {

constinit std::size_t no_room = kOutputBlockSize;
constinit PieceTarget recent_document{nullptr, nullptr, &no_room};
namespace {
constinit std::size_t lone_piece_pending = 0;
}  // namespace
constinit PieceTarget lone_piece{nullptr, nullptr, &lone_piece_pending};

const PieceTarget* LookUpPieceTarget(host::HostFile* file) {
  if (TrackedDocument* document = file != nullptr ? Tracked(file) : nullptr; document != nullptr) {
    char* text = DocumentPieceTarget(document);
    if (text == nullptr) return nullptr;
    recent_document = {file, document->output, &document->pending};
    return &recent_document;
  }
  char* block = static_cast<char*>(host::MemAlloc(1, kPieceBufferSize));
  if (block == nullptr) return nullptr;
  lone_piece.file = file;
  lone_piece.output = block;
  return &lone_piece;
}

void EndConvertedPiece(host::HostFile* file, bool lone, char* text, std::size_t first, std::size_t last_end,
                       std::size_t end) {
  const ConversionSpan span{first, last_end, end};
  if (!lone) {
    // The document the piece went to: the recent one.
    TrackedDocument* document = Tracked(file);
    document->pending += ConvertInPlace(document, text, span);
    return;
  }
  WriteLonePiece(file, text, span);
  host::MemFree(text);
}

}  // namespace writer_detail

host::HostFile* OpenTextFile(const char* path, const char* mode) {
  ScopedFileHolder holder(host::FileOpen(path, mode, 0x40, 0, -1, 0, 0, 0, 0));
  return holder.Release();
}

void HostFileCloser::Close() {
  if (file_ != nullptr) host::FileClose(file_);
  file_ = nullptr;
}

void DataDocumentFrame::WriteHeader(host::HostFile* file) { _fprintfUTF<"%s">(file, kHeader); }

void DataDocumentFrame::WriteFooter(host::HostFile* file) { _fprintfUTF<"%s">(file, kFooter); }

}  // namespace shoplink::text
