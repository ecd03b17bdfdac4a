// The connection record that FtpConnect receives: 584 bytes, packed.
//
//   offset   0  4 bytes    0
//   offset   4  61 bytes   host name, zero-terminated
//   offset  65  uint16     port; 0 means the standard port 21
//   offset  67  61 bytes   user name
//   offset 128  61 bytes   password
//   offset 189  129 bytes  remote directory
//   offset 318  int16      passive mode when non-zero
//   offset 320  264 bytes  0
#pragma once

#include <cstddef>

#include "devhost/core/network/network.h"

namespace devhost::network {

inline constexpr std::size_t kFtpRecordSize = 584;
inline constexpr std::size_t kFtpHostOffset = 4, kFtpHostWidth = 61;
inline constexpr std::size_t kFtpPortOffset = 65;
inline constexpr std::size_t kFtpUserOffset = 67, kFtpUserWidth = 61;
inline constexpr std::size_t kFtpPasswordOffset = 128, kFtpPasswordWidth = 61;
inline constexpr std::size_t kFtpDirectoryOffset = 189, kFtpDirectoryWidth = 129;
inline constexpr std::size_t kFtpPassiveOffset = 318;

// The account the record describes. A text that fills its field without a
// terminator is taken up to the field's end.
FtpAccount ReadFtpConnectionRecord(const void* record);

}  // namespace devhost::network
