/*
 * Turns command-line options into fields of the shared object that Options() returns, one option
 * per call. ParseHostOption recognises the name, takes the next argument as its value and stores
 * it in the branch for that name, while ParseNumber and SplitPair check the form and range.
 * Tables, texts and answers add up over calls; a single-valued option keeps the last value given.
 * The allocation report is different: its path sits in a static string, and an exit handler writes
 * the file.
 */
#include "devhost/cli/host_options.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "devhost/core/host_files.h"
#include "devhost/core/host_memory.h"
#include "devhost/core/host_state.h"

namespace devhost {
namespace {

// Accepts decimal, 0x hex and leading-0 octal, and requires the whole text to be used, so "5x" is
// refused. *number is untouched on failure. The text must not be null.
bool ParseNumber(const char* text, long long minimum, long long maximum, long long* number) {
  char* rest = nullptr;
  long long value = std::strtoll(text, &rest, 0);
  if (*text == '\0' || *rest != '\0' || value < minimum || value > maximum) return false;
  *number = value;
  return true;
}

// "N=VALUE" -> N and VALUE.
bool SplitPair(const char* text, long long* number, std::string* value) {
  // Splits at the first '=', so the value may contain more of them: "12=a=b" gives 12 and "a=b".
  const char* equals = std::strchr(text, '=');
  if (equals == nullptr) return false;
  std::string left(text, equals);
  *value = equals + 1;
  // A missing number, as in "=x", leaves an empty left side, which ParseNumber refuses. The value
  // has been stored by then, so on false the caller must disregard it.
  return ParseNumber(left.c_str(), 0, 65535, number);
}

// A local static is built at the first call, which matters for the exit handler: see where it is
// registered.
std::string& AllocationReportPath() {
  static std::string path;
  return path;
}

// At the normal end of the process: what the plug-in left behind, for the
// tests that fail one allocation after another.
void WriteAllocationReport() {
  // Mode "w" replaces an earlier report. If the file cannot be opened the handler gives up
  // silently, as the exit status is already settled.
  std::FILE* report = std::fopen(AllocationReportPath().c_str(), "w");
  if (report == nullptr) return;
  std::fprintf(report, "allocations %ld\nlive-blocks %zu\nopen-files %zu\n", AllocationCount(), LiveBlockCount(),
               OpenHostFileCount());
  std::fclose(report);
}

// Gives back -1 so that a branch can report the bad value and leave ParseHostOption in one
// statement.
int Wrong(const char* option, const char* value, const char* wanted) {
  std::fprintf(stderr, "devhost: %s takes %s, not '%s'\n", option, wanted, value);
  return -1;
}

}  // namespace

// This text is kept by hand. A new option needs a line here, an entry in kWithValue if it takes a
// value, and a branch in ParseHostOption.
void PrintHostOptionsHelp() {
  std::printf(
      "\n"
      "a host that does not fit the plug-in:\n"
      "  --missing-features BITS     the feature entry reports these features missing (e.g. 0x2)\n"
      "  --refuse-module REASON      the host refuses the module, giving REASON\n"
      "  --interface-version N       the interface version the host reports (default 112)\n"
      "  --missing-table N           the host has no table N (repeatable)\n"
      "  --table-size N=SIZE         table N's records are SIZE bytes (repeatable)\n"
      "  --previous-event-handler host|empty|none\n"
      "                              what the plug-in's event handler replaces (default host)\n"
      "  --silent                    the host's silent flag is set\n"
      "  --host-text N=TEXT          the host's text number N\n"
      "  --host-option N             the host integer GetHostOptionRef points to (default 0)\n"
      "  --disk-full-after N         the host's file writes fail once N bytes in all are written\n"
      "  --allocation-report FILE    at the end, write the allocations made, the blocks and files left\n"
      "\n"
      "user interface:\n"
      "  --answer yes|no|ok          the answer to the next question or notice (repeatable, in order)\n"
      "  --default-answer yes|no     the answer once those are used up, without a terminal (default no)\n"
      "  --transcript FILE           write every user-interface call to FILE, one JSON object a line\n");
}

int ParseHostOption(int argc, char** argv, int* index) {
  const char* option = argv[*index];
  static const char* const kWithValue[] = {
      "--missing-features", "--refuse-module",   "--interface-version",
      "--missing-table",    "--table-size",      "--previous-event-handler",
      "--host-text",        "--answer",          "--default-answer",
      "--transcript",       "--disk-full-after", "--allocation-report",
      "--host-option",
  };
  HostOptions& options = Options();
  // Handled ahead of the table because it takes no value; *index stays on the option itself.
  if (std::strcmp(option, "--silent") == 0) {
    options.silent = true;
    return 1;
  }
  bool known = false;
  // A name in kWithValue without a branch below would still consume its value and return 1.
  for (const char* name : kWithValue) known = known || std::strcmp(option, name) == 0;
  // Returns before *index changes, so the caller can still try the option elsewhere.
  if (!known) return 0;
  if (*index + 1 >= argc) {
    std::fprintf(stderr, "devhost: %s needs a value\n", option);
    return -1;
  }
  // Leaves *index on the value, not after it: with the option at 3, the value is argv[4] and
  // *index ends as 4, so a loop's own increment reaches the next option. It has moved even when
  // the value is then refused.
  const char* value = argv[++*index];
  long long number = 0;
  std::string text;
  if (std::strcmp(option, "--missing-features") == 0) {
    if (!ParseNumber(value, 0, 0xFFFFFFFFLL, &number)) return Wrong(option, value, "a 32-bit number");
    options.missing_feature_bits = static_cast<std::uint32_t>(number);
  } else if (std::strcmp(option, "--refuse-module") == 0) {
    options.refuse_module = true;
    options.refusal_reason = value;
  } else if (std::strcmp(option, "--interface-version") == 0) {
    if (!ParseNumber(value, -2147483648LL, 2147483647LL, &number)) return Wrong(option, value, "a number");
    options.interface_version = static_cast<std::int32_t>(number);
  } else if (std::strcmp(option, "--missing-table") == 0) {
    if (!ParseNumber(value, 0, 65535, &number)) return Wrong(option, value, "a table number");
    options.missing_tables.insert(static_cast<int>(number));
  } else if (std::strcmp(option, "--table-size") == 0) {
    long long size = 0;
    // "5=0x80" gives table 5 a size of 128. Sizes span the signed 16-bit range, so zero and
    // negative ones are accepted; naming a table again replaces its size.
    if (!SplitPair(value, &number, &text) || !ParseNumber(text.c_str(), -32768, 32767, &size)) {
      return Wrong(option, value, "TABLE=SIZE");
    }
    options.table_record_sizes[static_cast<int>(number)] = static_cast<int>(size);
  } else if (std::strcmp(option, "--previous-event-handler") == 0) {
    using Previous = HostOptions::PreviousEventHandler;
    if (std::strcmp(value, "host") == 0)
      options.previous_event_handler = Previous::kHost;
    else if (std::strcmp(value, "empty") == 0)
      options.previous_event_handler = Previous::kEmptyCell;
    else if (std::strcmp(value, "none") == 0)
      options.previous_event_handler = Previous::kNone;
    else
      return Wrong(option, value, "host, empty or none");
  } else if (std::strcmp(option, "--host-text") == 0) {
    if (!SplitPair(value, &number, &text)) return Wrong(option, value, "N=TEXT");
    options.host_texts[static_cast<int>(number)] = text;
  } else if (std::strcmp(option, "--disk-full-after") == 0) {
    if (!ParseNumber(value, 0, 0x7FFFFFFFFFFFFFFFLL, &number)) return Wrong(option, value, "a number of bytes");
    options.disk_space = number;
  } else if (std::strcmp(option, "--allocation-report") == 0) {
    std::error_code code;
    // Made absolute now because the file is opened at exit, when the current directory may be
    // another. The error_code overload reports failure without throwing, and the value is then
    // kept as typed.
    std::filesystem::path absolute = std::filesystem::absolute(value, code);
    // Registers the handler once; a repeated option only changes the path. Calling
    // AllocationReportPath() first also builds its string before the registration, and exit work
    // runs in reverse order, so the handler still finds the string alive.
    if (AllocationReportPath().empty()) std::atexit(WriteAllocationReport);
    AllocationReportPath() = code ? std::string(value) : absolute.string();
  } else if (std::strcmp(option, "--host-option") == 0) {
    if (!ParseNumber(value, -2147483648LL, 2147483647LL, &number)) return Wrong(option, value, "a number");
    options.host_option = static_cast<std::int32_t>(number);
  } else if (std::strcmp(option, "--answer") == 0) {
    // Answers are checked here, so a misspelt one stops the command line and not a later question.
    // "ok" is valid only in this list, not as the default answer.
    if (std::strcmp(value, "yes") != 0 && std::strcmp(value, "no") != 0 && std::strcmp(value, "ok") != 0) {
      return Wrong(option, value, "yes, no or ok");
    }
    options.answers.emplace_back(value);
  } else if (std::strcmp(option, "--default-answer") == 0) {
    if (std::strcmp(value, "yes") != 0 && std::strcmp(value, "no") != 0) return Wrong(option, value, "yes or no");
    options.default_answer = value;
  } else if (std::strcmp(option, "--transcript") == 0) {
    // Resolved now: the run enters the installation folder before the
    // first line is written.
    std::error_code code;
    std::filesystem::path absolute = std::filesystem::absolute(value, code);
    options.transcript_path = code ? std::string(value) : absolute.string();
  }
  return 1;
}

}  // namespace devhost
