// The record with which the plug-in opens an FTP connection through the
// host (FtpConnect): 584 bytes, packed, so the 16-bit port stands at the odd
// offset 65.
#pragma once

#include <cstddef>
#include <cstdint>

namespace shoplink::transport {

#pragma pack(push, 1)
struct FtpConnectionRecord {
  std::uint32_t reserved_start;  // 0
  char host[61];                 // FTP host name
  std::uint16_t port;            // PortFTP of server set 1; 0 for sets 2 and 3
  char user[61];
  char password[61];
  char directory[129];              // remote directory; the setting holds at most 100 characters
  std::int16_t passive;             // the set's passive-mode setting
  unsigned char reserved_end[264];  // 0
};
#pragma pack(pop)

static_assert(offsetof(FtpConnectionRecord, reserved_start) == 0);
static_assert(offsetof(FtpConnectionRecord, host) == 4);
static_assert(offsetof(FtpConnectionRecord, port) == 65);
static_assert(offsetof(FtpConnectionRecord, user) == 67);
static_assert(offsetof(FtpConnectionRecord, password) == 128);
static_assert(offsetof(FtpConnectionRecord, directory) == 189);
static_assert(offsetof(FtpConnectionRecord, passive) == 318);
static_assert(offsetof(FtpConnectionRecord, reserved_end) == 320);
static_assert(sizeof(FtpConnectionRecord) == 584);

}  // namespace shoplink::transport
