// The host's URL fetch on libcurl.
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "devhost/core/host_state.h"
#include "devhost/core/network/curl_support.h"
#include "devhost/core/network/network.h"

namespace devhost::network {
namespace {

constexpr long kMaximumRedirects = 5;

std::size_t WriteToFile(char* data, std::size_t size, std::size_t count, void* file) {
  return std::fwrite(data, size, count, static_cast<std::FILE*>(file)) * size;
}

// Removes a file, never a directory of that name (as DeleteFile on
// Windows): the answer then cannot take its place and the fetch fails.
void RemoveFile(const std::string& path) {
  std::error_code ignored;
  if (std::filesystem::is_directory(std::filesystem::symlink_status(path, ignored))) return;
  std::filesystem::remove(path, ignored);
}

}  // namespace

Outcome HttpFetch(const std::string& url, const std::string& file_path, long time_limit_ms) {
  // An earlier answer must not pass for this one, whatever happens below.
  RemoveFile(file_path);
  bool secure = url.rfind("https://", 0) == 0;
  if (!secure && url.rfind("http://", 0) != 0) return Outcome::Failure("not an HTTP or HTTPS address");

  curl::Easy easy;
  if (!easy) return Outcome::Failure("libcurl could not make a handle");
  // The body goes to a file of its own first and takes the answer's name only
  // when it arrived whole with a success status.
  std::string partial = file_path + ".part";
  std::FILE* file = std::fopen(partial.c_str(), "wb");
  if (file == nullptr) return Outcome::Failure("cannot write the answer file " + file_path);

  curl::OptionSetter options(easy);
  options.Set(CURLOPT_URL, url.c_str())
      .Set(CURLOPT_PROTOCOLS_STR, secure ? "https" : "http")
      // A redirection may lead from HTTP to HTTPS, never back.
      .Set(CURLOPT_REDIR_PROTOCOLS_STR, secure ? "https" : "http,https")
      .Set(CURLOPT_FOLLOWLOCATION, 1L)
      .Set(CURLOPT_MAXREDIRS, kMaximumRedirects)
      .Set(CURLOPT_NOSIGNAL, 1L)
      .Set(CURLOPT_USERAGENT, "devhost")
      .Set(CURLOPT_SSL_VERIFYPEER, 1L)
      .Set(CURLOPT_SSL_VERIFYHOST, 2L)
      .Set(CURLOPT_WRITEFUNCTION, &WriteToFile)
      .Set(CURLOPT_WRITEDATA, file);
  if (time_limit_ms > 0) options.Set(CURLOPT_TIMEOUT_MS, time_limit_ms);
  const std::string& ca_file = devhost::Options().ca_file;
  if (!ca_file.empty()) options.Set(CURLOPT_CAINFO, ca_file.c_str());

  Outcome outcome = options.Result();
  if (outcome.ok) outcome = easy.Perform();
  long status = 0;
  curl_easy_getinfo(easy.get(), CURLINFO_RESPONSE_CODE, &status);
  bool written = std::fclose(file) == 0;
  if (outcome.ok && (status < 200 || status > 299)) {
    outcome = Outcome::Failure("the server answered with HTTP status " + std::to_string(status));
  }
  if (outcome.ok && !written) outcome = Outcome::Failure("cannot write the answer file " + file_path);
  if (outcome.ok) {
    std::error_code error;
    std::filesystem::rename(partial, file_path, error);
    if (error) outcome = Outcome::Failure("cannot write the answer file " + file_path + ": " + error.message());
  }
  if (!outcome.ok) RemoveFile(partial);
  return outcome;
}

}  // namespace devhost::network
