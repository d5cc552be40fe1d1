#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/HttpClient.h"

namespace Frontend {

// HTTP through the browser's XMLHttpRequest (emscripten_fetch), with the desktop client's flags
// and error texts: no answer or a time-out is a network error, a status of 400 or more an HTTP
// error. The browser finishes transfers between frames; Pump() hands them to the game inside a
// frame, as the desktop client does.
class WebHttpClient : public Engine::HttpClient {
 public:
  WebHttpClient();
  ~WebHttpClient() override;
  WebHttpClient(const WebHttpClient&) = delete;
  WebHttpClient& operator=(const WebHttpClient&) = delete;

  std::shared_ptr<Engine::HttpRequest> Send(Engine::HttpRequest request) override;
  void Pump() override;

  size_t InFlight() const { return transfers_.size(); }

  struct Transfer;

 private:
  std::vector<std::unique_ptr<Transfer>> transfers_;
};

}  // namespace Frontend
