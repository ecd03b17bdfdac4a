// Test support: a stand-in for a program the host runs, put first on PATH
// for one test. It writes its arguments (each followed by a NUL) to a file
// and ends with the exit code it is told.
#pragma once

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace shoplink::testing {

class StandInProgram {
 public:
  StandInProgram(const std::filesystem::path& folder, const std::string& name) : folder_(folder / "standin-bin") {
    std::filesystem::create_directories(folder_);
    const std::filesystem::path script = folder_ / name;
    std::ofstream(script) << "#!/bin/sh\n"
                             "for a in \"$@\"; do printf '%s\\000' \"$a\"; done > '"
                          << (folder_ / "arguments").string()
                          << "'\n"
                             "exit $(cat '"
                          << (folder_ / "code").string() << "')\n";
    chmod(script.c_str(), 0755);
    SetExitCode(0);
    const char* path = std::getenv("PATH");
    previous_path_ = path != nullptr ? path : "";
    setenv("PATH", (folder_.string() + ":" + previous_path_).c_str(), 1);
  }
  ~StandInProgram() { setenv("PATH", previous_path_.c_str(), 1); }
  StandInProgram(const StandInProgram&) = delete;
  StandInProgram& operator=(const StandInProgram&) = delete;

  void SetExitCode(int code) const { std::ofstream(folder_ / "code") << code << "\n"; }

  // The arguments of the last run, argument 0 left out.
  std::vector<std::string> Arguments() const {
    std::ifstream in(folder_ / "arguments", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    std::vector<std::string> arguments;
    std::size_t start = 0;
    for (std::size_t end; (end = bytes.find('\0', start)) != std::string::npos; start = end + 1) {
      arguments.push_back(bytes.substr(start, end - start));
    }
    return arguments;
  }

 private:
  std::filesystem::path folder_;
  std::string previous_path_;
};

}  // namespace shoplink::testing
