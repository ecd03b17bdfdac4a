// Objects the host and the plug-in exchange, as the host lays them out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/calling_convention.h"

namespace shoplink::host {

// The host's C-runtime file handle. Opaque to the plug-in.
struct HostFile;

// A scan over a host table. The plug-in owns the storage; the host keeps its
// state inside. 192 bytes, as the host expects.
struct HostCursor {
  alignas(8) unsigned char storage[192];
};

// A host file-name object, made from a name and a mode and destroyed after
// use. The plug-in owns the storage.
struct HostFileName {
  alignas(8) unsigned char storage[32];
};

// Holds an open host file until the plug-in takes it out; closes a file that
// was never taken out.
struct FileHolder {
  alignas(8) unsigned char storage[16];
};

// A host table descriptor. Only the fields at fixed offsets are read.
struct TableDescriptor;

inline constexpr std::size_t kDescriptorRecordSizeOffset = 6;
inline constexpr std::size_t kDescriptorRecordBufferOffset = 8;
inline constexpr std::size_t kDescriptorHookOffset = 104;

// The 16-bit record size, read as signed.
inline std::int16_t RecordSizeOf(const TableDescriptor* descriptor) {
  std::int16_t size;
  std::memcpy(&size, reinterpret_cast<const unsigned char*>(descriptor) + kDescriptorRecordSizeOffset, sizeof size);
  return size;
}

// The table's current record, which scans and loads fill.
inline unsigned char* RecordBufferOf(const TableDescriptor* descriptor) {
  unsigned char* buffer;
  std::memcpy(&buffer, reinterpret_cast<const unsigned char*>(descriptor) + kDescriptorRecordBufferOffset,
              sizeof buffer);
  return buffer;
}

// One argument of a table hook: a 32-bit value on the host's 32-bit
// platform. Some arguments carry pointers (the rows of the host's list), so
// the Linux build widens every argument to a pointer's size; this is the one
// place that says so.
using HookArgument = std::intptr_t;

// A table hook: eleven arguments, a 32-bit result.
using TableHook = std::int32_t(SHOPLINK_HOSTCALL*)(HookArgument, HookArgument, HookArgument, HookArgument, HookArgument,
                                                   HookArgument, HookArgument, HookArgument, HookArgument, HookArgument,
                                                   HookArgument);

inline TableHook HookOf(const TableDescriptor* descriptor) {
  TableHook hook;
  std::memcpy(&hook, reinterpret_cast<const unsigned char*>(descriptor) + kDescriptorHookOffset, sizeof hook);
  return hook;
}

inline void SetHookOf(TableDescriptor* descriptor, TableHook hook) {
  std::memcpy(reinterpret_cast<unsigned char*>(descriptor) + kDescriptorHookOffset, &hook, sizeof hook);
}

// A handler of a host event: two 32-bit values in, a 32-bit result out.
using HostEventHandler = std::int32_t(SHOPLINK_HOSTCALL*)(std::int32_t, std::int32_t);

// A menu action: no arguments, a 32-bit result.
using MenuAction = std::int32_t(SHOPLINK_HOSTCALL*)();

// Code pages of ConvertCodePage and ConvertTextInPlace.
inline constexpr std::int32_t kHostCodePage = 1;     // Mazovia
inline constexpr std::int32_t kWindowsCodePage = 3;  // Windows-1250
inline constexpr std::int32_t kUtf8 = 6;

}  // namespace shoplink::host
