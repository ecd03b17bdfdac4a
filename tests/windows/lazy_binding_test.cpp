// The lazy binding path on 32-bit Windows: a call through a slot that still
// points at its binding stub must reach the host function with its
// arguments intact, whatever the convention (cdecl with variadic arguments,
// thiscall with the object in ECX), and return with EBX, ESI, EDI, EBP and
// ESP as the convention requires. The plug-in's objects are linked into this
// program, which imports TORLEN.dll; run under Wine. Exits non-zero when a
// check fails.
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "frame/host_api.h"
#include "frame/host_binding.h"

// Importing a symbol of TORLEN.dll makes the loader load it before the
// program's own start-up code runs.
extern "C" int DevhostMain(int argc, char** argv);
[[maybe_unused]] int (*volatile const import_host_module)(int, char**) = &DevhostMain;

extern "C" {
struct SentinelCall {
  void* target;
  const std::uint32_t* words;
  std::uint32_t count;
  std::uint32_t ecx;
  std::int32_t esp_change;
  std::uint32_t ebx, esi, edi, ebp;
};
std::uint32_t call_with_sentinels(SentinelCall* call);
extern const std::uint32_t sentinel_values[4];
}

namespace {

namespace frame = shoplink::frame;
namespace host = shoplink::host;
using frame::HostOp;

int failures = 0;

void Check(bool condition, const std::string& what) {
  std::printf("%s: %s\n", condition ? "ok" : "FAILED", what.c_str());
  if (!condition) ++failures;
}

const char kPath[] = "lazy_binding_test.txt";

std::string ReadAll(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

bool IsBoundToTheHost(HostOp op) {
  HMODULE torlen = GetModuleHandleA("TORLEN");
  auto proc = reinterpret_cast<frame::HostProc>(GetProcAddress(torlen, MAKEINTRESOURCEA(frame::OrdinalOf(op))));
  return proc != nullptr && frame::HostImportSlot(op) == proc;
}

// The stack image of a call, argument by argument, as cdecl lays it out.
class StackArguments {
 public:
  StackArguments& Word(std::uint32_t value) {
    words_.push_back(value);
    return *this;
  }
  StackArguments& Pointer(const void* value) {
    return Word(static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(value)));
  }
  StackArguments& Double(double value) {
    std::uint32_t halves[2];
    std::memcpy(halves, &value, sizeof halves);
    return Word(halves[0]).Word(halves[1]);
  }
  const std::vector<std::uint32_t>& words() const { return words_; }

 private:
  std::vector<std::uint32_t> words_;
};

// Calls `target` with the sentinels in the callee-saved registers and checks
// that they and the stack pointer come back as the convention says: the
// caller pops cdecl arguments, a thiscall method pops its own.
std::uint32_t CallAndCheckRegisters(const char* what, frame::HostProc target, const StackArguments& arguments,
                                    std::uint32_t ecx, bool callee_pops) {
  SentinelCall call{};
  call.target = reinterpret_cast<void*>(target);
  call.words = arguments.words().data();
  call.count = static_cast<std::uint32_t>(arguments.words().size());
  call.ecx = ecx;
  std::uint32_t result = call_with_sentinels(&call);
  std::string name = what;
  Check(call.ebx == sentinel_values[0] && call.esi == sentinel_values[1] && call.edi == sentinel_values[2] &&
            call.ebp == sentinel_values[3],
        name + ": EBX, ESI, EDI and EBP survive");
  std::int32_t expected = callee_pops ? 0 : -4 * static_cast<std::int32_t>(call.count);
  Check(call.esp_change == expected, name + ": ESP as the convention leaves it (" + std::to_string(call.esp_change) +
                                         ", expected " + std::to_string(expected) + ")");
  return result;
}

void VariadicThroughTheWrapper() {
  host::HostFile* file = host::FileOpen(kPath, "wb", 0x40, 0, -1, 0, 0, 0, 0);
  Check(file != nullptr, "FileOpen");
  if (file == nullptr) return;
  frame::UnbindHostImportForTesting(HostOp::FilePrintf);
  Check(!IsBoundToTheHost(HostOp::FilePrintf), "FilePrintf unbound");
  int written = host::FilePrintf(file, "%d %s %.2f %d %s %.3f %d %.1f %s %ld|", 1, "dwa", 3.25, -4, "pięć", 6.125, 7,
                                 -8.5, "dziewięć", 10L);
  Check(IsBoundToTheHost(HostOp::FilePrintf), "the first call binds FilePrintf");
  host::FilePrintf(file, "%s=%d", "next", 2);
  host::FileClose(file);
  std::string expected = "1 dwa 3.25 -4 pięć 6.125 7 -8.5 dziewięć 10|";
  Check(written == static_cast<int>(expected.size()), "FilePrintf's result");
  Check(ReadAll(kPath) == expected + "next=2", "every variadic argument arrives: " + ReadAll(kPath));
}

void VariadicWithSentinels() {
  host::HostFile* file = host::FileOpen(kPath, "wb", 0x40, 0, -1, 0, 0, 0, 0);
  Check(file != nullptr, "FileOpen");
  if (file == nullptr) return;
  frame::UnbindHostImportForTesting(HostOp::FilePrintf);
  const char* format = "[%s|%d|%.3f|%u|%s|%.1f]";
  StackArguments arguments;
  arguments.Pointer(file)
      .Pointer(format)
      .Pointer("raz")
      .Word(static_cast<std::uint32_t>(-2))
      .Double(3.375)
      .Word(4000000000u)
      .Pointer("pięć")
      .Double(-6.5);
  std::uint32_t written = CallAndCheckRegisters(
      "FilePrintf through its stub", frame::HostImportSlot(HostOp::FilePrintf), arguments, 0x0ECC0ECC, false);
  Check(IsBoundToTheHost(HostOp::FilePrintf), "the stub bound FilePrintf");
  host::FileClose(file);
  std::string expected = "[raz|-2|3.375|4000000000|pięć|-6.5]";
  Check(written == expected.size(), "FilePrintf's result through the stub");
  Check(ReadAll(kPath) == expected, "the arguments arrive: " + ReadAll(kPath));
}

void ThiscallWithSentinels() {
  host::HostFileName name;
  std::memset(&name, 0, sizeof name);
  frame::UnbindHostImportForTesting(HostOp::InitHostFileName);
  StackArguments arguments;
  arguments.Pointer("remote/dir").Word(0);
  CallAndCheckRegisters("InitHostFileName through its stub", frame::HostImportSlot(HostOp::InitHostFileName), arguments,
                        static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(&name)), true);
  Check(IsBoundToTheHost(HostOp::InitHostFileName), "the stub bound InitHostFileName");

