// Who the plug-in is and where its host is: set once while the module loads.
#pragma once

#include <cstdint>

#include "platform/calling_convention.h"

namespace shoplink::frame {

// The host's feature entry: (1, 1) asks for the missing feature bits.
using HostFeatureQueryFn = std::uint32_t(SHOPLINK_HOSTCALL*)(std::int32_t, std::int32_t);

inline constexpr std::size_t kModuleFilePathCapacity = 300;

// The early attach hook. Acts only for reason 1 (process attach): keeps the
// module handle and file name, finds the host module "TORLEN" and its feature
// entry. Always returns true.
bool OnModuleLoad(void* instance, std::uint32_t reason, void* reserved);

// The module handle the loader gave the plug-in.
void* Instance();

// The module's full file name, at most 299 characters.
const char* FilePath();

// FilePath after its last backslash, then after its last forward slash.
const char* FileName();

// The handle of the host module, or null when the process has no module of
// that name (the host's operations are then looked up in the main program).
void* HostModule();

// The feature entry: from the host module at load, replaced by the entry the
// host hands to the attach export. May be null.
HostFeatureQueryFn HostFeatureQuery();
void SetHostFeatureQuery(HostFeatureQueryFn query);

// The part of a module path that names the file (see FileName).
const char* FileNamePart(const char* path);

}  // namespace shoplink::frame
