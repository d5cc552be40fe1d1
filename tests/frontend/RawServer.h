#pragma once
// A loopback server for the HTTP client's tests: it answers each connection with whatever bytes
// it is told, however wrong, and then closes (with a reset if asked). Keeps the last request
// exactly as it came.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

class RawServer {
 public:
  struct Answer {
    std::string bytes;
    bool reset = false;  // close with a reset rather than an orderly end
  };
  // The answer to the connection numbered `n` (from 0).
  using Plan = std::function<Answer(int n)>;

  explicit RawServer(Plan plan, int family = AF_INET) : plan_(std::move(plan)) {
    listen_ = socket(family, SOCK_STREAM, 0);
    sockaddr_storage a{};
    socklen_t len;
    if (family == AF_INET6) {
      auto* six = reinterpret_cast<sockaddr_in6*>(&a);
      six->sin6_family = AF_INET6;
      six->sin6_addr = in6addr_loopback;
      len = sizeof *six;
    } else {
      auto* four = reinterpret_cast<sockaddr_in*>(&a);
      four->sin_family = AF_INET;
      four->sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      len = sizeof *four;
    }
    ok_ = listen_ >= 0 && bind(listen_, reinterpret_cast<sockaddr*>(&a), len) == 0 && ::listen(listen_, 8) == 0 &&
          getsockname(listen_, reinterpret_cast<sockaddr*>(&a), &len) == 0;
    port_ = ntohs(family == AF_INET6 ? reinterpret_cast<sockaddr_in6*>(&a)->sin6_port
                                     : reinterpret_cast<sockaddr_in*>(&a)->sin_port);
    host_ = family == AF_INET6 ? "[::1]" : "127.0.0.1";
    if (ok_) thread_ = std::thread([this] { Serve(); });
  }
  // The same answer to every connection.
  explicit RawServer(std::string answer, bool reset = false, int family = AF_INET)
      : RawServer([a = Answer{std::move(answer), reset}](int) { return a; }, family) {}
  ~RawServer() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (listen_ >= 0) close(listen_);
  }
  RawServer(const RawServer&) = delete;
  RawServer& operator=(const RawServer&) = delete;

  bool Ok() const { return ok_; }
  std::string Url(const std::string& path) const { return "http://" + host_ + ":" + std::to_string(port_) + path; }
  int Port() const { return port_; }
  int Connections() const { return connections_; }
  std::string Received() {
    std::lock_guard lock(mutex_);
    return received_;
  }

 private:
  using Clock = std::chrono::steady_clock;

  void Serve() {
    while (!stop_) {
      pollfd p{listen_, POLLIN, 0};
      if (poll(&p, 1, 20) <= 0) continue;
      int fd = accept(listen_, nullptr, nullptr);
      if (fd < 0) continue;
      const Answer answer = plan_(connections_++);
      std::string request = ReadRequest(fd);
      {
        std::lock_guard lock(mutex_);
        received_ = request;
      }
      for (size_t done = 0; done < answer.bytes.size();) {
        ssize_t n = ::send(fd, answer.bytes.data() + done, answer.bytes.size() - done, MSG_NOSIGNAL);
        if (n <= 0) break;
        done += static_cast<size_t>(n);
      }
      if (answer.reset) {
        linger hard{1, 0};
        setsockopt(fd, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
      }
      close(fd);
    }
  }

  // The head and, by its Content-Length, the body; bounded so a silent client cannot hold us.
  static std::string ReadRequest(int fd) {
    std::string in;
    size_t want = std::string::npos;
    auto until = Clock::now() + std::chrono::seconds(5);
    while (in.size() < want && Clock::now() < until) {
      pollfd p{fd, POLLIN, 0};
      if (poll(&p, 1, 20) <= 0) continue;
      char buffer[4096];
      ssize_t got = recv(fd, buffer, sizeof buffer, 0);
      if (got <= 0) break;
      in.append(buffer, static_cast<size_t>(got));
      size_t end = in.find("\r\n\r\n");
      if (want == std::string::npos && end != std::string::npos) {
        size_t at = in.find("Content-Length: ");
        size_t body = at != std::string::npos && at < end ? std::stoul(in.substr(at + 16)) : 0;
        want = end + 4 + body;
      }
    }
    return in;
  }

  Plan plan_;
  bool ok_ = false;
  int listen_ = -1;
  int port_ = 0;
  std::string host_;
  std::atomic<bool> stop_{false};
  std::atomic<int> connections_{0};
  std::mutex mutex_;
  std::string received_;
  std::thread thread_;
};
