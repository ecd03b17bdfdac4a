// A host file-name object owned by the plug-in: made from a name and a mode
// (InitHostFileName) and destroyed on every path out of its scope
// (DestroyHostFileName).
#pragma once

#include "frame/host_api.h"

namespace shoplink::transport {

// Modes of InitHostFileName the plug-in names itself; image paths and remote
// names take the host's own value (ImageNameMode).
inline constexpr host::i32 kWorkingFileMode = 1;  // a file of the host's working directory

// The mode GetFileNameModeRef points to; 0 when the host gives no cell.
inline host::i32 ImageNameMode() {
  const host::i32* mode = host::GetFileNameModeRef();
  return mode != nullptr ? *mode : 0;
}

class HostFileNameObject {
 public:
  HostFileNameObject(const char* name, host::i32 mode) { host::InitHostFileName(&object_, name, mode); }
  ~HostFileNameObject() { host::DestroyHostFileName(&object_); }
  HostFileNameObject(const HostFileNameObject&) = delete;
  HostFileNameObject& operator=(const HostFileNameObject&) = delete;

  host::HostFileName* get() { return &object_; }
  // The host's full path of the name; the object owns the text.
  const char* path() { return host::GetHostFilePath(&object_); }

 private:
  host::HostFileName object_{};
};

}  // namespace shoplink::transport
