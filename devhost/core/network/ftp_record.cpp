/*
 * Decodes the packed connection record into an FtpAccount by copying each field from its fixed
 * offset, so the account keeps no pointer into the record. The caller must supply readable memory
 * up to the last field read.
 */
#include "devhost/core/network/ftp_record.h"

#include <cstdint>
#include <cstring>
#include <string>

namespace devhost::network {
namespace {

std::string TextField(const unsigned char* record, std::size_t offset, std::size_t width) {
  const char* start = reinterpret_cast<const char*>(record + offset);
  // The search stops at the field's width: an unterminated 61-byte host gives 61 characters and
  // never runs into the port.
  const void* end = std::memchr(start, '\0', width);
  return std::string(start, end != nullptr ? static_cast<const char*>(end) - start : width);
}

template <typename Number>
Number NumberField(const unsigned char* record, std::size_t offset) {
  Number value;
  // Copied bytewise because packed fields may be unaligned, as the port at offset 65 is.
  std::memcpy(&value, record + offset, sizeof value);
  return value;
}

}  // namespace

FtpAccount ReadFtpConnectionRecord(const void* record) {
  const auto* bytes = static_cast<const unsigned char*>(record);
  FtpAccount account;
  account.host = TextField(bytes, kFtpHostOffset, kFtpHostWidth);
  account.port = NumberField<std::uint16_t>(bytes, kFtpPortOffset);
  account.user = TextField(bytes, kFtpUserOffset, kFtpUserWidth);
  account.password = TextField(bytes, kFtpPasswordOffset, kFtpPasswordWidth);
  account.directory = TextField(bytes, kFtpDirectoryOffset, kFtpDirectoryWidth);
  account.passive = NumberField<std::int16_t>(bytes, kFtpPassiveOffset) != 0;
  return account;
}

}  // namespace devhost::network
