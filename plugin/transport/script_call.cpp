// Calls of the shop's scripts: the request URL and the host's fetch.
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "frame/host_api.h"
#include "transport/transport.h"

namespace shoplink::transport {
namespace {

// Appends formatted text to the URL; false when it would not fit whole.
[[gnu::format(gnu_printf, 3, 4)]] bool Append(char (&url)[kScriptUrlSize], std::size_t* length, const char* format,
                                              ...) {
  // vsnprintf returns the length the whole text would need, without its terminator, so a result
  // equal to the space left is already too long. With 450 characters in the URL 10 bytes are left:
  // 9 more characters fit, 10 do not. On failure the length stays as it was, but the URL may hold
  // a cut piece.
  std::va_list arguments;
  va_start(arguments, format);
  int written = std::vsnprintf(url + *length, kScriptUrlSize - *length, format, arguments);
  va_end(arguments);
  if (written < 0 || static_cast<std::size_t>(written) >= kScriptUrlSize - *length) return false;
  *length += static_cast<std::size_t>(written);
  return true;
}

const char* Text(const char* text) { return text != nullptr ? text : ""; }

}  // namespace

bool BuildScriptUrl(char (&url)[kScriptUrlSize], const char* script_path, const config::ShopSettings& settings,
                    int server_set) {
  config::ServerSetFields set = config::ServerSetOf(settings, server_set);
  std::size_t length = 0;
  url[0] = '\0';
  bool fits = Append(url, &length, "%s/%s%s", set.web_server, set.script_directory, Text(script_path));
  // The whole text so far is searched, so a path such as "a.php?x=1" is continued with
  // "&authKey=". One key parameter or the other follows in either case, which is why the
  // workstation number can use "&" without a check.
  char separator = std::strchr(url, '?') != nullptr ? '&' : '?';
  if (fits && settings.AuthKey[0] != '\0') {
    fits = Append(url, &length, "%cauthKey=%s", separator, settings.AuthKey);
  } else if (fits) {
    fits = Append(url, &length, "%cnoAuthKey=1", separator);
  }
  if (fits && settings.NrStanowiska > 0) fits = Append(url, &length, "&s=%d", settings.NrStanowiska);
  // A failed piece may have left cut text behind; emptying the URL keeps a caller from using it.
  if (!fits) url[0] = '\0';
  return fits;
}

std::int32_t CallShopScript(const char* script_path, const char* answer_file, config::ShopSettings settings,
                            int server_set) {
  char url[kScriptUrlSize];
  // This 0 is returned before the host is asked for anything, so the answer file is not touched by
  // this call.
  if (!BuildScriptUrl(url, script_path, settings, server_set)) return 0;
  std::int32_t scheme = settings.CzyHTTPS != 0 ? kSchemeHttps : kSchemeHttp;
  return host::HttpGetToFile(url, answer_file, 0, 0, scheme, kScriptTimeLimitMs);
}

}  // namespace shoplink::transport
