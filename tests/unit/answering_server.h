// Test support: a web server on a free loopback port that answers every
// request with the same body (HTTP/1.1 200) and keeps the request targets.
#pragma once

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace shoplink::testing {

// Runs a loopback listener on one background thread, which the constructor starts and the
// destructor joins. Clients are served one after another: the request is read up to its blank
// line, its target is stored under the mutex, and then the fixed body is sent and the connection
// closed. As the target is stored before the answer goes out, a test that has its answer will find
// the target in Targets().
class AnsweringServer {
 public:
  explicit AnsweringServer(std::string body) : body_(std::move(body)) {
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    listen(listener_, 8);
    // The address was bound with port 0, so the kernel chose a free port; it is read back here for
    // Host().
    socklen_t length = sizeof address;
    getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { Serve(); });
  }
  ~AnsweringServer() {
    // Serve() sees the flag within one 50 ms poll. The listener is closed only after the join, as
    // the thread polls it until then.
    stop_ = true;
    thread_.join();
    close(listener_);
  }
  AnsweringServer(const AnsweringServer&) = delete;
  AnsweringServer& operator=(const AnsweringServer&) = delete;

  // "127.0.0.1:<port>", a web host for the settings.
  std::string Host() const { return "127.0.0.1:" + std::to_string(port_); }

  std::vector<std::string> Targets() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return targets_;
  }

 private:
  void Serve() {
    while (!stop_) {
      pollfd waiting{listener_, POLLIN, 0};
      if (poll(&waiting, 1, 50) <= 0) continue;
      int client = accept(listener_, nullptr, nullptr);
      if (client < 0) continue;
      std::string request;
      char buffer[4096];
      while (request.find("\r\n\r\n") == std::string::npos) {
        ssize_t count = read(client, buffer, sizeof buffer);
        if (count <= 0) break;
        request.append(buffer, static_cast<std::size_t>(count));
      }
      const std::size_t first_space = request.find(' ');
      // For "GET /a?b=1 HTTP/1.1" the spaces are at 3 and 10, so the target is the 6 characters
      // from index 4.
      const std::size_t second_space = request.find(' ', first_space + 1);
      if (first_space != std::string::npos && second_space != std::string::npos) {
        std::lock_guard<std::mutex> lock(mutex_);
        targets_.push_back(request.substr(first_space + 1, second_space - first_space - 1));
      }
      const std::string answer = "HTTP/1.1 200 OK\r\nContent-Type: text/plain; charset=utf-8\r\nContent-Length: " +
                                 std::to_string(body_.size()) + "\r\nConnection: close\r\n\r\n" + body_;
      std::size_t sent = 0;
      while (sent < answer.size()) {
        ssize_t count = write(client, answer.data() + sent, answer.size() - sent);
        if (count <= 0) break;
        sent += static_cast<std::size_t>(count);
      }
      close(client);
    }
  }

  std::string body_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
  mutable std::mutex mutex_;
  std::vector<std::string> targets_;
};

}  // namespace shoplink::testing
