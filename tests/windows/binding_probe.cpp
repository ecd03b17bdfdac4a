// The plug-in's own view of its binding on Windows: the plug-in's objects are
// linked into this program, so its early attach hook and binding initialisers
// run when the program starts, against whatever host the program was linked
// with (a TORLEN.dll, or operations exported by the program itself). Prints
// what the plug-in recorded and checks it against the ordinals the host was
// built without (PROBE_OMITTED, a comma-separated list); exits non-zero on
// any difference.
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "frame/host_binding.h"
#include "frame/module_identity.h"
#include "platform/platform.h"

#if PROBE_LINKS_HOST_MODULE
// Importing a symbol of TORLEN.dll makes the loader load it before the
// program's own start-up code runs, as the host has it loaded before it loads
// the plug-in.
extern "C" int DevhostMain(int argc, char** argv);
[[maybe_unused]] int (*volatile const import_host_module)(int, char**) = &DevhostMain;
#endif

namespace {

namespace frame = shoplink::frame;

int failures = 0;

void Check(bool condition, const std::string& what) {
  if (condition) return;
  std::printf("FAILED: %s\n", what.c_str());
  ++failures;
}

std::set<std::uint16_t> OmittedOrdinals() {
  std::set<std::uint16_t> ordinals;
  std::string list = PROBE_OMITTED;
  std::size_t start = 0;
  while (start < list.size()) {
    std::size_t end = list.find(',', start);
    if (end == std::string::npos) end = list.size();
    ordinals.insert(static_cast<std::uint16_t>(std::stoul(list.substr(start, end - start))));
    start = end + 1;
  }
  return ordinals;
}

void CheckHostModule() {
  HMODULE torlen = GetModuleHandleA("TORLEN");
  std::printf("host module: %s\n", frame::HostModule() ? "TORLEN" : "none");
  Check(frame::HostModule() == torlen, "the host module is the loaded TORLEN (or none)");
  Check(PROBE_LINKS_HOST_MODULE == (torlen != nullptr), "TORLEN is loaded exactly when the probe links it");
  std::printf("file name: %s\n", frame::FileName());
  Check(frame::Instance() == GetModuleHandleA(nullptr), "the instance is this program's module");
}

// The runtime of a narrow program may have no wide vector; the platform layer
// then parses the command line itself.
void CheckWideArguments() {
  const wchar_t* const* arguments = shoplink::platform::WideArguments();
  Check(arguments != nullptr && arguments[0] != nullptr, "the wide argument vector");
  if (arguments == nullptr || arguments[0] == nullptr) return;
  std::wstring program = arguments[0];
  std::wstring expected = L"binding-probe.exe";
  if (!PROBE_LINKS_HOST_MODULE) expected = L"fallback-probe.exe";
  Check(program.size() >= expected.size() &&
            program.compare(program.size() - expected.size(), expected.size(), expected) == 0,
        "argument 0 names the program");
  Check(arguments[1] != nullptr && std::wstring(arguments[1]) == L"--probe-argument" && arguments[2] == nullptr,
        "the arguments as given");
}

// Every slot holds what GetProcAddress finds for its ordinal in the host
// module (or the main program): the host's function, or null.
void CheckSlots(const std::set<std::uint16_t>& omitted) {
  HMODULE host = static_cast<HMODULE>(frame::HostModule());
  for (std::size_t i = 0; i < frame::kHostImportCount; ++i) {
    auto op = static_cast<frame::HostOp>(i);
    std::uint16_t ordinal = frame::OrdinalOf(op);
    auto expected = reinterpret_cast<frame::HostProc>(GetProcAddress(host, MAKEINTRESOURCEA(ordinal)));
    Check(frame::HostImportSlot(op) == expected, "slot of ordinal " + std::to_string(ordinal));
    Check((expected == nullptr) == (omitted.count(ordinal) != 0),
          "ordinal " + std::to_string(ordinal) + " is exported unless left out");
  }
}

// The count covers every failed lookup; the record lists the first eight in
// table order.
void CheckMissingRecord(const std::set<std::uint16_t>& omitted) {
  const frame::MissingImportRecord& missing = frame::MissingImports();
  std::printf("missing: %u\n", static_cast<unsigned>(missing.count));
  std::printf("recorded:");
  for (std::uint32_t i = 0; i < missing.count && i < frame::kRecordedMissingImports; ++i) {
    std::printf(" %u", missing.ordinals[i]);
  }
  std::printf("\n");
  std::vector<std::uint16_t> in_table_order;
  for (std::uint16_t ordinal : frame::kHostOrdinals) {
    if (omitted.count(ordinal) != 0) in_table_order.push_back(ordinal);
  }
  Check(missing.count == in_table_order.size(), "missing count");
  for (std::size_t i = 0; i < in_table_order.size() && i < frame::kRecordedMissingImports; ++i) {
    Check(missing.ordinals[i] == in_table_order[i], "recorded ordinal " + std::to_string(i));
  }
}

// A stub whose lookup fails again counts once more and returns zero.
void CheckFailingStub(const std::set<std::uint16_t>& omitted) {
  if (omitted.empty()) return;
  frame::HostOp op{};
  for (std::size_t i = 0; i < frame::kHostImportCount; ++i) {
    if (omitted.count(frame::kHostOrdinals[i]) != 0) {
      op = static_cast<frame::HostOp>(i);
      break;
    }
  }
  std::uint32_t before = frame::MissingImports().count;
  frame::UnbindHostImportForTesting(op);
  using Fn = std::int32_t (*)();
  std::int32_t result = reinterpret_cast<Fn>(frame::HostImportThunk(op))();
  std::printf("failing stub: result %d, slot %s\n", static_cast<int>(result),
              frame::HostImportSlot(op) == nullptr ? "null" : "set");
  Check(result == 0 && frame::HostImportSlot(op) == nullptr, "a failing stub returns 0 and leaves the slot null");
  Check(frame::MissingImports().count == before + 1, "a failing stub counts its lookup");
}

}  // namespace

int main() {
  std::set<std::uint16_t> omitted = OmittedOrdinals();
  CheckHostModule();
  CheckWideArguments();
  CheckSlots(omitted);
  CheckMissingRecord(omitted);
  CheckFailingStub(omitted);
  std::printf("%s\n", failures == 0 ? "probe passed" : "probe FAILED");
  return failures == 0 ? 0 : 1;
}
