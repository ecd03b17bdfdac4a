// The host's tables as the plug-in reaches them: one descriptor per table
// number, made on first use and kept for the life of the process.
//
// Each descriptor carries the table's record size (offset 6), a record
// buffer of that size owned by the host (offset 8) and the table hook
// (offset 104). Every table starts with the host's own hook, which records
// each call that reaches it (HostHookCalls), so that tests see a plug-in
// hook pass calls on. The record size and whether the table exists follow
// the run's options (HostOptions::table_record_sizes, missing_tables), to
// play a host whose tables do not fit the plug-in.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "devhost/core/host_objects.h"

namespace devhost {

// A table the host knows, with the record size of its records.
struct TableDefinition {
  int number;
  int record_size;
  const char* name;
};

// The tables the development host serves, in table-number order.
const std::vector<TableDefinition>& TableDefinitions();

// Adds a table the host serves (or changes a known table's record size);
// call before the table's descriptor is first made.
void DefineTable(int number, int record_size, const char* name);

// The table's descriptor, or null when the host has no such table (unknown
// number, or left out by the options). The host owns it.
TableDescriptor* FindTable(int number);

// The table's record buffer (the descriptor's), or null without the table.
// Its size is the defined record size, or the size the options give when
// that is larger.
unsigned char* RecordBuffer(int number);

// One call that reached the host's own hook of a table.
struct HookCall {
  int table;
  std::array<HookArgument, 11> arguments;
};
std::vector<HookCall>& HostHookCalls();

// The host's own hook of a table (what a fresh descriptor holds), or null for
// a table the host has none for.
TableHook HostOwnHook(int number);

// Calls the hook the table's descriptor holds now, as the host does while it
// processes a record. Returns the hook's result, or 0 without a table or hook.
i32 CallTableHook(int number, const std::array<HookArgument, 11>& arguments);

}  // namespace devhost
