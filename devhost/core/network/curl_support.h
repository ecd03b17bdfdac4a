// libcurl as the network client uses it: the library set up once, an easy
// handle that cleans itself up, and the one place where a libcurl failure
// becomes an Outcome.
#pragma once

#include <curl/curl.h>

#include <memory>
#include <string>

#include "devhost/core/network/network.h"

namespace devhost::network::curl {

// Sets libcurl up, once per process.
void GlobalInit();

struct EasyDeleter {
  void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};

// An easy handle with its error buffer attached. The buffer lives on the
// heap, so that the handle can move.
class Easy {
 public:
  Easy();
  CURL* get() const { return handle_.get(); }
  explicit operator bool() const { return handle_ != nullptr; }
  const char* error_text() const { return error_.get(); }
  // Performs the transfer set up so far; the Outcome carries the reason.
  Outcome Perform();

 private:
  std::unique_ptr<char[]> error_;
  std::unique_ptr<CURL, EasyDeleter> handle_;
};

// Sets options and remembers the first one libcurl refused, so that a run of
// settings is checked once.
class OptionSetter {
 public:
  explicit OptionSetter(Easy& easy) : easy_(easy) {}
  template <typename Value>
  OptionSetter& Set(CURLoption option, Value value) {
    if (code_ == CURLE_OK) code_ = curl_easy_setopt(easy_.get(), option, value);
    return *this;
  }
  Outcome Result() const;

 private:
  Easy& easy_;
  CURLcode code_ = CURLE_OK;
};

// The failure of a libcurl call in words: what went wrong, libcurl's detail
// and its code. The single translation of libcurl's codes.
Outcome Translate(CURLcode code, const char* detail);

// Percent-encodes every byte but the unreserved ones (letters, digits, "-",
// ".", "_", "~").
std::string PercentEncode(const std::string& text);

}  // namespace devhost::network::curl
