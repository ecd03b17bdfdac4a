// The objects the development host shares with the plug-in, in the layouts
// the plug-in expects.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "platform/calling_convention.h"

namespace devhost {

using i16 = std::int16_t;
using i32 = std::int32_t;
using u32 = std::uint32_t;

// The host's file handle is the C runtime's FILE.
using HostFile = std::FILE;

// A file holder, in the plug-in's 16 bytes: the file it still owns.
struct FileHolder {
  HostFile* file;
};
static_assert(sizeof(FileHolder) <= 16);

class FileNameState;

// A host file-name object, in the plug-in's 32 bytes: the host's state lives
// on the heap and the object points to it.
struct HostFileName {
  FileNameState* state;
};
static_assert(sizeof(HostFileName) <= 32);

class CursorState;

// A cursor, in the plug-in's 192 bytes.
struct Cursor {
  CursorState* state;
};
static_assert(sizeof(Cursor) <= 192);

using EventHandler = i32(SHOPLINK_HOSTCALL*)(i32, i32);
// A table hook's argument: 32 bits on the 32-bit build, a pointer's width on
// Linux, where some arguments carry pointers.
using HookArgument = std::intptr_t;
using TableHook = i32(SHOPLINK_HOSTCALL*)(HookArgument, HookArgument, HookArgument, HookArgument, HookArgument,
                                          HookArgument, HookArgument, HookArgument, HookArgument, HookArgument,
                                          HookArgument);

// A table descriptor: the 16-bit record size at offset 6, the record buffer
// at offset 8 and the table hook at offset 104, the rest the host's own.
struct TableDescriptor {
  std::int16_t number;
  std::uint8_t reserved0[4];
  std::int16_t record_size;
  unsigned char* record;
  std::uint8_t reserved1[104 - 8 - sizeof(unsigned char*)];
  TableHook hook;
  std::int32_t mode;
};
static_assert(offsetof(TableDescriptor, record_size) == 6);
static_assert(offsetof(TableDescriptor, record) == 8);
static_assert(offsetof(TableDescriptor, hook) == 104);

}  // namespace devhost
