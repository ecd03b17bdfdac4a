// Reading a script's answer: the file as the shop sent it is converted in
// place and its answer line read. Whatever the bytes, the conversion leaves
// no scratch file or host block behind and the verdict's text lies inside
// the line buffer.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "devhost/core/host_files.h"
#include "devhost/core/host_memory.h"
#include "fuzz_support.h"
#include "transport/transport.h"

namespace transport = shoplink::transport;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  shoplink::fuzz::EnterScratchFolder();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static std::vector<char> buffer(transport::kAnswerBufferSize);
  // The first byte says how often the rest is repeated: answers longer
  // than the line buffer come from small inputs.
  const std::string answer = shoplink::fuzz::Repeated(data, size);
  std::FILE* file = std::fopen("impre.txt", "wb");
  if (file == nullptr) std::abort();
  if (!answer.empty() && std::fwrite(answer.data(), 1, answer.size(), file) != answer.size()) std::abort();
  std::fclose(file);

  std::size_t open_files = devhost::OpenHostFileCount();
  std::size_t live_blocks = devhost::LiveBlockCount();
  transport::ConvertAnswerFile();
  std::fill(buffer.begin(), buffer.end(), '\0');
  transport::AnswerVerdict verdict = transport::ReadAnswerVerdict(buffer.data());
  if (devhost::OpenHostFileCount() != open_files || devhost::LiveBlockCount() != live_blocks) std::abort();
  if (std::filesystem::exists("Temp.$$$")) std::abort();

  using Kind = transport::AnswerVerdict::Kind;
  if ((verdict.kind == Kind::kNone) != (verdict.text == nullptr)) std::abort();
  if (verdict.text != nullptr) {
    const char* end = buffer.data() + buffer.size();
    if (verdict.text < buffer.data() || verdict.text >= end) std::abort();
    if (std::memchr(verdict.text, '\0', static_cast<std::size_t>(end - verdict.text)) == nullptr) std::abort();
  }
  return 0;
}
