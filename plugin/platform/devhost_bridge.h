// The bridge through which the Linux build of the plug-in reaches the
// development host for what Windows itself would answer on Windows.
//
// The development host's executable exports shoplink_devhost_bridge(); the
// plug-in resolves it when it is loaded. Plain C so that both sides agree on
// the layout whatever compiler built them.
#pragma once

#include <stdint.h>
#include <wchar.h>

#ifdef __cplusplus
extern "C" {
#endif

enum { SHOPLINK_DEVHOST_BRIDGE_VERSION = 1 };

typedef struct ShoplinkDevhostBridge {
  uint32_t version;
  // GetModuleHandleA: the host module for its name, null for any other.
  void* (*find_loaded_module)(const char* name);
  // GetProcAddress by ordinal; a null module means the main executable.
  void (*(*find_export_by_ordinal)(void* module, uint16_t ordinal))(void);
  int (*debugger_present)(void);
  void (*debug_output)(const char* text);
  void (*pause)(uint32_t milliseconds);
  // The process arguments as the host was started with them; may be null.
  const wchar_t* const* (*wide_arguments)(void);
} ShoplinkDevhostBridge;

const ShoplinkDevhostBridge* shoplink_devhost_bridge(void);

#ifdef __cplusplus
}
#endif
