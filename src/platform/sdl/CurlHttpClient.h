#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/HttpClient.h"

namespace Frontend {

// HTTP over curl's multi interface, advanced by Pump() once per frame on the main thread: no
// threads, no blocking. TLS peers and host names are verified against the system's CA bundle;
// only http and https are allowed and redirects are not followed.
class CurlHttpClient : public Engine::HttpClient {
 public:
  CurlHttpClient();
  ~CurlHttpClient() override;
  CurlHttpClient(const CurlHttpClient&) = delete;
  CurlHttpClient& operator=(const CurlHttpClient&) = delete;

  std::shared_ptr<Engine::HttpRequest> Send(Engine::HttpRequest request) override;
  void Pump() override;

  size_t InFlight() const { return transfers_.size(); }

 private:
  struct Transfer;
  void Finish(Transfer& t, int curlCode);
  void* multi_ = nullptr;  // CURLM*, kept opaque so the header stays free of curl
  std::vector<std::unique_ptr<Transfer>> transfers_;
};

}  // namespace Frontend