  // A method with no stack arguments at all, its result in EAX.
  frame::UnbindHostImportForTesting(HostOp::GetHostFilePath);
  std::uint32_t path = CallAndCheckRegisters("GetHostFilePath through its stub",
                                             frame::HostImportSlot(HostOp::GetHostFilePath), StackArguments(),
                                             static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(&name)), true);
  const char* text = reinterpret_cast<const char*>(static_cast<std::uintptr_t>(path));
  Check(text != nullptr && std::strcmp(text, "remote/dir") == 0, "the object arrived in ECX");
  Check(text == host::GetHostFilePath(&name), "the bound method gives the same text");
  host::DestroyHostFileName(&name);
}

void ThunkContinuesThroughTheSlot() {
  using CopyTextFn = char* (*)(char*, const char*, std::int32_t);
  auto copy = reinterpret_cast<CopyTextFn>(frame::HostImportThunk(HostOp::CopyText));
  char buffer[16] = {};
  frame::UnbindHostImportForTesting(HostOp::CopyText);
  Check(copy(buffer, "abcdef", 3) == buffer && std::strcmp(buffer, "abc") == 0, "the thunk enters the stub");
  Check(IsBoundToTheHost(HostOp::CopyText), "the thunk's call bound CopyText");
  Check(copy(buffer, "Kubek", 10) == buffer && std::strcmp(buffer, "Kubek") == 0, "the thunk reaches the host");
}

}  // namespace

int main() {
  Check(GetModuleHandleA("TORLEN") != nullptr, "TORLEN.dll is loaded");
  Check(frame::MissingImports().count == 0, "every ordinal bound at start");
  VariadicThroughTheWrapper();
  VariadicWithSentinels();
  ThiscallWithSentinels();
  ThunkContinuesThroughTheSlot();
  std::remove(kPath);
  std::printf("%s\n", failures == 0 ? "lazy binding passed" : "lazy binding FAILED");
  return failures == 0 ? 0 : 1;
}
