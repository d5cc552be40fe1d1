/*
 * Runs CurlHttpClient against real servers on the loopback address and checks how answers and
 * failures end up in the HttpRequest. Send hands back a shared request at once; the transfer moves
 * on only while the test calls Pump, and the results are read once isDone is set. The servers
 * answer on threads of their own. An error status from the server counts as an HTTP error, while
 * getting no usable answer counts as a network error. The macro must come before httplib.h, which
 * declares SSLServer only when it is defined.
 */
#ifndef CPPHTTPLIB_OPENSSL_SUPPORT
#define CPPHTTPLIB_OPENSSL_SUPPORT  // the HTTPS test server
#endif
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <thread>

#include "platform/sdl/CurlHttpClient.h"

using Engine::HttpRequest;
using Frontend::CurlHttpClient;

namespace {

// A loopback server on a free port, answering from the test's handlers.
class LoopbackServer {
 public:
  // Handlers are in place before the thread starts. Waiting for is_running means no test sends too
  // early, and the destructor cannot call stop before listening has begun.
  LoopbackServer() {
    // Repeats the X-Player header in the body, which lets a test see that it arrived.
    server_.Get("/hello", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content("hello " + req.get_header_value("X-Player"), "text/plain");
    });
    server_.Put("/echo", [](const httplib::Request& req, httplib::Response& res) {
      res.set_header("X-Content-Type", req.get_header_value("Content-Type"));
      res.set_content(req.body, "application/octet-stream");
    });
    server_.Get("/fail", [](const httplib::Request&, httplib::Response& res) {
      res.status = 500;
      res.set_content("{\"error\":\"storage\"}", "application/json");
    });
    // Holds the answer for up to ten seconds. It waits on a condition instead of sleeping so that
    // the destructor can end it early, and the predicate covers a stop that came before the wait.
    server_.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
      std::unique_lock lock(mutex_);
      wake_.wait_for(lock, std::chrono::seconds(10), [this] { return stopping_; });
      res.set_content("late", "text/plain");
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // The flag is set under the mutex so that a handler about to wait cannot miss the wake-up.
  // Without that wake-up, join could last until the handler's ten seconds are over.
  ~LoopbackServer() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    server_.stop();
    thread_.join();
  }
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

 private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable wake_;
  // Guarded by mutex_; set once, in the destructor.
  bool stopping_ = false;
};

// Pumps as the frame loop would until the request is done (bounded so a fault cannot hang).
void PumpUntilDone(CurlHttpClient& client, const HttpRequest& r) {
  // Longer than the ten-second timeout Get sets, so a request that times out properly ends before
  // this limit.
  auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!r.isDone && std::chrono::steady_clock::now() < give_up) {
    client.Pump();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  // A failed ASSERT leaves only this helper; the calling test goes on to its own checks.
  ASSERT_TRUE(r.isDone) << "request never finished";
}

// Binding to port 0 lets the system pick a free port, and getsockname tells which one it was.
int UnusedLoopbackPort() {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t len = sizeof a;
  getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  close(fd);  // nothing listens there any more: a connection is refused
  return ntohs(a.sin_port);
}

HttpRequest Get(std::string url) {
  HttpRequest r;
  r.url = std::move(url);
  r.timeoutSeconds = 10;
  return r;
}

}  // namespace

TEST(CurlHttpClient, GetReturnsTheBodyAndSendsTheHeaders) {
  LoopbackServer server;
  CurlHttpClient client;
  HttpRequest req = Get(server.Url("/hello"));
  req.SetRequestHeader("X-Player", "DIBO");
  auto r = client.Send(req);
  EXPECT_FALSE(r->isDone);  // nothing happens until the frame loop pumps
  PumpUntilDone(client, *r);
  EXPECT_FALSE(r->isNetworkError);
  EXPECT_FALSE(r->isHttpError);
  EXPECT_EQ(r->responseCode, 200);
  EXPECT_EQ(r->text, "hello DIBO");
  EXPECT_EQ(r->error, "");
  // The client has let go of the finished request; r still holds the results.
  EXPECT_EQ(client.InFlight(), 0u);
}

TEST(CurlHttpClient, PutSendsTheBodyBytesExactlyAsJson) {
  LoopbackServer server;
  CurlHttpClient client;
  HttpRequest req = Get(server.Url("/echo"));
  req.method = HttpRequest::Method::Put;
  // Non-ASCII text, a NUL and bytes that a form encoding would change.
  static const char bytes[] = "{\"EntryName\":\"DIBO\",\"note\":\"ようこそ a+b=c&d\"}\0tail";
  // The explicit length keeps the NUL in the middle, where a plain conversion would stop, and the
  // minus one drops only the literal's own terminator.
  req.body = std::string(bytes, sizeof bytes - 1);
  auto r = client.Send(req);
  PumpUntilDone(client, *r);
  ASSERT_FALSE(r->isNetworkError) << r->error;
  EXPECT_EQ(r->text, req.body);
  EXPECT_EQ(r->text.size(), sizeof bytes - 1);
  // Five bytes: the NUL and four letters. Without the length the search text would be empty and
  // always found.
  EXPECT_NE(r->text.find(std::string("\0tail", 5)), std::string::npos);
}

