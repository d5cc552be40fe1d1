#pragma once
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/Routine.h"

namespace Engine {

// One HTTP exchange: built, sent, awaited, read. Results are valid once isDone.
struct HttpRequest {
  enum class Method : int32_t { Get = 0, Put = 1 };

  Method method = Method::Get;
  std::string url;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;        // sent as UTF-8 with PUT
  int timeoutSeconds = 0;  // 0: none

  bool isDone = false;
  bool isNetworkError = false;  // no connection, no answer within the time-out, TLS failure
  bool isHttpError = false;     // answered with a 4xx or 5xx status
  long responseCode = 0;
  std::string error;  // what went wrong, for the log
  std::string text;   // the response body

  void SetRequestHeader(std::string name, std::string value) { headers.emplace_back(std::move(name), std::move(value)); }
};

// Starts requests; the front end pumps it once per frame on the main thread (no threads).
class HttpClient {
 public:
  virtual ~HttpClient() = default;
  virtual std::shared_ptr<HttpRequest> Send(HttpRequest request) = 0;
  virtual void Pump() = 0;

  // The client the game uses (set by the front end; one that fails every request until then).
  static HttpClient& Current();
  static void SetCurrent(HttpClient* client);
  static std::shared_ptr<HttpRequest> Get(std::string url);
  static std::shared_ptr<HttpRequest> Put(std::string url, std::string body);
};

// co_await WaitFor(request): resume on the first frame after the request has finished.
inline WaitUntil WaitFor(std::shared_ptr<HttpRequest> request) {
  return WaitUntil{[request] { return request->isDone; }};
}

// A scripted client for tests: answers from a handler, immediately or after some pumps.
class FakeHttpClient : public HttpClient {
 public:
  struct Answer {
    long status = 200;
    std::string text;
    bool networkError = false;
    std::string error;
    int pumpsUntilDone = 0;
  };
  std::function<Answer(const HttpRequest&)> handler;
  std::vector<HttpRequest> sent;  // every request as it was sent

  std::shared_ptr<HttpRequest> Send(HttpRequest request) override;
  void Pump() override;

 private:
  struct Pending {
    std::shared_ptr<HttpRequest> request;
    Answer answer;
  };
  std::vector<Pending> pending_;
};

// Completes a request with an answer: status >= 400 is an HTTP error, networkError a network one.
void CompleteRequest(HttpRequest& request, long status, std::string text, bool networkError, std::string error);

}  // namespace Engine
