// The answer file of a script call: its conversion from UTF-8 and the
// reading of its one-line answer.
#include <cstdio>
#include <cstring>

#include "frame/host_api.h"
#include "text/utf_text_writer.h"
#include "transport/transport.h"

namespace shoplink::transport {
namespace {

constexpr const char* kAnswerFile = "impre.txt";
constexpr const char* kScratchFile = "Temp.$$$";
// The conversion's line buffers: a line is read in pieces of at most
// kLineSize - 1 bytes and converted into as many bytes.
constexpr host::i32 kLineSize = 411648;
constexpr std::size_t kInputBufferSize = 411649;
// A line read for the verdict.
constexpr host::i32 kVerdictLineSize = 205824;

// A host memory block, freed on every path.
class HostBlock {
 public:
  explicit HostBlock(std::size_t size) : block_(static_cast<char*>(host::MemAlloc(1, static_cast<host::u32>(size)))) {}
  ~HostBlock() { Free(); }
  HostBlock(const HostBlock&) = delete;
  HostBlock& operator=(const HostBlock&) = delete;
  char* get() const { return block_; }
  void Free() {
    if (block_ != nullptr) host::MemFree(block_);
    block_ = nullptr;
  }

 private:
  char* block_;
};

}  // namespace

bool ConvertAnswerFile() {
  text::OutputDocument scratch(kScratchFile);
  if (!scratch) return false;
  HostBlock line(kInputBufferSize);
  HostBlock converted(static_cast<std::size_t>(kLineSize));
  if (line.get() == nullptr || converted.get() == nullptr) {
    line.Free();
    converted.Free();
    // Nothing was converted: the scratch file does not outlive the call.
    scratch.Close();
    std::remove(kScratchFile);
    return false;
  }
  {
    text::HostFileCloser answer(text::OpenTextFile(kAnswerFile, "rt"));
    if (answer) {
      if (host::FilePrintf(scratch.get(), "%c%c%c", 239, 187, 191) < 0) text::MarkPieceLost(scratch.get());
      while (host::FileGets(line.get(), kLineSize, answer.get()) != nullptr) {
        host::ConvertCodePage(converted.get(), kLineSize, line.get(), -1, host::kUtf8, host::kHostCodePage);
        if (host::FilePuts(converted.get(), scratch.get()) < 0) text::MarkPieceLost(scratch.get());
      }
    }
    // The scratch file is closed before the answer file.
    scratch.Close();
  }
  if (!scratch.WrittenWhole()) {
    // A cut conversion would replace the shop's answer: keep the answer.
    std::remove(kScratchFile);
    return false;
  }
  std::remove(kAnswerFile);
  std::rename(kScratchFile, kAnswerFile);
  return true;
}

AnswerVerdict ReadAnswerVerdict(char* buffer) {
  {
    text::HostFileCloser answer(text::OpenTextFile(kAnswerFile, "rt"));
    if (answer) {
      buffer[0] = '\0';
      while (host::FileGets(buffer, kVerdictLineSize, answer.get()) != nullptr) {
        if (static_cast<unsigned char>(buffer[0]) == 0xEF) continue;
        if (std::strlen(buffer) <= 3) continue;
        break;
      }
    }
  }
  AnswerVerdict verdict;
  if (char* error = std::strstr(buffer, "ERR")) {
    verdict.kind = AnswerVerdict::Kind::kError;
    verdict.text = error + 3;
  } else if (char* success = std::strstr(buffer, "OK")) {
    if (char* cr = std::strchr(success, '\r')) *cr = '\0';
    if (char* lf = std::strchr(success, '\n')) *lf = '\0';
    verdict.kind = AnswerVerdict::Kind::kSuccess;
    // "OK" and the one character after it are skipped; with nothing after
    // "OK" the payload is the empty text at its end.
    verdict.text = success[2] == '\0' ? success + 2 : success + 3;
  }
  return verdict;
}

}  // namespace shoplink::transport
