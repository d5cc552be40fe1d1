/*
 * Runs HTTP requests through libcurl's multi interface without blocking the caller. Send turns a
 * request into a Transfer, hands its easy handle to the shared multi handle and returns at once
 * with a request object the caller shares. Nothing moves until Pump is called, so it has to be
 * called repeatedly; it advances the transfers and passes finished ones to Finish, which fills in
 * the shared request and drops the Transfer. Failures to start, curl errors and destruction of the
 * client all end in the same CompleteRequest call, with status 0 and an error text.
 */
#include "platform/sdl/CurlHttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <mutex>

namespace Frontend {

namespace {

// Bounds what one answer may make us hold; the records service answers a few kilobytes.
constexpr size_t MAX_RESPONSE_BYTES = 8u << 20;

// Returning a count other than the one offered makes curl abort the transfer. The limit is 8388608
// bytes: with 8388000 held, a chunk of 1000 is refused whole, while one of 608 still fits.
size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto* out = static_cast<std::string*>(user);
  size_t n = size * count;
  if (out->size() + n > MAX_RESPONSE_BYTES) return 0;  // curl reports CURLE_WRITE_ERROR
  out->append(data, n);
  return n;
}

// Header names compare without regard to case, so "content-type" counts as "Content-Type". The
// length check comes first because std::equal reads as many characters from the header as the name
// has.
bool HasHeader(const Engine::HttpRequest& r, std::string_view name) {
  return std::any_of(r.headers.begin(), r.headers.end(), [&](const auto& h) {
    return h.first.size() == name.size() && std::equal(name.begin(), name.end(), h.first.begin(), [](char a, char b) {
             return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
           });
  });
}

bool SafeHeaderText(const std::string& s) {
  return s.find_first_of("\r\n") == std::string::npos;
}

// Any version not matched below reads as HTTP/1.1. An HTTP/2 answer with code 404 gives "HTTP/2
// 404", with no reason phrase.
std::string StatusLine(CURL* easy, long code) {
  long version = 0;
  curl_easy_getinfo(easy, CURLINFO_HTTP_VERSION, &version);
  const char* v = "HTTP/1.1";
  if (version == CURL_HTTP_VERSION_1_0) v = "HTTP/1.0";
  if (version == CURL_HTTP_VERSION_2_0) v = "HTTP/2";
#ifdef CURL_HTTP_VERSION_3
  if (version == CURL_HTTP_VERSION_3) v = "HTTP/3";
#endif
  return std::string(v) + " " + std::to_string(code);
}

}  // namespace

// Owns what curl needs for one request. curl holds raw pointers to the response, the error buffer
// and the Transfer itself, so it must stay at one address while the handle is in use; the
// unique_ptr in transfers_ sees to that. The easy handle goes before the header list it refers to.
struct CurlHttpClient::Transfer {
  std::shared_ptr<Engine::HttpRequest> request;
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  std::string response;
  char errorText[CURL_ERROR_SIZE] = {};
  ~Transfer() {
    if (easy) curl_easy_cleanup(easy);
    curl_slist_free_all(headers);
  }
};

CurlHttpClient::CurlHttpClient() {
  static std::once_flag once;
  // The global set-up runs once per process, however many clients are created.
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  multi_ = curl_multi_init();
}

