// The development host's operations: what the host module exports by
// ordinal. Each is named torlen_<operation>; operation_table.cpp wraps each
// in its edge, devhost_edge_<operation>, which catches every exception, and
// pairs the edges with their ordinals: the plug-in is only ever given edges.
// An operation that cannot throw is declared noexcept, so that its edge
// costs the plug-in's calls no more than a test of the run's forced fault.
// Arguments and results: docs/host-operations.md.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <cwchar>

#include "devhost/core/host_objects.h"
#include "platform/calling_convention.h"

// C linkage leaves no room for overloads, so each operation needs a name of its own. The calling
// convention is part of the function's type, which is why the definitions in the ops files repeat
// this macro; a definition with another convention would not match its declaration here.
// OpenCardFile casts the plug-in's callback to the same convention.
#define DEVHOST_OP extern "C" SHOPLINK_HOSTCALL
// For the operations that work on one holder or file name object and take it as their first
// argument. The macro differs from DEVHOST_OP only in the calling convention, so a definition must
// use the same one of the two as its declaration.
#define DEVHOST_METHOD extern "C" SHOPLINK_HOSTMETHOD

using devhost::i16;
using devhost::i32;
using devhost::u32;

// --- plug-in attach, switches, events, menu, notices (ops_plugin.cpp) ---
DEVHOST_OP u32 torlen_HostFeatureQuery(i32 what, i32 mask);
DEVHOST_OP i32 torlen_CheckPluginModule(void* instance, char* buffer, i32 size);
DEVHOST_OP i32 torlen_GetInterfaceVersion();
DEVHOST_OP i32* torlen_GetArgCountRef();
DEVHOST_OP i32 torlen_MatchSwitch(const wchar_t* argument, const char* name);
DEVHOST_OP i32 torlen_NoteSwitch(const wchar_t* argument);
DEVHOST_OP devhost::EventHandler* torlen_HookHostEvent(i32 event, devhost::EventHandler handler);
DEVHOST_OP i32 torlen_UnhookHostEvent(i32 event);
DEVHOST_OP i32 torlen_AddMenu(const void* menu);
DEVHOST_OP i32 torlen_RemoveMenu(i32 number);
DEVHOST_OP i32* torlen_GetSilentFlag();
DEVHOST_OP i32 torlen_ShowPluginNotice(i32 number, i16* answer, i32 zero, const char* title);
DEVHOST_OP const char* torlen_GetHostText(i32 number);
DEVHOST_OP i32* torlen_GetHostOptionRef();

// --- user interface (ops_ui.cpp) ---
DEVHOST_OP i32 torlen_ShowMessage(const char* text);
// Nothing checks the arguments after `colours` against parameter types, and they arrive promoted:
// an i16 as an int, a float as a double. The same holds for the other operations ending in "...".
DEVHOST_OP i32 torlen_ShowFormattedMessage(i32 kind, const char* title, const char* format, i32 flags, i32 colours,
                                           ...);
DEVHOST_OP i32 torlen_MessageBox(const char* title, const char* text, i32 style);
DEVHOST_OP i32 torlen_MessageBoxFormatted(i32 zero, const char* title, const char* format, i32 style, ...);
DEVHOST_OP i32 torlen_CloseMessageBox();
DEVHOST_OP i32 torlen_ViewTextFile(const char* file_name);
DEVHOST_OP i32 torlen_OpenHostList(i32 list);
DEVHOST_OP void torlen_FatalError(i32 code);

// --- memory (ops_memory.cpp) ---
DEVHOST_OP void* torlen_MemAlloc(u32 count, u32 size);
DEVHOST_OP void* torlen_MemRealloc(void* block, u32 size);
DEVHOST_OP void torlen_MemFree(void* block);

// --- texts and code pages (ops_text.cpp) ---
DEVHOST_OP char* torlen_CopyText(char* destination, const char* source, i32 maximum) noexcept;
DEVHOST_OP char* torlen_TrimText(char* text) noexcept;
DEVHOST_OP char* torlen_TrimBlanks(char* text) noexcept;
DEVHOST_OP i32 torlen_ToLowerChar(i32 character) noexcept;
DEVHOST_OP i32 torlen_ConvertCodePage(char* destination, i32 size, const char* source, i32 length, i32 from,
                                      i32 to) noexcept;
DEVHOST_OP i32 torlen_ConvertTextInPlace(char* destination, const char* source, i32 from, i32 to);

// --- dictionaries and dates (ops_dates.cpp, ops_dictionaries.cpp) ---
DEVHOST_OP const char* torlen_GetDictionaryText(char* buffer, i32 size, const void* key, i32 dictionary);
DEVHOST_OP char* torlen_GetCurrentDate(char* buffer);
DEVHOST_OP char* torlen_DateToText(char* destination, const char* date) noexcept;
DEVHOST_OP i32 torlen_SplitDate(const char* date, i16* year, i16* month, i16* day, i32 zero) noexcept;
DEVHOST_OP i32 torlen_CompareDates(const char* a, const char* b) noexcept;

