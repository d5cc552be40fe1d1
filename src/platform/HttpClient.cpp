/*
 * Routes the static Get and Put to the current client and holds two clients that need no network:
 * one that fails everything and one that plays scripted answers. Send returns a shared request,
 * which CompleteRequest fills in either before Send returns or during a later Pump, so callers
 * must check isDone before reading results.
 */
#include "platform/HttpClient.h"

namespace Engine {

namespace {
// Until the front end sets a real client, every request fails as a network error at once.
class NoNetworkClient : public HttpClient {
 public:
  std::shared_ptr<HttpRequest> Send(HttpRequest request) override {
    auto r = std::make_shared<HttpRequest>(std::move(request));
    CompleteRequest(*r, 0, "", true, "no network client");
    return r;
  }
  void Pump() override {}
};

HttpClient* currentClient = nullptr;
}  // namespace

HttpClient& HttpClient::Current() {
  static NoNetworkClient fallback;
  return currentClient ? *currentClient : fallback;
}

// Only the pointer is kept, so the client must outlive its use here. Passing null brings the
// failing fallback back.
void HttpClient::SetCurrent(HttpClient* client) { currentClient = client; }

std::shared_ptr<HttpRequest> HttpClient::Get(std::string url) {
  HttpRequest r;
  r.method = HttpRequest::Method::Get;
  r.url = std::move(url);
  return Current().Send(std::move(r));
}

std::shared_ptr<HttpRequest> HttpClient::Put(std::string url, std::string body) {
  HttpRequest r;
  r.method = HttpRequest::Method::Put;
  r.url = std::move(url);
  r.body = std::move(body);
  return Current().Send(std::move(r));
}

std::shared_ptr<HttpRequest> FakeHttpClient::Send(HttpRequest request) {
  // Copied before the move below, so the record shows the request still unanswered.
  sent.push_back(request);
  auto r = std::make_shared<HttpRequest>(std::move(request));
  Answer a;
  if (handler) {
    a = handler(*r);
  } else {
    a.networkError = true;
    a.error = "no answer scripted";
  }
  if (a.pumpsUntilDone <= 0)
    CompleteRequest(*r, a.status, a.text, a.networkError, a.error);
  else
    pending_.push_back(Pending{r, std::move(a)});
  return r;
}

void FakeHttpClient::Pump() {
  std::vector<Pending> still;
  // The queue is moved out first, so a Send made during completion cannot grow the vector being
  // looped over.
  auto due = std::move(pending_);
  pending_.clear();
  for (auto& p : due) {
    // An answer with pumpsUntilDone 2 drops to 1 on the first pump and stays queued, then
    // completes on the second.
    if (--p.answer.pumpsUntilDone > 0) {
      still.push_back(std::move(p));
      continue;
    }
    CompleteRequest(*p.request, p.answer.status, p.answer.text, p.answer.networkError, p.answer.error);
  }
  // Requests sent while completing (none today) stay queued behind the older ones.
  for (auto& p : pending_) still.push_back(std::move(p));
  pending_ = std::move(still);
}

// A network error overrides the status, which is then stored as 0. The text is kept even for
// failures.
void CompleteRequest(HttpRequest& request, long status, std::string text, bool networkError, std::string error) {
  request.isDone = true;
  request.responseCode = networkError ? 0 : status;
  request.text = std::move(text);
  request.isNetworkError = networkError;
  request.isHttpError = !networkError && status >= 400;
  if (networkError)
    request.error = error.empty() ? "network error" : std::move(error);
  else if (request.isHttpError)
    request.error = "HTTP " + std::to_string(status);  // the status line's reason text varies; the code does not
  else
    request.error.clear();
}

}  // namespace Engine
