#pragma once
#include <memory>
#include <mutex>
#include <vector>

#include "platform/HttpClient.h"

namespace Frontend {

// HTTP/1.1 over plain sockets, HTTPS through OpenSSL (loaded on the first https request). Each request runs on a worker thread of
// its own (name lookup, connect, TLS and I/O never block the frame loop); its result is handed
// to the request only inside Pump(), on the main thread, so the game sees the same
// single-threaded completion as with any other client. TLS peers and host names are verified
// against the system's CA store; only http and https are allowed and redirects are not followed.
class SocketHttpClient : public Engine::HttpClient {
 public:
  SocketHttpClient();
  ~SocketHttpClient() override;
  SocketHttpClient(const SocketHttpClient&) = delete;
  SocketHttpClient& operator=(const SocketHttpClient&) = delete;

  std::shared_ptr<Engine::HttpRequest> Send(Engine::HttpRequest request) override;
  void Pump() override;

  size_t InFlight() const { return transfers_.size(); }

 private:
  struct Transfer;  // one request and its worker thread
  struct TlsContext;
  // Closed by the destructor: every worker polls the read end and gives up when it wakes.
  int cancelRead_ = -1;
  int cancelWrite_ = -1;
  // Made by the first https request's worker, so plain http never loads or sets up OpenSSL.
  std::mutex tlsMutex_;
  std::unique_ptr<TlsContext> tls_;
  std::vector<std::unique_ptr<Transfer>> transfers_;
};

}  // namespace Frontend
