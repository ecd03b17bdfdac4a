/*
 * Wraps libcurl so that a refused option and a failed transfer both come back as an Outcome with
 * readable text. Creating an Easy sets the library up first; a caller then tests the handle, sets
 * options, checks OptionSetter::Result and calls Perform. Both failure paths meet in Translate,
 * which joins a fixed phrase with libcurl's own detail.
 */
#include "devhost/core/network/curl_support.h"

#include <mutex>

namespace devhost::network::curl {

void GlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

namespace {

// What each kind of failure means to the person running the host.
const char* Meaning(CURLcode code) {
  switch (code) {
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
      return "the address is not usable";
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
      return "unknown host";
    case CURLE_COULDNT_CONNECT:
      return "no connection to the server";
    case CURLE_LOGIN_DENIED:
      return "the server refused the login";
    case CURLE_REMOTE_ACCESS_DENIED:
      return "the server refused access to the directory or file";
    case CURLE_FTP_WEIRD_SERVER_REPLY:
    case CURLE_FTP_WEIRD_PASV_REPLY:
    case CURLE_FTP_WEIRD_227_FORMAT:
    case CURLE_FTP_CANT_GET_HOST:
    case CURLE_FTP_PORT_FAILED:
    case CURLE_FTP_ACCEPT_FAILED:
    case CURLE_FTP_ACCEPT_TIMEOUT:
      return "the FTP data connection failed";
    case CURLE_UPLOAD_FAILED:
    case CURLE_SEND_ERROR:
    case CURLE_READ_ERROR:
      return "the file could not be sent";
    case CURLE_REMOTE_DISK_FULL:
      return "the server has no room for the file";
    case CURLE_OPERATION_TIMEDOUT:
      return "the time limit passed";
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CONNECT_ERROR:
      return "the server's certificate is not trusted or the secure connection failed";
    case CURLE_TOO_MANY_REDIRECTS:
      return "too many redirections";
    case CURLE_GOT_NOTHING:
    case CURLE_RECV_ERROR:
    case CURLE_PARTIAL_FILE:
      return "the answer did not arrive whole";
    case CURLE_WRITE_ERROR:
      return "the answer could not be stored";
    case CURLE_OUT_OF_MEMORY:
      return "out of memory";
    // A DELE that the server refuses, sent by FtpRemove as a post-transfer command, ends here; the
    // detail that Translate appends then tells the cases apart.
    default:
      return "the transfer failed";
  }
}

}  // namespace

// The buffer is zeroed, so error_text() is an empty text until libcurl writes to it. If no handle
// can be made, handle_ stays null and callers must test the Easy before use.
Easy::Easy() : error_(new char[CURL_ERROR_SIZE]()) {
  GlobalInit();
  handle_.reset(curl_easy_init());
  if (handle_) curl_easy_setopt(handle_.get(), CURLOPT_ERRORBUFFER, error_.get());
}

Outcome Easy::Perform() {
  // An FTP session reuses one handle, and libcurl may fail without writing a detail; text left
  // from an earlier transfer would then be reported for this one.
  error_[0] = '\0';
  CURLcode code = curl_easy_perform(handle_.get());
  return code == CURLE_OK ? Outcome::Success() : Translate(code, error_.get());
}

Outcome OptionSetter::Result() const {
  return code_ == CURLE_OK ? Outcome::Success() : Translate(code_, easy_.error_text());
}

Outcome Translate(CURLcode code, const char* detail) {
  std::string reason = Meaning(code);
  reason += " (";
  // An empty detail falls back to libcurl's general text for the code. A timeout, for example,
  // reads "the time limit passed (<detail>; libcurl error 28)".
  reason += detail != nullptr && *detail != '\0' ? detail : curl_easy_strerror(code);
  reason += "; libcurl error " + std::to_string(static_cast<int>(code)) + ")";
  return Outcome::Failure(reason);
}

std::string PercentEncode(const std::string& text) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string encoded;
  // Unsigned, so that bytes above 0x7F give a table index from 0 to 15: 0xC3 becomes "%C3". A "/"
  // is encoded too, which is why DirectoryPath splits a path before encoding its segments.
  for (unsigned char c : text) {
    bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                      c == '.' || c == '_' || c == '~';
    if (unreserved) {
      encoded.push_back(static_cast<char>(c));
    } else {
      encoded.push_back('%');
      encoded.push_back(kHex[c >> 4]);
      encoded.push_back(kHex[c & 0x0F]);
    }
  }
  return encoded;
}

}  // namespace devhost::network::curl

namespace devhost::network {

// Easy's constructor runs the same guarded setup, so calling this first only moves the work
// earlier.
void InitializeNetwork() { curl::GlobalInit(); }

}  // namespace devhost::network