// A 500 is still an answer, so its code and body stay readable beside the error text.
TEST(CurlHttpClient, ServerErrorIsAnHttpErrorWithTheStatusLine) {
  LoopbackServer server;
  CurlHttpClient client;
  auto r = client.Send(Get(server.Url("/fail")));
  PumpUntilDone(client, *r);
  EXPECT_TRUE(r->isHttpError);
  EXPECT_FALSE(r->isNetworkError);
  EXPECT_EQ(r->responseCode, 500);
  EXPECT_EQ(r->error, "HTTP/1.1 500");
  EXPECT_EQ(r->text, "{\"error\":\"storage\"}");
}

// Whether the connection is refused or the request itself is not acceptable, the failure arrives
// through the same pumping, with response code 0 and some error text.
TEST(CurlHttpClient, FailuresBeforeAnAnswerAreNetworkErrorsWithCurlsText) {
  LoopbackServer server;
  struct Case {
    const char* name;
    std::string url;
    int timeout;
    std::string header;
  };
  const std::vector<Case> cases = {
      {"refused", "http://127.0.0.1:" + std::to_string(UnusedLoopbackPort()) + "/", 10, ""},
      {"scheme not allowed", "file:///etc/hostname", 10, ""},
      {"header with a line break", server.Url("/hello"), 10, "x\r\nX-Injected: 1"},
  };
  CurlHttpClient client;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    HttpRequest req = Get(c.url);
    req.timeoutSeconds = c.timeout;
    if (!c.header.empty()) req.SetRequestHeader("X-Player", c.header);
    auto r = client.Send(req);
    PumpUntilDone(client, *r);
    EXPECT_TRUE(r->isNetworkError);
    EXPECT_FALSE(r->isHttpError);
    EXPECT_EQ(r->responseCode, 0);
    EXPECT_FALSE(r->error.empty());
  }
}

TEST(CurlHttpClient, TimeOutErrorSaysSo) {
  LoopbackServer server;
  CurlHttpClient client;
  HttpRequest req = Get(server.Url("/slow"));
  // Well below the ten seconds for which /slow holds its answer, so the client gives up first.
  req.timeoutSeconds = 1;
  auto r = client.Send(req);
  PumpUntilDone(client, *r);
  EXPECT_TRUE(r->isNetworkError);
  EXPECT_NE(r->error.find("timed out"), std::string::npos) << r->error;
}

// The server outlives the client here, and /slow is still holding its answer when the inner scope
// ends. The client's destructor therefore has to finish the request itself, or code waiting on
// isDone would wait forever. The shared pointer keeps the request readable afterwards.
TEST(CurlHttpClient, RequestsStillRunningWhenTheClientGoesAwayEndAsNetworkErrors) {
  LoopbackServer server;
  std::shared_ptr<HttpRequest> r;
  {
    CurlHttpClient client;
    r = client.Send(Get(server.Url("/slow")));
    client.Pump();
  }
  EXPECT_TRUE(r->isDone);
  EXPECT_TRUE(r->isNetworkError);
}

TEST(CurlHttpClient, HttpsPeerWithAnUntrustedCertificateIsRefused) {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / ("dibo-tls-" + std::to_string(getpid()));
  fs::create_directories(dir);
  std::string cert = (dir / "cert.pem").string(), key = (dir / "key.pem").string();
  std::string make =
      "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 -addext "
      "subjectAltName=IP:127.0.0.1 -keyout '" +
      key + "' -out '" + cert + "' >/dev/null 2>&1";
  ASSERT_EQ(std::system(make.c_str()), 0) << "openssl could not make a certificate";

  httplib::SSLServer server(cert.c_str(), key.c_str());
  // The asserts stand before the thread starts, because leaving the test with an unjoined
  // std::thread would terminate the program.
  ASSERT_TRUE(server.is_valid());
  server.Get("/hello", [](const httplib::Request&, httplib::Response& res) { res.set_content("hi", "text/plain"); });
  int port = server.bind_to_any_port("127.0.0.1");
  std::thread t([&] { server.listen_after_bind(); });
  while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));

  CurlHttpClient client;
  auto r = client.Send(Get("https://127.0.0.1:" + std::to_string(port) + "/hello"));
  PumpUntilDone(client, *r);
  // Must come before join, since the thread returns only when listening ends.
  server.stop();
  t.join();
  fs::remove_all(dir);
  // A self-signed certificate is no CA's: the answer is never read.
  EXPECT_TRUE(r->isNetworkError);
  EXPECT_EQ(r->text, "");
  // Tells a refused certificate from other network errors, such as a refused connection.
  EXPECT_NE(r->error.find("certificate"), std::string::npos) << r->error;
}