// --- settings (ops_ini.cpp) ---
DEVHOST_OP i32 torlen_IniValue(const char* file, i32 mode, const char* section, const char* key, const char* format,
                               ...);

// --- files (ops_files.cpp) ---
DEVHOST_OP devhost::HostFile* torlen_FileOpen(const char* path, const char* mode, i32 share, i32 a, i32 b, i32 c, i32 d,
                                              i32 e, i32 f);
// The stock card operations close their files through this one, possibly after a file holder has
// already done so. They rely on a second close being harmless, so that must stay true.
DEVHOST_OP i32 torlen_FileClose(devhost::HostFile* file);
DEVHOST_OP i32 torlen_FilePrintf(devhost::HostFile* file, const char* format, ...);
DEVHOST_OP i32 torlen_FilePuts(const char* text, devhost::HostFile* file);
DEVHOST_OP char* torlen_FileGets(char* buffer, i32 size, devhost::HostFile* file);
DEVHOST_OP i32 torlen_FileSeek(devhost::HostFile* file, i32 offset, i32 origin);
DEVHOST_OP i32 torlen_FileTell(devhost::HostFile* file);
DEVHOST_OP i32 torlen_FileRewind(devhost::HostFile* file);
DEVHOST_OP i32 torlen_FileRead(void* buffer, i32 size, i32 count, devhost::HostFile* file);
DEVHOST_OP i32 torlen_FileAppendLine(const char* file_name, const char* text);
DEVHOST_OP i32 torlen_FileAppendText(const char* file_name, const char* text);
DEVHOST_METHOD void torlen_InitFileHolder(devhost::FileHolder* holder, devhost::HostFile* file);
DEVHOST_METHOD devhost::HostFile* torlen_ReleaseFile(devhost::FileHolder* holder);
DEVHOST_METHOD void torlen_DestroyFileHolder(devhost::FileHolder* holder);
DEVHOST_METHOD void torlen_InitHostFileName(devhost::HostFileName* object, const char* name, i32 mode);
DEVHOST_METHOD const char* torlen_GetHostFilePath(devhost::HostFileName* object);
DEVHOST_METHOD void torlen_DestroyHostFileName(devhost::HostFileName* object);
DEVHOST_OP i32* torlen_GetFileNameModeRef();
DEVHOST_OP const char* torlen_GetLocalDirectory();
DEVHOST_OP char* torlen_AppendFileName(char* path, const char* name);
DEVHOST_OP const char* torlen_GetWorkFileDirectory(const char* file_name);
DEVHOST_OP i32 torlen_CheckFileAccess(const char* path);

// --- tables, scans, records (ops_tables.cpp, ops_scans.cpp) ---
DEVHOST_OP devhost::TableDescriptor* torlen_GetTable(i32 table);
DEVHOST_OP i32 torlen_SetTableMode(devhost::TableDescriptor* descriptor, i32 mode);
DEVHOST_OP i32 torlen_InitIndexKey(i32 index, const void* key, void* key_buffer, i32 zero);
DEVHOST_OP i32 torlen_InitDictionaryIndexKey(i32 index, void* key_buffer, const char* prefix, const char* extension,
                                             i32 dictionary);
DEVHOST_OP i32 torlen_OpenCursor(devhost::Cursor* cursor, devhost::TableDescriptor* descriptor, i32 index,
                                 void* key_buffer, i32 a, i32 b);
DEVHOST_OP i32 torlen_CursorNext(devhost::Cursor* cursor) noexcept;
DEVHOST_OP i32 torlen_CursorClose(devhost::Cursor* cursor) noexcept;
DEVHOST_OP i32 torlen_DestroyCursor(devhost::Cursor* cursor);
DEVHOST_OP i32* torlen_GetRecordNumberRef();
DEVHOST_OP i16* torlen_GetRecordSubNumberRef();
DEVHOST_OP i32 torlen_LoadRecord(i32 minus_one, i32 zero);
DEVHOST_OP i32 torlen_GetExtraField(i32 zero, i32 number, i32 sub_number, i32 owner_table, const char* name,
                                    void* record, i32 zero2);
DEVHOST_OP i32 torlen_PrepareGroupNames(i32 a, i32 b);
DEVHOST_OP const char* torlen_GetGroupNames();
DEVHOST_OP i32 torlen_CompareCategories(const void* a, const void* b);
DEVHOST_OP i32 torlen_ReadCustomerByNumber(void* record, i32 minus_one, i32 number, i32 one);

// --- stock cards (ops_cards.cpp) ---
DEVHOST_OP i32 torlen_InitCardFileName(i32 product, i32 warehouse, char* path, const char* prefix,
                                       const char* extension, i32 a, i32 b);
