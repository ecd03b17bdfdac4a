// The development host's process-wide state: the options a run was started
// with and what the host saw of the plug-in.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace devhost {

struct HostOptions {
  // Ordinals the host module does not export, to play an older host.
  std::set<std::uint16_t> omitted_ordinals;
  // Tell the plug-in that a debugger is attached.
  bool debugger_attached = false;
  // False: no module named "TORLEN" is loaded and the operations are
  // exports of the main program instead.
  bool host_module_loaded = true;
  // Factor applied to the plug-in's pauses; 0 skips them.
  double pause_scale = 1.0;
  // The process arguments as the plug-in sees them; argument 0 is the
  // program.
  std::vector<std::wstring> arguments{L"devhost"};
  // The n-th allocation (MemAlloc or MemRealloc, counted from 1) fails; 0
  // means none does.
  long failing_allocation = 0;
  // A full disk: the bytes the host's file writes (FilePrintf, FilePuts,
  // FileAppendLine, FileAppendText) may still place, counted together from
  // the start; a write that does not fit places what fits and fails, as on
  // a full disk. Negative means no limit.
  long long disk_space = -1;
  // The operation with this ordinal throws whenever it is called, as a fault
  // inside the host would; its edge catches it (operation_table.cpp). 0:
  // none.
  std::uint16_t throwing_ordinal = 0;
  // Today's date as the host's date text "YYYYMMDD"; empty means the
  // local calendar day.
  std::string today;

  // --- a host that does not fit the plug-in (attach) ---
  // What the feature entry answers to (1, 1): the features the host lacks.
  std::uint32_t missing_feature_bits = 0;
  // CheckPluginModule refuses the module with this reason (UTF-8) when set.
  bool refuse_module = false;
  std::string refusal_reason;
  // What GetInterfaceVersion answers.
  std::int32_t interface_version = 112;
  // Tables the host does not have, and tables whose descriptors give another
  // record size.
  std::set<int> missing_tables;
  std::map<int, int> table_record_sizes;
  // What HookHostEvent hands back: the cell of the host's own handler, an
  // empty cell, or no cell at all.
  enum class PreviousEventHandler { kHost, kEmptyCell, kNone };
  PreviousEventHandler previous_event_handler = PreviousEventHandler::kHost;
  // The host's silent flag (no questions, file views or report lines).
  bool silent = false;
  // Host texts by number (GetHostText), in UTF-8.
  std::map<int, std::string> host_texts;
  // The host integer GetHostOptionRef points to (one installation's option:
  // non-zero sends the customer number with a status change).
  std::int32_t host_option = 0;

  // --- the user interface (ui/) ---
  // Answers to questions and notices, taken in order: "yes", "no" or "ok".
  std::vector<std::string> answers;
  // Whether questions may be put to the person at the terminal once
  // `answers` is used up (the devhost command sets it when its standard input
  // is a terminal; in-process tests never wait for a person).
  bool interactive = false;
  // The answer once `answers` is used up and no one is asked.
  std::string default_answer = "no";
  // Where every user-interface call is written, one JSON object a line;
  // empty: nowhere.
  std::string transcript_path;

  // --- network (network/) ---
  // PEM file of CA certificates that HTTPS servers are verified against as
  // well (a test shop's own certificate); empty: the system's only.
  std::string ca_file;
  // The port FtpConnect uses for a record whose port is 0 ("the standard
  // port"): 21, unless a test server listens elsewhere.
  std::uint16_t ftp_standard_port = 21;
  // Nothing leaves the machine: the FTP client and the URL fetch answer as a
  // shop would (network/held_network.h), and the transfer tool is not run.
  bool hold_network = false;
};

HostOptions& Options();

// One call of an operation the host records (unused operations, and any
// operation that asks to be recorded).
struct RecordedCall {
  std::uint16_t ordinal;
  std::string name;
};

void RecordCall(std::uint16_t ordinal, const char* name);
const std::vector<RecordedCall>& RecordedCalls();

// Operations that ended in an exception, caught at their edge: "name
// (ordinal): what happened", in order.
std::vector<std::string>& OperationFaults();

// Lines the plug-in wrote to the debugger.
std::vector<std::string>& DebuggerOutput();

// The host's view of the binding: ordinals the plug-in asked for, answered
// and refused.
struct BindingObservation {
  std::vector<std::uint16_t> found;
  std::vector<std::uint16_t> refused;
};
BindingObservation& Binding();

}  // namespace devhost
