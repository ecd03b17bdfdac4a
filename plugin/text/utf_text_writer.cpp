#include "text/utf_text_writer.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

#include "frame/host_api.h"
#include "text/text_messages.h"

namespace shoplink::text {
namespace {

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

// The documents open for writing through an OutputDocument and whether each
// lost a piece. Only a handful are ever open at once.
struct TrackedDocument {
  const host::HostFile* file;
  bool lost;
};

std::vector<TrackedDocument>& OpenDocuments() {
  static std::vector<TrackedDocument> documents;
  return documents;
}

TrackedDocument* Tracked(const host::HostFile* file) {
  for (TrackedDocument& document : OpenDocuments()) {
    if (document.file == file) return &document;
  }
  return nullptr;
}

// Forgets `file` and returns whether it lost a piece.
bool Untrack(const host::HostFile* file) {
  std::vector<TrackedDocument>& documents = OpenDocuments();
  for (auto it = documents.begin(); it != documents.end(); ++it) {
    if (it->file != file) continue;
    const bool lost = it->lost;
    documents.erase(it);
    return lost;
  }
  return false;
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
  const bool close_failed = host::FileClose(file_) != 0;
  lost_after_close_ = Untrack(file_) || close_failed;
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

void _fprintfUTF(host::HostFile* file, const char* format, ...) {
  HostBlock formatted(kPieceBufferSize);
  if (formatted.get() == nullptr) {
    MarkPieceLost(file);
    return;
  }

  va_list arguments;
  va_start(arguments, format);
  int result = std::vsnprintf(formatted.get(), kPieceBufferSize, format, arguments);
  va_end(arguments);
  if (result < 0) formatted.get()[0] = '\0';
  const std::size_t length = std::strlen(formatted.get());

  // Twice the length plus 10: room for every host letter as two UTF-8 bytes.
  const std::uint32_t converted_size = static_cast<std::uint32_t>(2 * length + 10);
  HostBlock converted(converted_size);
  if (converted.get() == nullptr) {
    host::ShowMessage(messages::kWriterOutOfMemory.c_str());
    MarkPieceLost(file);
    return;
  }
  host::ConvertCodePage(converted.get(), static_cast<host::i32>(converted_size), formatted.get(), -1,
                        host::kHostCodePage, host::kUtf8);
  converted.get()[converted_size - 1] = '\0';
  if (host::FilePrintf(file, "%s", converted.get()) < 0) MarkPieceLost(file);
  // `converted` is freed before `formatted`: destruction runs in reverse.
}

host::HostFile* OpenTextFile(const char* path, const char* mode) {
  ScopedFileHolder holder(host::FileOpen(path, mode, 0x40, 0, -1, 0, 0, 0, 0));
  return holder.Release();
}

void HostFileCloser::Close() {
  if (file_ != nullptr) host::FileClose(file_);
  file_ = nullptr;
}

void DataDocumentFrame::WriteHeader(host::HostFile* file) { _fprintfUTF(file, "%s", kHeader); }

void DataDocumentFrame::WriteFooter(host::HostFile* file) { _fprintfUTF(file, "%s", kFooter); }

}  // namespace shoplink::text
