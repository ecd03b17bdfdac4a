/*
 * Runs programs as child processes from an argument list, with a pipe on their standard output,
 * and builds the life of a test shop on that. Spawn starts a process and Wait reaps it. RunCommand
 * reads the output to its end before it reaps, while the ReferenceShop constructor reads one line
 * and leaves the process running until the destructor signals it. SetAnswer and Show do not talk
 * to that running process: they start the same program again on the same data folder, which is
 * what links them to the shop.
 */
#include "reference_shop.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <regex>

extern char** environ;

namespace shoplink::e2e {
namespace {

// The two fields can fail apart: a pid of -1 with an open output means that the pipe was made but
// the program did not start.
struct Child {
  pid_t pid = -1;
  int output = -1;  // read end of the child's standard output
};

// The list must hold at least the program's name, since argv[0] is what gets looked up along PATH.
Child Spawn(const std::vector<std::string>& arguments) {
  Child child;
  int pipe_ends[2];
  if (pipe(pipe_ends) != 0) return child;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipe_ends[1], STDOUT_FILENO);
  // After the dup2 the child needs neither original pipe end; standard output is its one way into
  // the pipe.
  posix_spawn_file_actions_addclose(&actions, pipe_ends[0]);
  posix_spawn_file_actions_addclose(&actions, pipe_ends[1]);
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  // The pid is set back to -1 because posix_spawnp leaves it unspecified when it fails.
  if (posix_spawnp(&child.pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) child.pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  // The parent's copy of the write end must go, or a read would never see the end of the output
  // after the child exits.
  close(pipe_ends[1]);
  child.output = pipe_ends[0];
  return child;
}

// Gives the exit code, or -1 when a signal ended the process or waitpid failed. A wait interrupted
// by a signal is taken up again.
int Wait(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Gives 0 when the name is not in the line. The closing quote is part of the pattern, so "http"
// does not match the "https" entry: from "http": {"port": 8080 it reads 8080.
int PortOf(const std::string& line, const std::string& name) {
  std::smatch match;
  if (!std::regex_search(line, match, std::regex("\"" + name + "\": \\{\"port\": ([0-9]+)"))) return 0;
  return std::stoi(match[1]);
}

}  // namespace

CommandResult RunCommand(const std::vector<std::string>& arguments) {
  CommandResult result;
  Child child = Spawn(arguments);
  if (child.pid < 0) {
    if (child.output >= 0) close(child.output);
    return result;
  }
  char buffer[4096];
  ssize_t count;
  while ((count = read(child.output, buffer, sizeof buffer)) > 0) result.output.append(buffer, count);
  close(child.output);
  // Waiting comes after the reading: a child with more output than the pipe holds would block on
  // its write and never exit.
  result.exit_code = Wait(child.pid);
  return result;
}

Certificate MakeLocalhostCertificate(const std::filesystem::path& folder) {
  Certificate made{folder / "shop-cert.pem", folder / "shop-key.pem"};
  // "-nodes" leaves the key without a passphrase and "-batch" stops questions, so nothing waits
  // for input. The subjectAltName is there because TLS clients check the host name against it.
  RunCommand({"openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
              "-keyout", made.key.string(), "-out", made.certificate.string(), "-days", "2", "-subj", "/CN=localhost",
              "-addext", "subjectAltName=DNS:localhost", "-batch"});
  return made;
}

ReferenceShop::ReferenceShop(const std::filesystem::path& data, const ShopOptions& options) : data_(data) {
  std::vector<std::string> arguments = {
      REFSHOP_PROGRAM, "serve",          "--data",       data.string(),      "--user",    options.user,
      "--password",    options.password, "--script-dir", options.script_dir, "--doc-dir", options.doc_dir};
  if (options.auth_key.empty()) {
    arguments.push_back("--no-auth-key");
  } else {
    arguments.insert(arguments.end(), {"--auth-key", options.auth_key});
  }
  // Port 0 asks the system for a free port; the real number comes back in the listening line.
  if (options.https != nullptr) {
    arguments.insert(arguments.end(), {"--https-port", "0", "--cert", options.https->certificate.string(), "--key",
                                       options.https->key.string()});
  }
  arguments.insert(arguments.end(), options.extra.begin(), options.extra.end());
  Child child = Spawn(arguments);
  pid_ = child.pid;
  if (pid_ < 0) return;
  // The first line says where it listens; the rest is for people.
  char c;
  while (read(child.output, &c, 1) == 1 && c != '\n') listening_line.push_back(c);
  // The shop writes only a few lines more; the pipe holds them until the
  // shop has stopped.
  output_ = child.output;
  // A service the line does not name keeps port 0, and ok() goes by the FTP port alone.
  ftp_port = PortOf(listening_line, "ftp");
  http_port = PortOf(listening_line, "http");
  https_port = PortOf(listening_line, "https");
}

ReferenceShop::~ReferenceShop() {
  // The guard matters: kill with a pid of -1 would signal every process the user may signal. The
  // pipe is closed after the wait, so the shop can still write while it stops.
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    Wait(pid_);
  }
  if (output_ >= 0) close(output_);
}

bool ReferenceShop::SetAnswer(const std::string& script, const char* text) const {
  std::vector<std::string> arguments = {REFSHOP_PROGRAM, "answer", "--data", data_.string(), script};
  // A null text and an empty one differ: the empty one is passed on as an empty argument.
  if (text != nullptr) {
    arguments.emplace_back(text);
  } else {
    arguments.emplace_back("--clear");
  }
  return RunCommand(arguments).exit_code == 0;
}

std::string ReferenceShop::Show() const {
  const std::string json = RunCommand({REFSHOP_PROGRAM, "show", "--data", data_.string(), "--json"}).output;
  // Without the layout's white space, so that tests can look for a piece.
  std::string compact;
  bool in_string = false;
  for (std::size_t i = 0; i < json.size(); ++i) {
    char c = json[i];
    if (in_string) {
      compact.push_back(c);
      // An escaped character is copied together with its backslash, so the quote in \" does not
      // end the string and later spaces inside it survive.
      if (c == '\\' && i + 1 < json.size()) {
        compact.push_back(json[++i]);
      } else if (c == '"') {
        in_string = false;
      }
    } else if (c == '"') {
      in_string = true;
      compact.push_back(c);
    } else if (c != ' ' && c != '\n' && c != '\t' && c != '\r') {
      compact.push_back(c);
    }
  }
  return compact;
}

// Escapes quotes and backslashes and copies all other bytes as they are: a"b becomes "a\"b".
std::string JsonString(const std::string& text) {
  std::string json = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') json.push_back('\\');
    json.push_back(c);
  }
  return json + "\"";
}

}  // namespace shoplink::e2e
