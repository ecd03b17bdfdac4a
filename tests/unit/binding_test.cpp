// Binding to the host by ordinal: the load-time lookups (in a fresh devhost
// process, or a forked copy of this one), the lazy binding stub, the
// continuation thunks and the exports with fixed results.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "devhost/core/host_state.h"
#include "devhost/core/operation_table.h"
#include "frame/host_api.h"
#include "frame/host_binding.h"
#include "frame/module_identity.h"

extern "C" std::int32_t shoplink_ordinal_30009();
extern "C" std::int32_t shoplink_ordinal_30010(std::int32_t);

namespace {

using shoplink::frame::HostOp;
using shoplink::frame::kHostImportCount;
using shoplink::frame::MissingImports;
using ::testing::HasSubstr;
using ::testing::Not;

namespace host = shoplink::host;
namespace frame = shoplink::frame;

// Ten ordinals, given out of table order.
constexpr const char* kTenOmitted = "52466,21285,30018,52541,22205,40404,52256,35387,52030,50514";
// The same ten in table order, the order in which they are looked up.
constexpr std::array<std::uint16_t, 10> kTenInTableOrder = {30018, 35387, 22205, 52030, 40404,
                                                            52256, 50514, 21285, 52541, 52466};

struct RunResult {
  int status = -1;
  std::string output;
};

// Runs the devhost command with `arguments` and collects what it prints.
RunResult RunDevhost(const std::string& arguments) {
  RunResult result;
  std::string command = std::string(DEVHOST_PATH) + " " + arguments + " 2>&1";
  std::FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return result;
  char buffer[4096];
  std::size_t read;
  while ((read = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) result.output.append(buffer, read);
  result.status = pclose(pipe);
  return result;
}

std::vector<std::string> LinesStartingWith(const std::string& text, const std::string& prefix) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind(prefix, 0) == 0) lines.push_back(line.substr(prefix.size()));
  }
  return lines;
}

// Runs `body` in a forked copy of this process and returns what it wrote to
// the pipe; the child's changes to the binding stay in the child.
template <typename Body>
std::string InForkedProcess(Body body) {
  int fds[2];
  if (pipe(fds) != 0) return "pipe failed";
  pid_t child = fork();
  if (child == 0) {
    close(fds[0]);
    std::string report = body();
    if (write(fds[1], report.data(), report.size()) < 0) _exit(2);
    close(fds[1]);
    _exit(0);
  }
  close(fds[1]);
  std::string report;
  char buffer[1024];
  ssize_t read_bytes;
  while ((read_bytes = read(fds[0], buffer, sizeof buffer)) > 0) report.append(buffer, read_bytes);
  close(fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) report += " (child failed)";
  return report;
}

// Binds every slot again, in table order, against the host as the options
// now describe it; reports the missing record and the debugger lines.
std::string RebindAllAndReport() {
  for (std::size_t i = 0; i < kHostImportCount; ++i) frame::BindHostImport(static_cast<HostOp>(i));
  std::ostringstream report;
  const frame::MissingImportRecord& missing = MissingImports();
  report << "count " << missing.count << ";";
  std::uint32_t listed = missing.count < 8 ? missing.count : 8;
  for (std::uint32_t i = 0; i < listed; ++i) report << " " << missing.ordinals[i];
  report << ";";
  for (const std::string& line : devhost::DebuggerOutput()) report << line;
  return report.str();
}

// --- Load-time binding -------------------------------------------------------

TEST(Binding, EveryOrdinalIsBoundAtStartWithNothingForTheDebugger) {
  EXPECT_EQ(MissingImports().count, 0u);
  for (std::size_t i = 0; i < kHostImportCount; ++i) {
    HostOp op = static_cast<HostOp>(i);
    EXPECT_EQ(reinterpret_cast<void*>(frame::HostImportSlot(op)),
              reinterpret_cast<void*>(devhost::FindOperation(frame::OrdinalOf(op))))
        << "slot " << i << " (ordinal " << frame::OrdinalOf(op) << ")";
  }
  RunResult run = RunDevhost("--debugger bind");
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_THAT(run.output, HasSubstr("124 host functions bound, 0 missing"));
  EXPECT_THAT(run.output, Not(HasSubstr("debugger:")));
}

