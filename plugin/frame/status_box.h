// A status box (MessageBox style 0x200) that stays open for the length of a
// scope and is closed with CloseMessageBox on every path out of it.
#pragma once

#include <cstdint>

#include "frame/host_api.h"
#include "text/format.h"

namespace shoplink::catalog {

inline constexpr std::int32_t kStatusBoxStyle = 0x200;

class StatusBox {
 public:
  StatusBox(const char* title, const char* text) { host::MessageBox(title, text, kStatusBoxStyle); }
  // A text the host formats from `format` and its arguments.
  template <typename... Args>
  static StatusBox Formatted(const char* title, const char* format, Args... args) {
    text::FormattedMessageBox(title, format, kStatusBoxStyle, args...);
    return StatusBox();
  }
  StatusBox(const StatusBox&) = delete;
  StatusBox& operator=(const StatusBox&) = delete;
  ~StatusBox() { host::CloseMessageBox(); }

 private:
  StatusBox() = default;
};

}  // namespace shoplink::catalog