// The file is opened before the entries are offered, since the callback receives it as its first
// argument. The callback must really take two pointers and return an i32, whatever its declared
// type; a null one keeps every entry. If it answers 1, 0, 1 for three entries, `count` becomes 2
// and index 1 is the file's third entry. `count` is zeroed first, so it stays 0 on failure.
DEVHOST_OP void* torlen_OpenCardFile(i32 five, const char* path, devhost::TableDescriptor* descriptor, i32* count,
                                     void (*callback)(), i32 a, i32 b, i32 c);
// An open card is found by the exact text of `path`, and its kept entries are copied, so the set
// outlives the card. If none is open the file is read again without a callback, so no entry is
// filtered out. `count` is only an upper limit: 5 for a card of 2 entries gives 2. Both outputs
// are written on success only.
DEVHOST_OP void* torlen_LoadCardEntries(const char* path, i32 count, void** entry_set, void** work, i32 a, i32 b, i32 c,
                                        i32 d);
// The set is looked up among the live ones before it is touched, so a null or already closed set
// gives 0. The copy stops at the descriptor's record size, and a larger buffer is zeroed beyond
// the entry: 435 bytes into 500 leaves 65 zeros.
DEVHOST_OP i32 torlen_ReadCardEntry(void* entry_set, i32 index, devhost::TableDescriptor* descriptor, i32 zero,
                                    void* card_file);
// Each of the three is released on its own and may be null, so a second call with the same
// pointers does nothing. `work` must be the block from LoadCardEntries, as it is freed as that
// array type.
DEVHOST_OP i32 torlen_CloseCardEntries(i32 last_result, void** entry_set, void** card_file, void** work);
// Only a file that OpenCardFile registered is closed here; for another one the pointer is left as
// it was.
DEVHOST_OP i32 torlen_CloseCardFile(void** card_file);
DEVHOST_OP i32 torlen_CardFileCallback(void* card_file, void* entry);

// --- network and programs (ops_network.cpp, ops_programs.cpp) ---
DEVHOST_OP i32 torlen_FtpReset(i32 a, i32 b);
DEVHOST_OP i32 torlen_FtpConnect(const void* record, i32 one);
DEVHOST_OP i32 torlen_FtpChangeDir(devhost::HostFileName* directory, i32 one);
DEVHOST_OP i32 torlen_FtpPutFile(devhost::HostFileName* local, devhost::HostFileName* remote, i32 a, i32 b, i32 c);
DEVHOST_OP i32 torlen_FtpDisconnect();
DEVHOST_OP i32 torlen_HttpGetToFile(const char* url, const char* answer_file, i32 a, i32 b, i32 scheme,
                                    i32 time_limit_ms);
DEVHOST_OP i32 torlen_RunProgram(i32 a, const char* program, const char* program_again, const char* arguments, i32 b);

// --- universal import (ops_import.cpp) ---
DEVHOST_OP i32 torlen_SaveImportDefinition(const void* definition, const char* name);
DEVHOST_OP i32 torlen_RunUniversalImport(i32 silent, const char* definition_name, i32 mode_bits, i32 a, i32 b, i32 c,
                                         i32 d);

// The va_list forms of the variadic operations, which their edges call
// (operation_table.cpp).
i32 torlen_ShowFormattedMessageV(i32 kind, const char* title, const char* format, i32 flags, i32 colours,
                                 std::va_list arguments);
i32 torlen_MessageBoxFormattedV(i32 zero, const char* title, const char* format, i32 style, std::va_list arguments);
i32 torlen_IniValueV(const char* file, i32 mode, const char* section, const char* key, const char* format,
                     std::va_list arguments);
i32 torlen_FilePrintfV(devhost::HostFile* file, const char* format, std::va_list arguments);

// Operations no part of the plug-in calls: they answer 0 and are recorded
// (ops_unused.cpp).
// The list is laid out by hand, ten a line.
// clang-format off
#define DEVHOST_UNUSED_OPERATIONS(X) \
  X(40008) X(30005) X(38417) X(40101) X(52470) X(52327) X(52328) X(52331) X(52013) X(52287) \
  X(52330) X(52332) X(38511) X(31012) X(41602) X(52477) X(51633) X(52296) X(30620) X(41603) \
  X(52299) X(22900) X(22934) X(22935) X(22894) X(22892) X(52262) X(51430) X(52003) X(52263) \
  X(52114) X(52280) X(52460) X(52466)
// clang-format on

#define DEVHOST_DECLARE_UNUSED(ordinal) DEVHOST_OP i32 torlen_HostOperation##ordinal();
// Expands the list into one declaration per ordinal, so X(40008) declares
// torlen_HostOperation40008. Only the helper macro is undefined afterwards; the list stays
// available to be expanded with another macro.
DEVHOST_UNUSED_OPERATIONS(DEVHOST_DECLARE_UNUSED)
#undef DEVHOST_DECLARE_UNUSED