CurlHttpClient::~CurlHttpClient() {
  // Anyone still waiting hears that the request ended rather than waiting forever.
  for (auto& t : transfers_) {
    // A handle has to leave the multi handle before it is cleaned up, which happens when
    // transfers_ is cleared.
    curl_multi_remove_handle(static_cast<CURLM*>(multi_), t->easy);
    Engine::CompleteRequest(*t->request, 0, "", true, "request cancelled");
  }
  transfers_.clear();
  if (multi_) curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

std::shared_ptr<Engine::HttpRequest> CurlHttpClient::Send(Engine::HttpRequest request) {
  auto shared = std::make_shared<Engine::HttpRequest>(std::move(request));
  // A request that cannot start still comes back as an object, already completed with an error;
  // the local Transfer frees its handle and headers on return.
  auto fail = [&](const std::string& why) {
    Engine::CompleteRequest(*shared, 0, "", true, why);
    return shared;
  };
  auto t = std::make_unique<Transfer>();
  t->request = shared;
  t->easy = curl_easy_init();
  if (!multi_ || !t->easy) return fail("cannot start an HTTP transfer");
  CURL* e = t->easy;
  const auto& r = *shared;

  curl_easy_setopt(e, CURLOPT_URL, r.url.c_str());
#if LIBCURL_VERSION_NUM >= 0x075500
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
#else
  curl_easy_setopt(e, CURLOPT_PROTOCOLS, static_cast<long>(CURLPROTO_HTTP | CURLPROTO_HTTPS));
#endif
  // A redirect is not followed: the caller gets the 3xx status itself.
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorText);
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, OnBody);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, &t->response);
  // Lets Pump get from a finished easy handle back to its Transfer.
  curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
  if (r.timeoutSeconds > 0) curl_easy_setopt(e, CURLOPT_TIMEOUT, static_cast<long>(r.timeoutSeconds));

  for (const auto& [name, value] : r.headers) {
    // A line break would let a value smuggle in further headers.
    if (name.empty() || !SafeHeaderText(name) || !SafeHeaderText(value) || name.find(':') != std::string::npos)
      return fail("bad request header '" + name + "'");
    t->headers = curl_slist_append(t->headers, (name + ": " + value).c_str());
  }

  switch (r.method) {
    case Engine::HttpRequest::Method::Get:
      curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
      break;
    case Engine::HttpRequest::Method::Put:
      // Post fields make curl prepare a POST; this changes the method word to PUT.
      curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, "PUT");
      // The size first, so COPYPOSTFIELDS copies exactly these bytes (NULs included).
      curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
      curl_easy_setopt(e, CURLOPT_COPYPOSTFIELDS, r.body.data());
      // curl would otherwise label the body as a form; the game's bodies are JSON.
      if (!HasHeader(r, "Content-Type"))
        t->headers = curl_slist_append(t->headers, "Content-Type: application/json; charset=utf-8");
      // No "100 Continue" round trip: the body goes out with the request.
      t->headers = curl_slist_append(t->headers, "Expect:");
      break;
    default:
      throw std::out_of_range("method");
  }
  // Set after the last append, since curl keeps the list pointer rather than a copy.
  curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);

  if (curl_multi_add_handle(static_cast<CURLM*>(multi_), e) != CURLM_OK) return fail("cannot queue an HTTP transfer");
  transfers_.push_back(std::move(t));
  return shared;
}

void CurlHttpClient::Pump() {
  if (!multi_ || transfers_.empty()) return;
  auto* m = static_cast<CURLM*>(multi_);
  int running = 0;
  curl_multi_perform(m, &running);
  int left = 0;
  while (CURLMsg* msg = curl_multi_info_read(m, &left)) {
    if (msg->msg != CURLMSG_DONE) continue;
    Transfer* t = nullptr;
    curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&t));
    // Read before the handle is removed, because removal invalidates msg.
    int code = msg->data.result;
    curl_multi_remove_handle(m, msg->easy_handle);
    if (t) Finish(*t, code);
  }
}

void CurlHttpClient::Finish(Transfer& t, int curlCode) {
  auto& r = *t.request;
  if (curlCode != CURLE_OK) {
    // The error buffer has the more specific text; when curl left it empty, the generic text for
    // the code is used.
    std::string why = t.errorText[0] ? t.errorText : curl_easy_strerror(static_cast<CURLcode>(curlCode));
    Engine::CompleteRequest(r, 0, std::move(t.response), true, why);
  } else {
    long status = 0;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
    Engine::CompleteRequest(r, status, std::move(t.response), false, "");
    // The log shows the status line as the server sent it ("HTTP/1.1 500").
    if (r.isHttpError) r.error = StatusLine(t.easy, status);
  }
  // This comes last: erasing destroys t, including the handle StatusLine reads.
  auto it = std::find_if(transfers_.begin(), transfers_.end(), [&](const auto& p) { return p.get() == &t; });
  if (it != transfers_.end()) transfers_.erase(it);
}

}  // namespace Frontend
