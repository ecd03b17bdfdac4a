// Test support: a fresh installation folder entered for one test, its files,
// and what the development host recorded meanwhile.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "devhost/core/host_files.h"
#include "devhost/core/host_memory.h"
#include "devhost/core/host_state.h"
#include "devhost/core/installation.h"
#include "devhost/core/ui/transcript.h"

namespace shoplink::testing {

// Enters a new empty folder (with the local directory) for the test and
// leaves it afterwards; checks that no host file or block was left behind.
class ScratchInstallation : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = std::filesystem::current_path();
    // A short name: the settings' paths in the local directory are limited.
    static int tests = 0;
    folder_ =
        std::filesystem::temp_directory_path() / ("sl" + std::to_string(getpid()) + "_" + std::to_string(++tests));
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_ / devhost::kLocalDirectoryName);
    std::filesystem::current_path(folder_);
    open_files_ = devhost::OpenHostFileCount();
    live_blocks_ = devhost::LiveBlockCount();
    ui_events_ = devhost::ui::Events().size();
  }
  void TearDown() override {
    EXPECT_EQ(devhost::OpenHostFileCount(), open_files_) << "a host file was left open";
    EXPECT_EQ(devhost::LiveBlockCount(), live_blocks_) << "a host block was not freed";
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(folder_);
  }

  static void WriteFile(const std::string& name, const std::string& content) {
    std::ofstream(name, std::ios::binary) << content;
  }
  static std::string ReadFile(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static bool Exists(const std::string& name) { return std::filesystem::exists(name); }

  // The user-interface events (kind "message", "fatal-error", ...) since the
  // test began; the transcript's "table-hook" lines (calls that reached the
  // host's own table hooks) are not the user interface and are left out.
  std::vector<devhost::ui::UiEvent> UiEventsSinceStart() const {
    const auto& events = devhost::ui::Events();
    std::vector<devhost::ui::UiEvent> shown;
    for (auto at = events.begin() + static_cast<long>(ui_events_); at != events.end(); ++at) {
      if (at->kind != "table-hook") shown.push_back(*at);
    }
    return shown;
  }

  std::filesystem::path folder_;

 private:
  std::filesystem::path previous_;
  std::size_t open_files_ = 0;
  std::size_t live_blocks_ = 0;
  std::size_t ui_events_ = 0;
};

// True when `bytes` is well-formed UTF-8 (no overlong forms, no surrogates,
// nothing above U+10FFFF).
inline bool IsValidUtf8(const std::string& bytes) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    std::size_t extra;
    char32_t code;
    if (lead < 0x80) {
      ++i;
      continue;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      extra = 1, code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      extra = 2, code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      extra = 3, code = lead & 0x07;
    } else {
      return false;
    }
    if (i + extra >= bytes.size()) return false;
    for (std::size_t k = 1; k <= extra; ++k) {
      const auto next = static_cast<unsigned char>(bytes[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      code = (code << 6) | (next & 0x3F);
    }
    if ((extra == 2 && code < 0x800) || (extra == 3 && (code < 0x10000 || code > 0x10FFFF)) ||
        (code >= 0xD800 && code <= 0xDFFF)) {
      return false;
    }
    i += extra + 1;
  }
  return true;
}

}  // namespace shoplink::testing
