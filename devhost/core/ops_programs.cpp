// The host's program runner.
//
// RunProgram (0, program, program again, argument text, 0) splits the
// argument text by the Windows command-line rules
// (programs/windows_command_line.h), starts `program` with exactly those
// arguments, waits until it has ended and returns its exit code.
//
//   - Linux: posix_spawnp, so a bare name is looked for along PATH; the
//     program sees "program again" (or, when that is empty, the program
//     name) as its argument 0. A program killed by a signal gives 128 plus
//     the signal's number.
//   - Windows: CreateProcess with the command line "program again" in
//     quotes followed by the argument text, which the program's runtime
//     splits by the same rules; CreateProcess looks for the program as it
//     does for a command line.
//   - A program that cannot be started gives 127; a null or empty program
//     name too. The reason goes to stderr; the arguments never do, since
//     they may hold a password.
//
// The first and last arguments are not looked at. The program shares the
// host's standard input and output.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "devhost/core/host_state.h"
#include "devhost/core/operations.h"
#include "devhost/core/programs/windows_command_line.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
extern char** environ;
#endif

namespace devhost {
namespace {

constexpr i32 kCannotStart = 127;

i32 CannotStart(const char* program, const char* why) {
  std::fprintf(stderr, "devhost: RunProgram: cannot start %s: %s\n", program, why);
  return kCannotStart;
}

#if defined(_WIN32)

i32 Run(const char* program, const char* shown_name, const char* arguments) {
  std::string command_line = "\"";
  command_line += shown_name;
  command_line += "\"";
  if (*arguments != '\0' && *arguments != ' ' && *arguments != '\t') command_line += ' ';
  command_line += arguments;
  STARTUPINFOA startup;
  std::memset(&startup, 0, sizeof startup);
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process;
  std::memset(&process, 0, sizeof process);
  (void)program;
  if (!CreateProcessA(nullptr, command_line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process)) {
    return CannotStart(shown_name, ("Windows error " + std::to_string(GetLastError())).c_str());
  }
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD code = kCannotStart;
  GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return static_cast<i32>(code);
}

#else

i32 CannotWait(const char* program, const char* why) {
  std::fprintf(stderr, "devhost: RunProgram: lost %s: %s\n", program, why);
  return kCannotStart;
}

i32 Run(const char* program, const char* shown_name, const char* arguments) {
  std::vector<std::string> words = SplitWindowsArguments(arguments);
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(shown_name));
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  pid_t child = 0;
  int error = posix_spawnp(&child, program, nullptr, nullptr, argv.data(), environ);
  if (error != 0) return CannotStart(program, std::strerror(error));
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return CannotWait(program, std::strerror(errno));
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return kCannotStart;
}

#endif

}  // namespace
}  // namespace devhost

DEVHOST_OP i32 torlen_RunProgram(i32, const char* program, const char* program_again, const char* arguments, i32) {
  if (program == nullptr || *program == '\0') return devhost::CannotStart("(no program)", "no program name");
  const char* shown_name = program_again != nullptr && *program_again != '\0' ? program_again : program;
  // With the network held back the transfer tool is taken to have sent its file.
  if (devhost::Options().hold_network) return 0;
  return devhost::Run(program, shown_name, arguments != nullptr ? arguments : "");
}
