// Shop transport: how documents and images reach the shop's server (the
// host's FTP client, or the transfer tool "curl" for one installation), how
// the shop's scripts are called, and how their one-file answers are read.
//
// Everything runs on the host's thread inside the calling action. Nothing
// here shows a message except UploadWithTransferTool; the callers report
// failures in their own words.
#pragma once

#include <cstddef>
#include <cstdint>

#include "config/shop_settings.h"
#include "transport/ftp_connection_record.h"
#include "transport/host_file_name.h"

namespace shoplink::transport {

// --- Upload through the host's FTP client ------------------------------------------

// Zeroes `record` and fills it from server set `server_set` (2 or 3 that set,
// any other number set 1): host, user, password, remote directory and
// passive flag of the set; the port only for set 1 (PortFTP), else 0.
void FillFtpConnection(FtpConnectionRecord* record, const config::ShopSettings& settings, int server_set);

// One upload through the host's FTP client. The record lives in the object,
// for as long as the caller keeps it, and its password is wiped when the
// object goes; keep it until the upload's FtpDisconnect.
//
//   HostFtpUpload upload;              // the zeroed record
//   ...status box...
//   if (!upload.Connect(settings, 1)) ...;
//   if (!PutWorkingFile("data.xml")) ...;
//   DisconnectHostFtp();
class HostFtpUpload {
 public:
  HostFtpUpload();
  ~HostFtpUpload();
  HostFtpUpload(const HostFtpUpload&) = delete;
  HostFtpUpload& operator=(const HostFtpUpload&) = delete;

  // FtpReset (0, 0), FillFtpConnection for the set, FtpConnect (record, 1).
  // True when the host connected. A failed connect needs no FtpDisconnect
  // (callers call it only where their action says so).
  bool Connect(const config::ShopSettings& settings, int server_set);

  const FtpConnectionRecord& record() const { return record_; }

 private:
  FtpConnectionRecord record_;
};

// Sends the working file `file_name` (a bare name in the host's working
// directory) into the connection's remote directory under the same name:
// one file-name object of mode 1 as the local and the remote name. True
// when the host sent it.
bool PutWorkingFile(const char* file_name);

// FtpPutFile with the two objects as local and remote name, 0, 1, 0. True
// when the host sent the file.
bool PutFile(HostFileNameObject& local, HostFileNameObject& remote);

// Makes `directory` (imgDir) the one the next files land in: a file-name
// object of the host's image mode, FtpChangeDir (object, 1). True on success.
bool ChangeRemoteDirectory(const char* directory);

// Sends one image: two file-name objects of the host's image mode, from the
// full local path and from the remote name. True when the host sent it.
bool PutImage(const char* local_path, const char* remote_name);

// FtpDisconnect.
void DisconnectHostFtp();

// --- Script calls and answers --------------------------------------------------------

// A request URL holds at most 459 characters (no scheme in front).
inline constexpr std::size_t kScriptUrlSize = 460;
inline constexpr std::int32_t kScriptTimeLimitMs = 120000;
inline constexpr std::int32_t kSchemeHttps = 1;
inline constexpr std::int32_t kSchemeHttp = 2;

// The request URL of a script: web host, "/", script directory and path of
// the set, then "?" (or "&" when a "?" is already there) with
// "authKey=<AuthKey>", or "noAuthKey=1" for an empty key, then "&s=<n>" for
// a workstation number n above 0. False, with `url` empty, when the URL
// would not fit its 459 characters: it is never cut.
bool BuildScriptUrl(char (&url)[kScriptUrlSize], const char* script_path, const config::ShopSettings& settings,
                    int server_set);

// Has the host fetch the script's URL (scheme 1 HTTPS when CzyHTTPS is not
// 0, else 2 HTTP; time limit 120,000 ms) into the working file
// `answer_file`. Non-zero when the host received the answer and wrote it to
// the file; 0 otherwise. A URL that would not fit is not sent at all and
// gives 0, as a failed call does (a cut URL could carry a wrong key, status
// or remark). Shows nothing.
std::int32_t CallShopScript(const char* script_path, const char* answer_file, config::ShopSettings settings,
                            int server_set);

// Converts "impre.txt" in place from UTF-8 to host text: afterwards it holds
// the bytes EF BB BF, then the answer's lines converted, each with its line
// end. A missing "impre.txt" becomes an empty one (without the three bytes).
// Returns true when converted. When the conversion cannot be completed (the
// scratch file "Temp.$$$" cannot be opened, the two line buffers cannot be
// had, or the scratch file cannot be written whole, as on a full disk),
// "impre.txt" stays as it came from the shop, the scratch file is removed
// and the result is false; the caller shows the answer all the same, in the
// shop's UTF-8.
bool ConvertAnswerFile();

// The line buffer ReadAnswerVerdict reads into; zero-filled by the caller.
inline constexpr std::size_t kAnswerBufferSize = 205825;

// A one-line answer: an error with its text, a success with its payload, or
// neither. The text points into the caller's buffer.
struct AnswerVerdict {
  enum class Kind { kNone, kError, kSuccess };
  Kind kind = Kind::kNone;
  // kError: everything after the first "ERR", line end included.
  // kSuccess: from the third character after "OK" to the line end; empty
  // when nothing follows. kNone: null.
  const char* text = nullptr;
};

// Reads the answer line of the converted "impre.txt" into `buffer`
// (kAnswerBufferSize bytes): lines that start with the byte 0xEF or hold at
// most 3 characters (line end included) are passed over; the first other
// line, or the last line of the file, is the answer line. "ERR" anywhere in
// it makes an error (looked for first), else "OK" a success, else none. A
// missing file gives none. The buffer's line may be cut at the first line
// end after "OK".
AnswerVerdict ReadAnswerVerdict(char* buffer);

// --- Upload through the transfer tool ------------------------------------------------

// Sends the working file `file_name` with the program "curl" run by the
// host: " -k "ftp://<host><directory>/" -u "<user>:<password>" -T
// "<work directory><file_name>"", each value quoted by the Windows
// command-line rules so that it reaches the tool as exactly one argument.
// Returns 1 when the tool ended with exit code 0. Otherwise appends an entry
// with the date, the code and the argument text (the password replaced by
// "****") to "curl.log", shows the message for the code, and returns 0.
int UploadWithTransferTool(const char* file_name, const char* ftp_host, const char* user, const char* password,
                           const char* remote_directory);

}  // namespace shoplink::transport
