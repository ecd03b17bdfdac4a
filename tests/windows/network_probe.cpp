// network-probe.exe: the Windows development host's network client (WinINet)
// called directly, one call a line of output, for wine_network.py.
//
//   network-probe [--ftp-standard-port N] ftp HOST PORT USER PASSWORD DIRECTORY LOCAL_FILE REMOTE_NAME passive|active
//   [CD_DIRECTORY] network-probe http URL ANSWER_FILE TIME_LIMIT_MS
//
// Prints "<call>: ok" or "<call>: failed: <reason>" for each call made, and
// for http whether the answer file exists afterwards.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "devhost/core/host_state.h"
#include "devhost/core/network/network.h"

namespace network = devhost::network;

namespace {

void Print(const char* call, const network::Outcome& outcome) {
  if (outcome.ok) {
    std::printf("%s: ok\n", call);
  } else {
    std::printf("%s: failed: %s\n", call, outcome.reason.c_str());
  }
}

int Ftp(int argc, char** argv) {
  if (argc != 10 && argc != 11) return 2;
  network::FtpAccount account;
  account.host = argv[2];
  account.port = static_cast<std::uint16_t>(std::atoi(argv[3]));
  account.user = argv[4];
  account.password = argv[5];
  account.directory = argv[6];
  account.passive = std::string(argv[9]) == "passive";
  network::Outcome opened = network::FtpOpen(account);
  Print("open", opened);
  if (!opened.ok) {
    Print("upload without a connection", network::FtpUpload(argv[7], argv[8]));
    return 0;
  }
  if (argc == 11) Print("cd", network::FtpEnterDirectory(argv[10]));
  Print("upload", network::FtpUpload(argv[7], argv[8]));
  network::FtpClose();
  std::printf("open after close: %s\n", network::FtpIsOpen() ? "yes" : "no");
  return 0;
}

int Http(int argc, char** argv) {
  if (argc != 5) return 2;
  Print("fetch", network::HttpFetch(argv[2], argv[3], std::atol(argv[4])));
  std::FILE* file = std::fopen(argv[3], "rb");
  std::printf("answer file: %s\n", file != nullptr ? "present" : "absent");
  if (file != nullptr) std::fclose(file);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 2 && std::string(argv[1]) == "--ftp-standard-port") {
    devhost::Options().ftp_standard_port = static_cast<std::uint16_t>(std::atoi(argv[2]));
    argc -= 2;
    argv += 2;
  }
  std::string command = argc > 1 ? argv[1] : "";
  int result = command == "ftp" ? Ftp(argc, argv) : command == "http" ? Http(argc, argv) : 2;
  if (result == 2) std::fprintf(stderr, "usage: see network_probe.cpp\n");
  std::fflush(stdout);
  return result;
}