TEST(Binding, TenMissingOrdinalsAreLookedUpAndReportedInTableOrder) {
  for (bool debugger : {false, true}) {
    SCOPED_TRACE(debugger ? "debugger attached" : "no debugger");
    RunResult run = RunDevhost(std::string("--omit ") + kTenOmitted + (debugger ? " --debugger" : "") + " bind");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_THAT(run.output, HasSubstr("114 host functions bound, 10 missing"));

    std::vector<std::string> refused = LinesStartingWith(run.output, "  missing: ");
    ASSERT_EQ(refused.size(), kTenInTableOrder.size()) << run.output;
    for (std::size_t i = 0; i < refused.size(); ++i) {
      EXPECT_EQ(refused[i].substr(0, 5), std::to_string(kTenInTableOrder[i])) << refused[i];
    }

    std::vector<std::string> lines = LinesStartingWith(run.output, "debugger: ");
    if (!debugger) {
      EXPECT_TRUE(lines.empty()) << run.output;
      continue;
    }
    ASSERT_EQ(lines.size(), kTenInTableOrder.size()) << run.output;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      EXPECT_EQ(lines[i], "Brak funkcji o numerze " + std::to_string(kTenInTableOrder[i]));
    }
  }
}

TEST(Binding, TheMissingRecordListsTheFirstEightAndCountsAll) {
  auto scenario = [](bool debugger) {
    return InForkedProcess([debugger] {
      devhost::HostOptions& options = devhost::Options();
      for (std::uint16_t ordinal : kTenInTableOrder) options.omitted_ordinals.insert(ordinal);
      options.debugger_attached = debugger;
      return RebindAllAndReport();
    });
  };
  std::string first_eight = "30018 35387 22205 52030 40404 52256 50514 21285";
  std::string lines;
  for (std::uint16_t ordinal : kTenInTableOrder) lines += "Brak funkcji o numerze " + std::to_string(ordinal) + "\n";
  EXPECT_EQ(scenario(true), "count 10; " + first_eight + ";" + lines);
  EXPECT_EQ(scenario(false), "count 10; " + first_eight + ";");
}

TEST(Binding, WithoutAHostModuleTheMainProgramServesTheLookups) {
  // The development host then answers only lookups made with a null module
  // handle, so every slot bound proves the plug-in asked the main program.
  RunResult run = RunDevhost("--no-host-module --debugger bind");
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_THAT(run.output, HasSubstr("124 host functions bound, 0 missing"));
  EXPECT_THAT(run.output, Not(HasSubstr("debugger:")));

  // Omitted ordinals are missing from the main program as well.
  run = RunDevhost("--no-host-module --omit 52466 bind");
  EXPECT_THAT(run.output, HasSubstr("123 host functions bound, 1 missing"));
}

// --- File names of the module -------------------------------------------------

TEST(Binding, FileNameIsTheTextAfterTheLastSeparator) {
  struct Case {
    const char* path;
    const char* name;
  };
  const Case cases[] = {
      {"C:\\Program Files\\host\\plugins/shoplink.dll", "shoplink.dll"},
      {"C:\\host\\plugins\\shoplink.dll", "shoplink.dll"},
      {"/opt/host\\plugins/libshoplink.so", "libshoplink.so"},
      {"shoplink.dll", "shoplink.dll"},
      {"C:\\host\\", ""},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_STREQ(frame::FileNamePart(c.path), c.name) << c.path;
}

// --- Exports with fixed results -------------------------------------------------

TEST(Binding, Exports30009And30010HaveFixedResults) {
  EXPECT_EQ(shoplink_ordinal_30009(), 0);
  for (std::int32_t argument : {0, 1, -1, 42, INT32_MIN, INT32_MAX}) {
    EXPECT_EQ(static_cast<std::uint32_t>(shoplink_ordinal_30010(argument)), 0xB669FD2Eu) << argument;
    EXPECT_EQ(shoplink_ordinal_30010(argument), -1234567890);
  }
  RunResult run = RunDevhost("bind");
  EXPECT_THAT(run.output, HasSubstr("export 30009: 0\n"));
  EXPECT_THAT(run.output, HasSubstr("export 30010: 0xB669FD2E\n"));
}

// --- The lazy path ----------------------------------------------------------------

class LazyBinding : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = (std::filesystem::temp_directory_path() / ("lazy_binding_" + std::to_string(getpid()) + ".txt")).string();
  }
  void TearDown() override { std::filesystem::remove(path_); }

  static std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  static bool IsBoundToTheHost(HostOp op) {
    return reinterpret_cast<void*>(frame::HostImportSlot(op)) ==
           reinterpret_cast<void*>(devhost::FindOperation(frame::OrdinalOf(op)));
  }

  std::string path_;
};

