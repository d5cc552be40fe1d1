/*
 * Exercises the socket-based HTTP client against servers on the loopback address, over plain TCP
 * and TLS. Send starts a request and returns a shared object, and the result appears in it only
 * once Pump is called, so the tests go through PumpUntilDone in place of a frame loop.
 * LoopbackServer and TlsServer answer as real servers do, while RawServer sends fixed bytes so
 * that framing, truncation and request heads can be checked exactly. The last test starts the game
 * itself against the TLS server. The macro has to be defined before httplib.h is included, or
 * httplib::SSLServer would not exist.
 */
#ifndef CPPHTTPLIB_OPENSSL_SUPPORT
#define CPPHTTPLIB_OPENSSL_SUPPORT  // the HTTPS test server
#endif
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <thread>

#include "frontend/RawServer.h"
#include "platform/sdl/SocketHttpClient.h"

using Engine::HttpRequest;
using Frontend::SocketHttpClient;

namespace {

using Clock = std::chrono::steady_clock;

// A real HTTP server on a free loopback port, answering from the test's handlers.
class LoopbackServer {
 public:
  // The handlers are registered before the thread starts to listen. Binding happens first and on
  // this thread, so port_ is known when the constructor returns, and the wait for is_running means
  // that a test can connect at once.
  LoopbackServer() {
    server_.Get("/hello", [](const httplib::Request& req, httplib::Response& res) {
      // The header's value comes back in the body, which lets a test see that the header was sent.
      res.set_content("hello " + req.get_header_value("X-Player"), "text/plain");
    });
    server_.Put("/echo", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content(req.body, "application/octet-stream");
    });
    server_.Get("/fail", [](const httplib::Request&, httplib::Response& res) {
      res.status = 500;
      res.set_content("{\"error\":\"storage\"}", "application/json");
    });
    server_.Get("/chunked", [](const httplib::Request&, httplib::Response& res) {
      res.set_chunked_content_provider("text/plain", [](size_t offset, httplib::DataSink& sink) {
        // Three pieces of 5000 bytes: offset 0 gives 'a', 5000 gives 'b', 10000 gives 'c', and at
        // 15000 the provider reports the end.
        if (offset < 3 * 5000) {
          std::string piece(5000, static_cast<char>('a' + offset / 5000));
          sink.write(piece.data(), piece.size());
        } else {
          sink.done();
        }
        return true;
      });
    });
    server_.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
      std::unique_lock lock(mutex_);
      // Holds the answer back until the server shuts down, or for ten seconds at most. The wait
      // releases the mutex, so SlowAnswered can be called meanwhile.
      wake_.wait_for(lock, std::chrono::seconds(10), [this] { return stopping_; });
      slowAnswered_ = true;
      res.set_content("late", "text/plain");
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~LoopbackServer() {
    {
      // The flag is set and announced before the server is stopped. Otherwise a /slow handler
      // still waiting would hold up the join for the rest of its ten seconds.
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    server_.stop();
    thread_.join();
  }
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
  // Set under the same mutex by the server's thread, so the test reads a settled value.
  bool SlowAnswered() {
    std::lock_guard lock(mutex_);
    return slowAnswered_;
  }

 private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;
  bool slowAnswered_ = false;
};

// A self-signed certificate for 127.0.0.1, made for the test and removed after it.
struct TestCertificate {
  std::filesystem::path dir;
  std::string cert, key;
  bool made = false;
  // Runs the openssl command line tool. Made is true only when it exits with 0, and the tests
  // check it before using the files.
  TestCertificate() {
    dir = std::filesystem::temp_directory_path() / ("dibo-sockettls-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    cert = (dir / "cert.pem").string();
    key = (dir / "key.pem").string();
    std::string make =
        "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 -addext "
        "subjectAltName=IP:127.0.0.1 -keyout '" +
        key + "' -out '" + cert + "' >/dev/null 2>&1";
    made = std::system(make.c_str()) == 0;
  }
  ~TestCertificate() { std::filesystem::remove_all(dir); }
};

// An HTTPS server on a free loopback port with the given certificate.
class TlsServer {
 public:
  // The certificate files are handed over by path, and the TestCertificate that owns them is
  // declared before the server in each test, so they exist for as long as the server does.
  explicit TlsServer(const TestCertificate& c) : server_(c.cert.c_str(), c.key.c_str()) {
    server_.Get("/hello", [](const httplib::Request&, httplib::Response& res) { res.set_content("hi", "text/plain"); });
    // The title's version check, as the records service answers it.
    server_.Get("/Prod/isCurrentVersion", [this](const httplib::Request& req, httplib::Response& res) {
      versionChecks_.fetch_add(1);
      // A check without its Version parameter gets a 400, so a game that left it out would see a
      // failed request.
      if (req.has_param("Version")) res.set_content(R"({"result":true})", "application/json");
      else res.status = 400;
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~TlsServer() {
    server_.stop();
    thread_.join();
  }
  // The host is a parameter so that one server can be addressed both by the name in its
  // certificate and by one that is not.
  std::string Url(const std::string& host, const std::string& path) const {
    return "https://" + host + ":" + std::to_string(port_) + path;
  }
  int VersionChecks() const { return versionChecks_.load(); }

 private:
  httplib::SSLServer server_;
  // Counted on the server's threads and read on the test's, hence atomic.
  std::atomic<int> versionChecks_{0};
  int port_ = 0;
  std::thread thread_;
};

// Pumps as the frame loop would until the request is done (bounded so a fault cannot hang).
void PumpUntilDone(SocketHttpClient& client, const HttpRequest& r) {
  // Twenty seconds is longer than the ten that Get allows a request, so the client's own time-out
  // is reported before this limit is reached.
  auto give_up = Clock::now() + std::chrono::seconds(20);
  while (!r.isDone && Clock::now() < give_up) {
    client.Pump();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  // A fatal failure inside a helper leaves only the helper; the calling test carries on with its
  // own checks.
  ASSERT_TRUE(r.isDone) << "request never finished";
}

// Port 0 in the zeroed address lets the system choose a free port, and getsockname tells which one
// it was. The number is returned in host byte order.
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

// Builds on Get, so the ten second limit holds here too.
HttpRequest Put(std::string url, std::string body) {
  HttpRequest r = Get(std::move(url));
  r.method = HttpRequest::Method::Put;
  r.body = std::move(body);
  return r;
}

}  // namespace

TEST(SocketHttpClient, GetReturnsTheBodyAndSendsTheHeadersOnlyCompletingInPump) {
  LoopbackServer server;
  SocketHttpClient client;
  HttpRequest req = Get(server.Url("/hello"));
  req.SetRequestHeader("X-Player", "DIBO");
  auto r = client.Send(req);
  // The worker has long finished by now; the game still hears of it only in the next pump.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  // The request is over on the network side but not yet for the caller. Code that polls isDone can
  // therefore count on results changing only inside Pump.
  EXPECT_FALSE(r->isDone);
  // A request stays in flight until a pump has delivered it, whether or not its answer has already
  // arrived.
  EXPECT_EQ(client.InFlight(), 1u);
  PumpUntilDone(client, *r);
  EXPECT_FALSE(r->isNetworkError) << r->error;
  EXPECT_FALSE(r->isHttpError);
  EXPECT_EQ(r->responseCode, 200);
  EXPECT_EQ(r->text, "hello DIBO");
  EXPECT_EQ(r->error, "");
  EXPECT_EQ(client.InFlight(), 0u);
}

TEST(SocketHttpClient, PutSendsTheBodyBytesExactly) {
  LoopbackServer server;
  SocketHttpClient client;
  // Non-ASCII text, a NUL and bytes that a form encoding would change.
  static const char bytes[] = "{\"EntryName\":\"DIBO\",\"note\":\"ようこそ a+b=c&d\"}\0tail";
  // The length is given explicitly because the data holds a NUL, at which a plain C string would
  // end. The - 1 drops only the terminator that the compiler adds to the literal.
  auto r = client.Send(Put(server.Url("/echo"), std::string(bytes, sizeof bytes - 1)));
  PumpUntilDone(client, *r);
  ASSERT_FALSE(r->isNetworkError) << r->error;
  EXPECT_EQ(r->text, std::string(bytes, sizeof bytes - 1));
}

TEST(SocketHttpClient, RequestHeadIsOneHttp11RequestPerConnection) {
  // The same fixed answer serves each connection, since only what the client sends matters here.
  RawServer raw("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok");
  ASSERT_TRUE(raw.Ok());
  SocketHttpClient client;
  struct Case {
    const char* name;
    HttpRequest request;
    std::vector<std::string> lines;  // in the head, each once
    std::vector<std::string> absent;
  };
  // A Content-Type set by the caller replaces the JSON default; sending both would give the header
  // twice.
  HttpRequest ownType = Put(raw.Url("/Prod/putClear?user=1"), "{}");
  ownType.SetRequestHeader("Content-Type", "text/plain");
  // The part after # is for the client alone and must not show up in the request line, while the
  // query has to stay.
  HttpRequest get = Get(raw.Url("/Prod/queryAll?mode=2#top"));
  get.SetRequestHeader("X-Player", "DIBO");
  const std::string host = "Host: 127.0.0.1:" + std::to_string(raw.Port());
  const std::vector<Case> cases = {
      {"put as JSON",
       Put(raw.Url("/Prod/putClear"), "{\"a\":1}"),
       {"PUT /Prod/putClear HTTP/1.1", host, "Content-Type: application/json; charset=utf-8", "Content-Length: 7",
        "Connection: close", "\r\n\r\n{\"a\":1}"},
       {"Expect", "Transfer-Encoding"}},
      {"put with its own type", ownType, {"Content-Type: text/plain\r\n", "Content-Length: 2"}, {"application/json"}},
      {"get",
       get,
       {"GET /Prod/queryAll?mode=2 HTTP/1.1", host, "X-Player: DIBO", "Connection: close"},
       {"Content-Length", "Content-Type", "#top"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto r = client.Send(c.request);
    PumpUntilDone(client, *r);
    ASSERT_FALSE(r->isNetworkError) << r->error;
    const std::string head = raw.Received();
    for (const auto& line : c.lines) {
      EXPECT_NE(head.find(line), std::string::npos) << line << " missing from\n" << head;
      // The first and last places where the text occurs being the same proves that it occurs
      // exactly once.
      EXPECT_EQ(head.find(line), head.rfind(line)) << line << " twice in\n" << head;
    }
    for (const auto& word : c.absent) EXPECT_EQ(head.find(word), std::string::npos) << word << " in\n" << head;
  }
  // Three requests make three connections: none is kept open and used again, in line with the
  // Connection: close header.
  EXPECT_EQ(raw.Connections(), 3);
}

TEST(SocketHttpClient, ServerErrorIsAnHttpErrorWithTheStatusLine) {
  LoopbackServer server;
  SocketHttpClient client;
  auto r = client.Send(Get(server.Url("/fail")));
  PumpUntilDone(client, *r);
  EXPECT_TRUE(r->isHttpError);
  EXPECT_FALSE(r->isNetworkError);
  EXPECT_EQ(r->responseCode, 500);
  // The error text is the version and the code, without the reason phrase.
  EXPECT_EQ(r->error, "HTTP/1.1 500");
  // The body of a failed answer is still delivered, so the caller can read the server's own error
  // message.
  EXPECT_EQ(r->text, "{\"error\":\"storage\"}");
}

TEST(SocketHttpClient, ChunkedAnswerOfARealServerIsJoined) {
  LoopbackServer server;
  SocketHttpClient client;
  auto r = client.Send(Get(server.Url("/chunked")));
  PumpUntilDone(client, *r);
  ASSERT_FALSE(r->isNetworkError) << r->error;
  // The chunk sizes and line ends are gone and the pieces are in order, with nothing lost where
  // they meet.
  EXPECT_EQ(r->text, std::string(5000, 'a') + std::string(5000, 'b') + std::string(5000, 'c'));
}

TEST(SocketHttpClient, AnswersAreReadByTheirFramingAndCutOrMalformedOnesAreNetworkErrors) {
  // One MiB over the limit, used both as a length that is merely declared and as a body that is
  // really sent.
  const std::string big(9u << 20, 'x');  // past the 8 MiB an answer may hold
  struct Case {
    const char* name;
    std::string answer;
    bool reset;
    long status;       // 0: a network error
    std::string text;  // the body, or a part of the error text
  };
  // The cases cover the ways an answer can mark its end: a length, chunks, the connection closing,
  // or a status that has no body. An answer cut short must fail and not pass as a shorter one. In
  // the first cut case 15 bytes are declared and only the 6 of {"resu arrive, which leaves the 9
  // named in the error. In the chunk without its line end, the size 2 covers "ok", and "ay" stands
  // where the line break belongs.
  const std::vector<Case> cases = {
      {"chunked with an extension and a trailer",
       "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n6;x=1\r\n world\r\n0\r\nX-T: 1\r\n\r\n",
       false, 200, "hello world"},
      {"interim answer first", "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok", false,
       200, "ok"},
      {"body until the close", "HTTP/1.1 200 OK\r\n\r\nall of it", false, 200, "all of it"},
      {"no content", "HTTP/1.1 204 No Content\r\n\r\n", false, 204, ""},
      {"redirect is just the answer", "HTTP/1.1 302 Found\r\nLocation: /x\r\nContent-Length: 1\r\n\r\nr", false, 302,
       "r"},
      {"old server's error", "HTTP/1.0 404 Not Found\r\nContent-Length: 2\r\n\r\nno", false, 404, "no"},
      {"cut before its length", "HTTP/1.1 200 OK\r\nContent-Length: 15\r\n\r\n{\"resu", false, 0,
       "transfer closed with 9 bytes remaining to read"},
      {"cut inside a chunk", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n9\r\n{\"re", false, 0,
       "outstanding read data"},
      {"cut before the last chunk", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nok\r\n", false, 0,
       "outstanding read data"},
      {"chunk size not hexadecimal", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\nok\r\n0\r\n\r\n",
       false, 0, "hexadecimal"},
      {"chunk without its line end", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nokay\r\n0\r\n\r\n",
       false, 0, "Malformed encoding"},
      {"malformed status line", "HTCPCP/1.0 418 teapot\r\nContent-Length: 2\r\n\r\nok", false, 0,
       "malformed status line"},
      {"status without a code", "HTTP/1.1 OK\r\n\r\n", false, 0, "malformed status line"},
      {"length that is no number", "HTTP/1.1 200 OK\r\nContent-Length: 1e3\r\n\r\nok", false, 0, "Content-Length"},
      {"nothing at all", "", false, 0, "Empty reply from server"},
      {"reset instead of an answer", "", true, 0, "Connection reset by peer"},
      {"declared length over the limit",
       "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(big.size()) + "\r\n\r\n", false, 0,
       "Failure writing output"},
      {"body over the limit until the close", "HTTP/1.1 200 OK\r\n\r\n" + big, false, 0, "Failure writing output"},
  };
  // One client serves all the cases, so a broken answer must not disturb the requests that follow
  // it.
  SocketHttpClient client;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RawServer raw(c.answer, c.reset);
    ASSERT_TRUE(raw.Ok());
    auto r = client.Send(Get(raw.Url("/Prod/isCurrentVersion")));
    PumpUntilDone(client, *r);
    EXPECT_EQ(r->responseCode, c.status);
    if (c.status == 0) {
      EXPECT_TRUE(r->isNetworkError);
      EXPECT_FALSE(r->isHttpError);
      // What had arrived before the failure is dropped, so half an answer never reaches code that
      // parses the text.
      EXPECT_EQ(r->text, "");
      EXPECT_NE(r->error.find(c.text), std::string::npos) << r->error;
    } else {
      EXPECT_FALSE(r->isNetworkError) << r->error;
      // Only codes from 400 up are errors. The 302 is handed to the caller as it is and its
      // Location is not followed.
      EXPECT_EQ(r->isHttpError, c.status >= 400);
      EXPECT_EQ(r->text, c.text);
      // The first 12 characters of the answer are the version and the code, as in "HTTP/1.0 404".
      EXPECT_EQ(r->error, c.status >= 400 ? c.answer.substr(0, 12) : "");
    }
  }
}

TEST(SocketHttpClient, Ipv6LiteralHostIsReached) {
  RawServer raw("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nv6", false, AF_INET6);
  // A machine without an IPv6 loopback cannot run this test, which is not a fault of the client.
  if (!raw.Ok()) GTEST_SKIP() << "no IPv6 loopback here";
  SocketHttpClient client;
  auto r = client.Send(Get(raw.Url("/")));
  PumpUntilDone(client, *r);
  ASSERT_FALSE(r->isNetworkError) << r->error;
  EXPECT_EQ(r->text, "v6");
  // The brackets belong to the Host header, since without them the port could not be told from the
  // address.
  EXPECT_NE(raw.Received().find("Host: [::1]:" + std::to_string(raw.Port()) + "\r\n"), std::string::npos);
}

TEST(SocketHttpClient, FailuresBeforeAnAnswerAreNetworkErrorsWithAClearText) {
  // This server would answer if it were reached. Most of the cases point at it so that the count
  // at the end can show they were turned down before a connection was made.
  RawServer raw("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok");
  ASSERT_TRUE(raw.Ok());
  const int unused = UnusedLoopbackPort();
  struct Case {
    const char* name;
    std::string url;
    std::pair<std::string, std::string> header;
    // Matched as a part of the error text, since the rest may differ by machine: the IPv6 case
    // leaves out the reason because a host without IPv6 gives another one.
    std::string error;
  };
  // Each request fails at one stage: reading the URL, checking the headers, resolving the name or
  // connecting. The port 70000 is above 65535, the highest there is. A line break in a header
  // value would start a second header, and a Content-Length from the caller could contradict the
  // body, so both are refused and not repaired.
  const std::vector<Case> cases = {
      {"refused",
       "http://127.0.0.1:" + std::to_string(unused) + "/",
       {},
       "Failed to connect to 127.0.0.1 port " + std::to_string(unused) + ": Connection refused"},
      {"refused over IPv6",
       "http://[::1]:" + std::to_string(unused) + "/",
       {},
       "Failed to connect to ::1 port " + std::to_string(unused)},
      {"unknown host", "http://no-such-host.invalid/", {}, "Could not resolve host: no-such-host.invalid"},
      {"scheme not allowed", "file:///etc/hostname", {}, "Protocol \"file\" not supported"},
      {"no scheme", "127.0.0.1/", {}, "URL using bad/illegal format"},
      {"space in the URL", raw.Url("/a b"), {}, "URL using bad/illegal format"},
      {"control character in the URL", raw.Url("/a\tb"), {}, "URL using bad/illegal format"},
      {"no host", "http:///path", {}, "No host part in the URL"},
      {"port out of range", "http://127.0.0.1:70000/", {}, "Port number"},
      {"unclosed IPv6 bracket", "http://[::1/", {}, "URL using bad/illegal format"},
      {"header with a line break", raw.Url("/"), {"X-Player", "x\r\nX-Injected: 1"}, "bad request header 'X-Player'"},
      {"header name with a colon", raw.Url("/"), {"X-A:B", "1"}, "bad request header 'X-A:B'"},
      {"empty header name", raw.Url("/"), {"", "1"}, "bad request header ''"},
      {"framing header", raw.Url("/"), {"Content-Length", "5"}, "bad request header 'Content-Length'"},
  };
  SocketHttpClient client;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    HttpRequest req = Get(c.url);
    // Both halves are tested because one case has an empty name with a value, and that header
    // still has to be set to be refused.
    if (!c.header.first.empty() || !c.header.second.empty()) req.SetRequestHeader(c.header.first, c.header.second);
    auto r = client.Send(req);
    PumpUntilDone(client, *r);
    EXPECT_TRUE(r->isNetworkError);
    EXPECT_FALSE(r->isHttpError);
    // No status line was read, so there is no code to report.
    EXPECT_EQ(r->responseCode, 0);
    EXPECT_NE(r->error.find(c.error), std::string::npos) << r->error;
  }
  EXPECT_EQ(raw.Connections(), 0) << "a refused request reached the server";
}

TEST(SocketHttpClient, TimeOutErrorSaysSo) {
  LoopbackServer server;
  SocketHttpClient client;
  HttpRequest req = Get(server.Url("/slow"));
  // Far below the ten seconds for which the server holds its answer, so the client's limit is the
  // one that ends the request.
  req.timeoutSeconds = 1;
  auto r = client.Send(req);
  PumpUntilDone(client, *r);
  EXPECT_TRUE(r->isNetworkError);
  EXPECT_NE(r->error.find("Operation timed out after"), std::string::npos) << r->error;
}

TEST(SocketHttpClient, RequestsStillRunningWhenTheClientGoesAwayEndAsNetworkErrorsAtOnce) {
  LoopbackServer server;
  // Declared outside the block so that the results can be read after the client is gone; the
  // shared pointers keep the requests alive.
  std::shared_ptr<HttpRequest> slow, noLimit;
  {
    SocketHttpClient client;
    slow = client.Send(Get(server.Url("/slow")));
    HttpRequest waitForever = Get(server.Url("/slow"));
    // Zero means no time limit. Such a request could not end by itself while the server stays
    // silent, so only cancelling it lets the client go away.
    waitForever.timeoutSeconds = 0;
    noLimit = client.Send(waitForever);
    client.Pump();
  }
  // The server is still holding its answers back: the client did not wait for them.
  EXPECT_FALSE(server.SlowAnswered());
  for (const auto& r : {slow, noLimit}) {
    // Nothing pumps after the client is destroyed, so its destructor has to finish the requests,
    // or code waiting for isDone would wait for good.
    EXPECT_TRUE(r->isDone);
    EXPECT_TRUE(r->isNetworkError);
    EXPECT_EQ(r->error, "request cancelled");
  }
}

// Checks the default trust: nothing here adds the test's certificate to the trusted ones, so the
// handshake has to fail before any body is read.
TEST(SocketHttpClient, HttpsPeerWithAnUntrustedCertificateIsRefused) {
  TestCertificate certificate;
  ASSERT_TRUE(certificate.made) << "openssl could not make a certificate";
  TlsServer server(certificate);
  SocketHttpClient client;
  auto r = client.Send(Get(server.Url("127.0.0.1", "/hello")));
  PumpUntilDone(client, *r);
  // A self-signed certificate is no CA's: the answer is never read.
  EXPECT_TRUE(r->isNetworkError);
  EXPECT_EQ(r->text, "");
  EXPECT_NE(r->error.find("SSL certificate problem: self-signed certificate"), std::string::npos) << r->error;
}

TEST(SocketHttpClient, HttpsPeerWithATrustedCertificateAnswersUnderItsOwnNameOnly) {
  TestCertificate certificate;
  ASSERT_TRUE(certificate.made) << "openssl could not make a certificate";
  // OpenSSL's default trust store honours SSL_CERT_FILE; set before any thread reads it.
  const char* before = std::getenv("SSL_CERT_FILE");
  // Copied because the pointer from getenv may stop being valid once setenv changes the same
  // variable.
  const std::string saved = before ? before : "";
  setenv("SSL_CERT_FILE", certificate.cert.c_str(), 1);
  {
    // The block ends the client and the server, and with them their threads, before the
    // environment is changed back.
    TlsServer server(certificate);
    SocketHttpClient client;
    auto r = client.Send(Get(server.Url("127.0.0.1", "/hello")));
    PumpUntilDone(client, *r);
    EXPECT_FALSE(r->isNetworkError) << r->error;
    EXPECT_EQ(r->responseCode, 200);
    EXPECT_EQ(r->text, "hi");

    // The same trusted certificate, reached under a name it does not carry.
    auto other = client.Send(Get(server.Url("localhost", "/hello")));
    PumpUntilDone(client, *other);
    // Being trusted is not enough: the certificate must also name the host that was asked for.
    EXPECT_TRUE(other->isNetworkError);
    EXPECT_NE(other->error.find("no alternative certificate subject name matches target host name 'localhost'"),
              std::string::npos)
        << other->error;
  }
  if (before)
    setenv("SSL_CERT_FILE", saved.c_str(), 1);
  else
    unsetenv("SSL_CERT_FILE");
}

TEST(SocketHttpClient, TheGameLoadsOpenSslOnItsOwnForAnHttpsRecordsService) {
  // The game is not linked with OpenSSL (this test is); it has to find and load it by itself.
  TestCertificate certificate;
  ASSERT_TRUE(certificate.made) << "openssl could not make a certificate";
  TlsServer server(certificate);
  // Lies inside the certificate's directory, so it is removed along with it.
  std::filesystem::path data = certificate.dir / "data";
  // Written in front of the command, the variable applies to the started game alone and leaves
  // this process as it was. The step limit makes the run end by itself.
  std::string command = "SSL_CERT_FILE='" + certificate.cert + "' '" + DIBO_EXE +
                        "' --offscreen --scene Title --max-steps 120 --data-dir '" + data.string() +
                        "' --records-url '" + server.Url("127.0.0.1", "/") + "' 2>&1";
  FILE* p = popen(command.c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::string out;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, p)) > 0) out.append(buffer, n);
  // Zero means a normal exit with code 0; an end by a signal would give another value.
  EXPECT_EQ(pclose(p), 0) << out;
  // The count is kept by the server, so it proves that the request came through TLS and was not
  // just attempted.
  EXPECT_EQ(server.VersionChecks(), 1) << out;
  // Any failed request is logged: a missing library, a refused certificate, an answer that did not map.
  EXPECT_EQ(out.find("error"), std::string::npos) << out;
  EXPECT_EQ(out.find("does not map"), std::string::npos) << out;
}
