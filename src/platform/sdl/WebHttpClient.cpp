#include "platform/sdl/WebHttpClient.h"

#include <emscripten/emscripten.h>
#include <emscripten/fetch.h>

#include <algorithm>
#include <cctype>
#include <cstring>

namespace Frontend {

namespace {

// The same bound as the desktop client: the records service answers a few kilobytes.
constexpr size_t MAX_RESPONSE_BYTES = 8u << 20;

bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

bool SafeHeaderText(const std::string& s) {
  return s.find_first_of("\r\n") == std::string::npos;
}

bool StartsWith(const std::string& s, std::string_view prefix) {
  return s.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

struct WebHttpClient::Transfer {
  std::shared_ptr<Engine::HttpRequest> request;
  emscripten_fetch_t* fetch = nullptr;
  std::vector<std::string> headerText;  // owns what headerPointers point at
  std::vector<const char*> headerPointers;
  double startedMs = 0;
  bool finished = false;
  long status = 0;
  std::string response;
  bool networkError = false;
  std::string error;

  ~Transfer() {
    if (fetch) emscripten_fetch_close(fetch);  // aborts a transfer still running
  }
};

namespace {

void OnDone(emscripten_fetch_t* fetch) {
  auto* t = static_cast<WebHttpClient::Transfer*>(fetch->userData);
  if (!t || t->finished) return;
  t->finished = true;
  t->status = fetch->status;
  if (fetch->status == 0) {
    // The browser tells no more than that nothing usable came back; the texts are the desktop client's.
    t->networkError = true;
    double elapsed = emscripten_get_now() - t->startedMs;
    int limitMs = t->request->timeoutSeconds * 1000;
    if (limitMs > 0 && elapsed >= limitMs - 50)
      t->error = "Operation timed out after " + std::to_string(static_cast<long>(elapsed)) +
                 " milliseconds with 0 bytes received";
    else
      t->error = "Couldn't connect to server";
    return;
  }
  if (fetch->numBytes > MAX_RESPONSE_BYTES) {
    t->networkError = true;
    t->error = "Failure writing output to destination";
    return;
  }
  if (fetch->data && fetch->numBytes > 0) t->response.assign(fetch->data, static_cast<size_t>(fetch->numBytes));
}

}  // namespace

WebHttpClient::WebHttpClient() = default;

WebHttpClient::~WebHttpClient() {
  // Anyone still waiting hears that the request ended rather than waiting forever.
  for (auto& t : transfers_) {
    if (t->fetch) t->fetch->userData = nullptr;
    Engine::CompleteRequest(*t->request, 0, "", true, "request cancelled");
  }
  transfers_.clear();
}

std::shared_ptr<Engine::HttpRequest> WebHttpClient::Send(Engine::HttpRequest request) {
  auto shared = std::make_shared<Engine::HttpRequest>(std::move(request));
  auto fail = [&](const std::string& why) {
    Engine::CompleteRequest(*shared, 0, "", true, why);
    return shared;
  };
  const auto& r = *shared;
  if (!StartsWith(r.url, "http://") && !StartsWith(r.url, "https://")) return fail("Unsupported protocol");

  auto t = std::make_unique<Transfer>();
  t->request = shared;
  bool hasContentType = false;
  for (const auto& [name, value] : r.headers) {
    // A line break would let a value smuggle in further headers.
    if (name.empty() || !SafeHeaderText(name) || !SafeHeaderText(value) || name.find(':') != std::string::npos)
      return fail("bad request header '" + name + "'");
    hasContentType = hasContentType || SameName(name, "Content-Type");
    t->headerText.push_back(name);
    t->headerText.push_back(value);
  }

  emscripten_fetch_attr_t attr;
  emscripten_fetch_attr_init(&attr);
  switch (r.method) {
    case Engine::HttpRequest::Method::Get:
      std::strcpy(attr.requestMethod, "GET");
      break;
    case Engine::HttpRequest::Method::Put:
      std::strcpy(attr.requestMethod, "PUT");
      // The game's bodies are JSON; the browser would otherwise call them plain text.
      if (!hasContentType) {
        t->headerText.emplace_back("Content-Type");
        t->headerText.emplace_back("application/json; charset=utf-8");
      }
      attr.requestData = r.body.data();
      attr.requestDataSize = r.body.size();
      break;
    default:
      throw std::out_of_range("method");
  }
  for (const auto& s : t->headerText) t->headerPointers.push_back(s.c_str());
  t->headerPointers.push_back(nullptr);
  attr.requestHeaders = t->headerPointers.data();
  attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
  attr.timeoutMSecs = r.timeoutSeconds > 0 ? static_cast<unsigned long>(r.timeoutSeconds) * 1000 : 0;
  attr.onsuccess = OnDone;
  attr.onerror = OnDone;
  attr.userData = t.get();

  t->startedMs = emscripten_get_now();
  t->fetch = emscripten_fetch(&attr, r.url.c_str());
  if (!t->fetch) return fail("cannot start an HTTP transfer");
  transfers_.push_back(std::move(t));
  return shared;
}

void WebHttpClient::Pump() {
  // Completed in the order they were sent, as the desktop client hands them over.
  for (auto it = transfers_.begin(); it != transfers_.end();) {
    Transfer& t = **it;
    if (!t.finished) {
      ++it;
      continue;
    }
    auto& r = *t.request;
    if (t.networkError) {
      Engine::CompleteRequest(r, 0, std::move(t.response), true, t.error);
    } else {
      Engine::CompleteRequest(r, t.status, std::move(t.response), false, "");
      // The browser hides the protocol version; the service speaks HTTP/1.1.
      if (r.isHttpError) r.error = "HTTP/1.1 " + std::to_string(t.status);
    }
    it = transfers_.erase(it);
  }
}

}  // namespace Frontend
