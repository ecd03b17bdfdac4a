// The host's operations as typed functions: the only way the plug-in calls
// the host.
//
// Each wrapper calls through its import slot with exactly the host's own
// arguments; nothing is added, removed or converted. A slot that the host
// could not fill holds null and is never called: the wrapper then returns
// zero (or null) and does nothing. The attach sequence refuses to run while any
// slot is empty, so this only matters for the attach diagnosis.
//
// Texts are NUL-terminated host text (Mazovia code page) unless said
// otherwise. The host owns descriptors, record buffers and the texts it
// returns; the plug-in owns cursors, file holders and file-name objects.
// Conventions and arguments of every operation: docs/host-operations.md.
#pragma once

#include <cstdint>
#include <type_traits>

#include "frame/host_binding.h"
#include "frame/host_types.h"
#include "platform/calling_convention.h"

namespace shoplink::host {

using frame::HostOp;
using frame::HostProc;

namespace detail {

template <typename Fn, typename... Args>
auto Call(HostOp op, Args... args) {
  Fn function = reinterpret_cast<Fn>(frame::HostImportSlot(op));
  using Result = decltype(function(args...));
  if (function == nullptr) {
    if constexpr (std::is_void_v<Result>)
      return;
    else
      return Result{};
  }
  return function(args...);
}

}  // namespace detail

using i32 = std::int32_t;
using i16 = std::int16_t;
using u32 = std::uint32_t;

// --- Attach and the host's acceptance ---------------------------------------

// 0 when the host accepts the module; otherwise non-zero, with the reason in
// `buffer` when one is given.
inline i32 CheckPluginModule(void* instance, char* buffer, i32 size) {
  return detail::Call<i32(SHOPLINK_HOSTCALL*)(void*, char*, i32)>(HostOp::CheckPluginModule, instance, buffer, size);
}

inline i32 GetInterfaceVersion() { return detail::Call<i32(SHOPLINK_HOSTCALL*)()>(HostOp::GetInterfaceVersion); }

// Pointer to the host's count of command-line arguments.
inline i32* GetArgCountRef() { return detail::Call<i32*(SHOPLINK_HOSTCALL*)()>(HostOp::GetArgCountRef); }

// Non-zero when the wide `argument` is the switch `name`.
inline i32 MatchSwitch(const wchar_t* argument, const char* name) {
  return detail::Call<i32(SHOPLINK_HOSTCALL*)(const wchar_t*, const char*)>(HostOp::MatchSwitch, argument, name);
}

// Tells the host that the plug-in acted on `argument`.
inline i32 NoteSwitch(const wchar_t* argument) {
  return detail::Call<i32(SHOPLINK_HOSTCALL*)(const wchar_t*)>(HostOp::NoteSwitch, argument);
}

// Registers `handler` for `event`; returns the host cell that holds the
// previously registered handler, or null.
inline HostEventHandler* HookHostEvent(i32 event, HostEventHandler handler) {
  return detail::Call<HostEventHandler*(SHOPLINK_HOSTCALL*)(i32, HostEventHandler)>(HostOp::HookHostEvent, event,
                                                                                    handler);
}

inline i32 UnhookHostEvent(i32 event) {
  return detail::Call<i32(SHOPLINK_HOSTCALL*)(i32)>(HostOp::UnhookHostEvent, event);
}

// Registers a menu record; the host reads it, it stays the plug-in's.
inline i32 AddMenu(const void* menu) {
  return detail::Call<i32(SHOPLINK_HOSTCALL*)(const void*)>(HostOp::AddMenu, menu);
}

inline i32 RemoveMenu(i32 number) { return detail::Call<i32(SHOPLINK_HOSTCALL*)(i32)>(HostOp::RemoveMenu, number); }

// Pointer to the host's silent flag: non-zero means no questions, file views
// or report lines.
inline i32* GetSilentFlag() { return detail::Call<i32*(SHOPLINK_HOSTCALL*)()>(HostOp::GetSilentFlag); }

// Shows a numbered notice; the host may change the 16-bit answer.
inline i32 ShowPluginNotice(i32 number, i16* answer, i32 zero, const char* title) {
  return detail::Call<i32(SHOPLINK_HOSTCALL*)(i32, i16*, i32, const char*)>(HostOp::ShowPluginNotice, number, answer,
                                                                            zero, title);
}

// One of the host's own texts; the host owns it.
inline const char* GetHostText(i32 number) {
  return detail::Call<const char*(SHOPLINK_HOSTCALL*)(i32)>(HostOp::GetHostText, number);
}

// Pointer to a host integer that one installation consults.
inline i32* GetHostOptionRef() { return detail::Call<i32*(SHOPLINK_HOSTCALL*)()>(HostOp::GetHostOptionRef); }

// --- User interface -----------------------------------------------------------

inline i32 ShowMessage(const char* text) {
  return detail::Call<i32(SHOPLINK_HOSTCALL*)(const char*)>(HostOp::ShowMessage, text);
}

// A message whose text the host formats from `format` and the arguments.
template <typename... Args>
i32 ShowFormattedMessage(i32 kind, const char* title, const char* format, i32 flags, i32 colours, Args... args) {
  return detail::Call<i32(SHOPLINK_HOSTCALL*)(i32, const char*, const char*, i32, i32, ...)>(
      HostOp::ShowFormattedMessage, kind, title, format, flags, colours, args...);
}

// Style 1: OK; 6: yes/no (0x5009 is yes); 0x200: a status box that stays
// until CloseMessageBox. Returns the key pressed.
inline i32 MessageBox(const char* title, const char* text, i32 style) {
  return detail::Call<i32(SHOPLINK_HOSTCALL*)(const char*, const char*, i32)>(HostOp::MessageBox, title, text, style);
}

template <typename... Args>
i32 MessageBoxFormatted(i32 zero, const char* title, const char* format, i32 style, Args... args) {
  return detail::Call<i32(SHOPLINK_HOSTCALL*)(i32, const char*, const char*, i32, ...)>(
      HostOp::MessageBoxFormatted, zero, title, format, style, args...);
}

inline i32 CloseMessageBox() { return detail::Call<i32(SHOPLINK_HOSTCALL*)()>(HostOp::CloseMessageBox); }

// Shows a text file of the working directory.
inline i32 ViewTextFile(const char* file_name) {
  return detail::Call<i32(SHOPLINK_HOSTCALL*)(const char*)>(HostOp::ViewTextFile, file_name);
}

// Opens one of the host's list windows.
inline i32 OpenHostList(i32 list) { return detail::Call<i32(SHOPLINK_HOSTCALL*)(i32)>(HostOp::OpenHostList, list); }

// Ends the host's work after a reported memory failure (code 1472).
inline void FatalError(i32 code) { detail::Call<void(SHOPLINK_HOSTCALL*)(i32)>(HostOp::FatalError, code); }

// --- Memory -------------------------------------------------------------------

// A zero-filled block of count × size bytes, or null.
inline void* MemAlloc(u32 count, u32 size) {
  return detail::Call<void*(SHOPLINK_HOSTCALL*)(u32, u32)>(HostOp::MemAlloc, count, size);
}

// The block resized (a null block allocates), or null with the old block kept.
inline void* MemRealloc(void* block, u32 size) {
  return detail::Call<void*(SHOPLINK_HOSTCALL*)(void*, u32)>(HostOp::MemRealloc, block, size);
}

inline void MemFree(void* block) { detail::Call<void(SHOPLINK_HOSTCALL*)(void*)>(HostOp::MemFree, block); }

// --- Texts and code pages -------------------------------------------------------

// Copies at most `maximum` characters and terminates; returns `destination`.
inline char* CopyText(char* destination, const char* source, i32 maximum) {
  return detail::Call<char*(SHOPLINK_HOSTCALL*)(char*, const char*, i32)>(HostOp::CopyText, destination, source,
                                                                          maximum);
}

// Trims blanks and line ends at both ends, in place; returns `text`.
inline char* TrimText(char* text) { return detail::Call<char*(SHOPLINK_HOSTCALL*)(char*)>(HostOp::TrimText, text); }

// Trims blanks at both ends, in place; returns `text`.
inline char* TrimBlanks(char* text) { return detail::Call<char*(SHOPLINK_HOSTCALL*)(char*)>(HostOp::TrimBlanks, text); }

inline i32 ToLowerChar(i32 character) {
  return detail::Call<i32(SHOPLINK_HOSTCALL*)(i32)>(HostOp::ToLowerChar, character);
}

// Converts `source` (NUL-terminated when `length` is -1) between code pages
// into `destination` of `size` bytes, always terminated.
inline i32 ConvertCodePage(char* destination, i32 size, const char* source, i32 length, i32 from, i32 to) {
  return detail::Call<i32(SHOPLINK_HOSTCALL*)(char*, i32, const char*, i32, i32, i32)>(
      HostOp::ConvertCodePage, destination, size, source, length, from, to);
}

// Converts a NUL-terminated text; the plug-in passes destination = source.
inline i32 ConvertTextInPlace(char* destination, const char* source, i32 from, i32 to) {
  return detail::Call<i32(SHOPLINK_HOSTCALL*)(char*, const char*, i32, i32)>(HostOp::ConvertTextInPlace, destination,
                                                                             source, from, to);
}

// A dictionary's text for the key; written into `buffer` when one is given,
// else the host's own storage.
inline const char* GetDictionaryText(char* buffer, i32 size, const void* key, i32 dictionary) {
  return detail::Call<const char*(SHOPLINK_HOSTCALL*)(char*, i32, const void*, i32)>(HostOp::GetDictionaryText, buffer,
                                                                                     size, key, dictionary);
}

// --- Dates --------------------------------------------------------------------

// Writes today's date in the host's date text form into a 16-byte buffer.
inline char* GetCurrentDate(char* buffer) {
  return detail::Call<char*(SHOPLINK_HOSTCALL*)(char*)>(HostOp::GetCurrentDate, buffer);
}

// The host date as the host shows it.
inline char* DateToText(char* destination, const char* date) {
  return detail::Call<char*(SHOPLINK_HOSTCALL*)(char*, const char*)>(HostOp::DateToText, destination, date);
}

inline i32 SplitDate(const char* date, i16* year, i16* month, i16* day, i32 zero) {
  return detail::Call<i32(SHOPLINK_HOSTCALL*)(const char*, i16*, i16*, i16*, i32)>(HostOp::SplitDate, date, year, month,
                                                                                   day, zero);
}

// Negative, 0 or positive as `a` is earlier than, equal to or later than `b`.
inline i32 CompareDates(const char* a, const char* b) {
  return detail::Call<i32(SHOPLINK_HOSTCALL*)(const char*, const char*)>(HostOp::CompareDates, a, b);
}

// --- Settings -----------------------------------------------------------------

// Mode 1 reads into the pointer given as the value, 2 writes the value; 8 and
// 9 are the host's second read/write pair. 0 on success.
template <typename Value>
i32 IniValue(const char* file, i32 mode, const char* section, const char* key, const char* format, Value value) {
  return detail::Call<i32(SHOPLINK_HOSTCALL*)(const char*, i32, const char*, const char*, const char*, ...)>(
      HostOp::IniValue, file, mode, section, key, format, value);
}

// --- Files --------------------------------------------------------------------

inline HostFile* FileOpen(const char* path, const char* mode, i32 share, i32 a, i32 b, i32 c, i32 d, i32 e, i32 f) {
  return detail::Call<HostFile*(SHOPLINK_HOSTCALL*)(const char*, const char*, i32, i32, i32, i32, i32, i32, i32)>(
      HostOp::FileOpen, path, mode, share, a, b, c, d, e, f);
}

inline i32 FileClose(HostFile* file) {
  return detail::Call<i32(SHOPLINK_HOSTCALL*)(HostFile*)>(HostOp::FileClose, file);
}

template <typename... Args>
i32 FilePrintf(HostFile* file, const char* format, Args... args) {
  return detail::Call<i32(SHOPLINK_HOSTCALL*)(HostFile*, const char*, ...)>(HostOp::FilePrintf, file, format, args...);
}

inline i32 FilePuts(const char* text, HostFile* file) {
  return detail::Call<i32(SHOPLINK_HOSTCALL*)(const char*, HostFile*)>(HostOp::FilePuts, text, file);
}

// fgets: non-null while a line was read into `buffer`.
inline char* FileGets(char* buffer, i32 size, HostFile* file) {
  return detail::Call<char*(SHOPLINK_HOSTCALL*)(char*, i32, HostFile*)>(HostOp::FileGets, buffer, size, file);
}

inline i32 FileSeek(HostFile* file, i32 offset, i32 origin) {
  return detail::Call<i32(SHOPLINK_HOSTCALL*)(HostFile*, i32, i32)>(HostOp::FileSeek, file, offset, origin);
}

inline i32 FileTell(HostFile* file) { return detail::Call<i32(SHOPLINK_HOSTCALL*)(HostFile*)>(HostOp::FileTell, file); }

inline i32 FileRewind(HostFile* file) {
  return detail::Call<i32(SHOPLINK_HOSTCALL*)(HostFile*)>(HostOp::FileRewind, file);
}

inline i32 FileRead(void* buffer, i32 size, i32 count, HostFile* file) {
  return detail::Call<i32(SHOPLINK_HOSTCALL*)(void*, i32, i32, HostFile*)>(HostOp::FileRead, buffer, size, count, file);
}

// Starts a new line of a text file with `text`; makes the file when missing.
inline i32 FileAppendLine(const char* file_name, const char* text) {
  return detail::Call<i32(SHOPLINK_HOSTCALL*)(const char*, const char*)>(HostOp::FileAppendLine, file_name, text);
}

// Appends `text` to the last line of a text file.
inline i32 FileAppendText(const char* file_name, const char* text) {
  return detail::Call<i32(SHOPLINK_HOSTCALL*)(const char*, const char*)>(HostOp::FileAppendText, file_name, text);
}

// The holder takes ownership of `file` (which may be null).
inline void InitFileHolder(FileHolder* holder, HostFile* file) {
  detail::Call<void(SHOPLINK_HOSTMETHOD*)(FileHolder*, HostFile*)>(HostOp::InitFileHolder, holder, file);
}

// Hands the file (or null) to the caller, who then owns it.
inline HostFile* ReleaseFile(FileHolder* holder) {
  return detail::Call<HostFile*(SHOPLINK_HOSTMETHOD*)(FileHolder*)>(HostOp::ReleaseFile, holder);
}

// Closes a file the holder still owns.
inline void DestroyFileHolder(FileHolder* holder) {
  detail::Call<void(SHOPLINK_HOSTMETHOD*)(FileHolder*)>(HostOp::DestroyFileHolder, holder);
}

inline void InitHostFileName(HostFileName* object, const char* name, i32 mode) {
  detail::Call<void(SHOPLINK_HOSTMETHOD*)(HostFileName*, const char*, i32)>(HostOp::InitHostFileName, object, name,
                                                                            mode);
}

// The object's full path; the object owns the text.
inline const char* GetHostFilePath(HostFileName* object) {
  return detail::Call<const char*(SHOPLINK_HOSTMETHOD*)(HostFileName*)>(HostOp::GetHostFilePath, object);
}

inline void DestroyHostFileName(HostFileName* object) {
  detail::Call<void(SHOPLINK_HOSTMETHOD*)(HostFileName*)>(HostOp::DestroyHostFileName, object);
}

// Pointer to the InitHostFileName mode for image paths and names.
inline i32* GetFileNameModeRef() { return detail::Call<i32*(SHOPLINK_HOSTCALL*)()>(HostOp::GetFileNameModeRef); }

inline const char* GetLocalDirectory() {
  return detail::Call<const char*(SHOPLINK_HOSTCALL*)()>(HostOp::GetLocalDirectory);
}

// Joins `name` to the directory in `path`, in place; returns `path`.
inline char* AppendFileName(char* path, const char* name) {
  return detail::Call<char*(SHOPLINK_HOSTCALL*)(char*, const char*)>(HostOp::AppendFileName, path, name);
}

// The directory, ending in a separator, in which the working file lies.
inline const char* GetWorkFileDirectory(const char* file_name) {
  return detail::Call<const char*(SHOPLINK_HOSTCALL*)(const char*)>(HostOp::GetWorkFileDirectory, file_name);
}

// 0 when the file can be read.
inline i32 CheckFileAccess(const char* path) {
  return detail::Call<i32(SHOPLINK_HOSTCALL*)(const char*)>(HostOp::CheckFileAccess, path);
}

// --- Tables and scans -----------------------------------------------------------

inline TableDescriptor* GetTable(i32 table) {
  return detail::Call<TableDescriptor*(SHOPLINK_HOSTCALL*)(i32)>(HostOp::GetTable, table);
}

inline i32 SetTableMode(TableDescriptor* descriptor, i32 mode) {
  return detail::Call<i32(SHOPLINK_HOSTCALL*)(TableDescriptor*, i32)>(HostOp::SetTableMode, descriptor, mode);
}

inline i32 InitIndexKey(i32 index, const void* key, void* key_buffer, i32 zero) {
  return detail::Call<i32(SHOPLINK_HOSTCALL*)(i32, const void*, void*, i32)>(HostOp::InitIndexKey, index, key,
                                                                             key_buffer, zero);
}

inline i32 InitDictionaryIndexKey(i32 index, void* key_buffer, const char* prefix, const char* extension,
                                  i32 dictionary) {
  return detail::Call<i32(SHOPLINK_HOSTCALL*)(i32, void*, const char*, const char*, i32)>(
      HostOp::InitDictionaryIndexKey, index, key_buffer, prefix, extension, dictionary);
}

// Non-zero when the scan started. A null descriptor lets the index choose
// the table.
inline i32 OpenCursor(HostCursor* cursor, TableDescriptor* descriptor, i32 index, void* key_buffer, i32 a, i32 b) {
  return detail::Call<i32(SHOPLINK_HOSTCALL*)(HostCursor*, TableDescriptor*, i32, void*, i32, i32)>(
      HostOp::OpenCursor, cursor, descriptor, index, key_buffer, a, b);
}

// 1 per record read into the table's record buffer.
inline i32 CursorNext(HostCursor* cursor) {
  return detail::Call<i32(SHOPLINK_HOSTCALL*)(HostCursor*)>(HostOp::CursorNext, cursor);
}

inline i32 CursorClose(HostCursor* cursor) {
  return detail::Call<i32(SHOPLINK_HOSTCALL*)(HostCursor*)>(HostOp::CursorClose, cursor);
}

inline i32 DestroyCursor(HostCursor* cursor) {
  return detail::Call<i32(SHOPLINK_HOSTCALL*)(HostCursor*)>(HostOp::DestroyCursor, cursor);
}

// Cells through which a record number and sub-number are given to LoadRecord.
inline i32* GetRecordNumberRef() { return detail::Call<i32*(SHOPLINK_HOSTCALL*)()>(HostOp::GetRecordNumberRef); }

inline i16* GetRecordSubNumberRef() { return detail::Call<i16*(SHOPLINK_HOSTCALL*)()>(HostOp::GetRecordSubNumberRef); }

// Non-zero when the record named through the two cells is in its buffer.
inline i32 LoadRecord(i32 minus_one, i32 zero) {
  return detail::Call<i32(SHOPLINK_HOSTCALL*)(i32, i32)>(HostOp::LoadRecord, minus_one, zero);
}

// Negative when the owner has no additional field of that name.
inline i32 GetExtraField(i32 zero, i32 number, i32 sub_number, i32 owner_table, const char* name, void* record,
                         i32 zero2) {
  return detail::Call<i32(SHOPLINK_HOSTCALL*)(i32, i32, i32, i32, const char*, void*, i32)>(
      HostOp::GetExtraField, zero, number, sub_number, owner_table, name, record, zero2);
}

inline i32 PrepareGroupNames(i32 a, i32 b) {
  return detail::Call<i32(SHOPLINK_HOSTCALL*)(i32, i32)>(HostOp::PrepareGroupNames, a, b);
}

// 33-byte group name entries, indexed by group number.
inline const char* GetGroupNames() { return detail::Call<const char*(SHOPLINK_HOSTCALL*)()>(HostOp::GetGroupNames); }

// The host's own order of two category records.
inline i32 CompareCategories(const void* a, const void* b) {
  return detail::Call<i32(SHOPLINK_HOSTCALL*)(const void*, const void*)>(HostOp::CompareCategories, a, b);
}

// Non-zero when the customer's record was read into `record` (1536 bytes).
inline i32 ReadCustomerByNumber(void* record, i32 minus_one, i32 number, i32 one) {
  return detail::Call<i32(SHOPLINK_HOSTCALL*)(void*, i32, i32, i32)>(HostOp::ReadCustomerByNumber, record, minus_one,
                                                                     number, one);
}

// --- Stock cards ----------------------------------------------------------------

inline i32 InitCardFileName(i32 product, i32 warehouse, char* path, const char* prefix, const char* extension, i32 a,
                            i32 b) {
  return detail::Call<i32(SHOPLINK_HOSTCALL*)(i32, i32, char*, const char*, const char*, i32, i32)>(
      HostOp::InitCardFileName, product, warehouse, path, prefix, extension, a, b);
}

inline void* OpenCardFile(i32 five, const char* path, TableDescriptor* descriptor, i32* count, HostProc callback, i32 a,
                          i32 b, i32 c) {
  return detail::Call<void*(SHOPLINK_HOSTCALL*)(i32, const char*, TableDescriptor*, i32*, HostProc, i32, i32, i32)>(
      HostOp::OpenCardFile, five, path, descriptor, count, callback, a, b, c);
}

inline void* LoadCardEntries(const char* path, i32 count, void** entry_set, void** work, i32 a, i32 b, i32 c, i32 d) {
  return detail::Call<void*(SHOPLINK_HOSTCALL*)(const char*, i32, void**, void**, i32, i32, i32, i32)>(
      HostOp::LoadCardEntries, path, count, entry_set, work, a, b, c, d);
}

// 16-bit non-zero when entry `index` was read into table 51's buffer.
inline i32 ReadCardEntry(void* entry_set, i32 index, TableDescriptor* descriptor, i32 zero, void* card_file) {
  return detail::Call<i32(SHOPLINK_HOSTCALL*)(void*, i32, TableDescriptor*, i32, void*)>(
      HostOp::ReadCardEntry, entry_set, index, descriptor, zero, card_file);
}

inline i32 CloseCardEntries(i32 last_result, void** entry_set, void** card_file, void** work) {
  return detail::Call<i32(SHOPLINK_HOSTCALL*)(i32, void**, void**, void**)>(HostOp::CloseCardEntries, last_result,
                                                                            entry_set, card_file, work);
}

inline i32 CloseCardFile(void** card_file) {
  return detail::Call<i32(SHOPLINK_HOSTCALL*)(void**)>(HostOp::CloseCardFile, card_file);
}

// The host's callback for OpenCardFile: a fixed address that continues
// through the host's own function.
inline HostProc CardFileCallback() { return frame::HostImportThunk(HostOp::CardFileCallback); }

// --- Network and programs ---------------------------------------------------------

inline i32 FtpReset(i32 a, i32 b) { return detail::Call<i32(SHOPLINK_HOSTCALL*)(i32, i32)>(HostOp::FtpReset, a, b); }

// 0 when connected. `record` is the 584-byte connection record.
inline i32 FtpConnect(const void* record, i32 one) {
  return detail::Call<i32(SHOPLINK_HOSTCALL*)(const void*, i32)>(HostOp::FtpConnect, record, one);
}

inline i32 FtpChangeDir(HostFileName* directory, i32 one) {
  return detail::Call<i32(SHOPLINK_HOSTCALL*)(HostFileName*, i32)>(HostOp::FtpChangeDir, directory, one);
}

// 0 when the file was sent.
inline i32 FtpPutFile(HostFileName* local, HostFileName* remote, i32 a, i32 b, i32 c) {
  return detail::Call<i32(SHOPLINK_HOSTCALL*)(HostFileName*, HostFileName*, i32, i32, i32)>(HostOp::FtpPutFile, local,
                                                                                            remote, a, b, c);
}

inline i32 FtpDisconnect() { return detail::Call<i32(SHOPLINK_HOSTCALL*)()>(HostOp::FtpDisconnect); }

// Fetches `url` (no scheme; 1 = HTTPS, 2 = HTTP) into the working file
// `answer_file`. Non-zero when the answer arrived.
inline i32 HttpGetToFile(const char* url, const char* answer_file, i32 a, i32 b, i32 scheme, i32 time_limit_ms) {
  return detail::Call<i32(SHOPLINK_HOSTCALL*)(const char*, const char*, i32, i32, i32, i32)>(
      HostOp::HttpGetToFile, url, answer_file, a, b, scheme, time_limit_ms);
}

// Runs a program with the argument text and returns its exit code.
inline i32 RunProgram(i32 a, const char* program, const char* program_again, const char* arguments, i32 b) {
  return detail::Call<i32(SHOPLINK_HOSTCALL*)(i32, const char*, const char*, const char*, i32)>(
      HostOp::RunProgram, a, program, program_again, arguments, b);
}

// --- Universal import -------------------------------------------------------------

inline i32 SaveImportDefinition(const void* definition, const char* name) {
  return detail::Call<i32(SHOPLINK_HOSTCALL*)(const void*, const char*)>(HostOp::SaveImportDefinition, definition,
                                                                         name);
}

inline i32 RunUniversalImport(i32 silent, const char* definition_name, i32 mode_bits, i32 a, i32 b, i32 c, i32 d) {
  return detail::Call<i32(SHOPLINK_HOSTCALL*)(i32, const char*, i32, i32, i32, i32, i32)>(
      HostOp::RunUniversalImport, silent, definition_name, mode_bits, a, b, c, d);
}

}  // namespace shoplink::host