TEST_F(LazyBinding, AVariadicCallThroughTheStubKeepsEveryArgument) {
  host::HostFile* file = host::FileOpen(path_.c_str(), "wb", 0x40, 0, -1, 0, 0, 0, 0);
  ASSERT_NE(file, nullptr);
  frame::UnbindHostImportForTesting(HostOp::FilePrintf);
  ASSERT_FALSE(IsBoundToTheHost(HostOp::FilePrintf));
  // More integers than registers and more doubles than vector registers, so
  // that arguments travel in registers and on the stack.
  int written =
      host::FilePrintf(file, "%d %s %.2f %d %s %.3f %d %d %.1f %.1f %.1f %.1f %.1f %.1f %.1f %s %ld|", 1, "dwa", 3.25,
                       -4, "pięć", 6.125, 7, 8, 9.5, 10.5, 11.5, 12.5, 13.5, 14.5, 15.5, "szesnaście", 17L);
  EXPECT_TRUE(IsBoundToTheHost(HostOp::FilePrintf));
  // A second call goes straight to the host.
  host::FilePrintf(file, "%s=%d", "next", 2);
  host::FileClose(file);
  std::string expected = "1 dwa 3.25 -4 pięć 6.125 7 8 9.5 10.5 11.5 12.5 13.5 14.5 15.5 szesnaście 17|";
  EXPECT_EQ(written, static_cast<int>(expected.size()));
  EXPECT_EQ(ReadAll(path_), expected + "next=2");
}

TEST_F(LazyBinding, CallsWithManyArgumentsReachTheHostIntact) {
  // Six arguments, every one of which changes the result.
  frame::UnbindHostImportForTesting(HostOp::ConvertCodePage);
  char converted[8];
  std::memset(converted, 'x', sizeof converted);
  EXPECT_EQ(host::ConvertCodePage(converted, 4, "\xC5\x82\xC3\xB3\xC5\xBC", 4, 6, 1), 2);
  EXPECT_STREQ(converted, "\x92\xA2");
  EXPECT_TRUE(IsBoundToTheHost(HostOp::ConvertCodePage));

  // Nine arguments: the last ones are passed on the stack.
  frame::UnbindHostImportForTesting(HostOp::FileOpen);
  host::HostFile* file = host::FileOpen(path_.c_str(), "wb", 0x40, 0, -1, 0, 0, 0, 0);
  ASSERT_NE(file, nullptr);
  EXPECT_TRUE(IsBoundToTheHost(HostOp::FileOpen));
  host::FilePuts("abc", file);
  host::FileClose(file);
  EXPECT_EQ(ReadAll(path_), "abc");

  // A method (object in ECX on the 32-bit build).
  frame::UnbindHostImportForTesting(HostOp::InitHostFileName);
  host::HostFileName name;
  host::InitHostFileName(&name, "remote/dir", 0);
  EXPECT_STREQ(host::GetHostFilePath(&name), "remote/dir");
  host::DestroyHostFileName(&name);
}

TEST_F(LazyBinding, TheContinuationThunkCallsThroughTheSlot) {
  using CopyTextFn = char* (*)(char*, const char*, std::int32_t);
  auto copy = reinterpret_cast<CopyTextFn>(frame::HostImportThunk(HostOp::CopyText));
  char buffer[16];
  // Bound: the thunk goes to the host.
  EXPECT_EQ(copy(buffer, "Kubek mały", 5), buffer);
  EXPECT_STREQ(buffer, "Kubek");
  // Unbound: the thunk enters the stub, which binds and continues.
  frame::UnbindHostImportForTesting(HostOp::CopyText);
  EXPECT_EQ(copy(buffer, "abcdef", 3), buffer);
  EXPECT_STREQ(buffer, "abc");
  EXPECT_TRUE(IsBoundToTheHost(HostOp::CopyText));
  // The thunk's address stays the same whatever the slot holds.
  EXPECT_EQ(frame::HostImportThunk(HostOp::CopyText), reinterpret_cast<frame::HostProc>(copy));
}

TEST(Binding, AStubWhoseLookupFailsReturnsZero) {
  std::string report = InForkedProcess([] {
    devhost::Options().omitted_ordinals.insert(frame::OrdinalOf(HostOp::GetInterfaceVersion));
    frame::UnbindHostImportForTesting(HostOp::GetInterfaceVersion);
    using Fn = std::int32_t (*)();
    // Through the thunk, so that the call really enters the stub.
    std::int32_t result = reinterpret_cast<Fn>(frame::HostImportThunk(HostOp::GetInterfaceVersion))();
    return "result " + std::to_string(result) + ", slot " +
           (frame::HostImportSlot(HostOp::GetInterfaceVersion) == nullptr ? "null" : "set") + ", count " +
           std::to_string(MissingImports().count);
  });
  EXPECT_EQ(report, "result 0, slot null, count 1");
}

}  // namespace
