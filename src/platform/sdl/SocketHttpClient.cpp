#include "platform/sdl/SocketHttpClient.h"

#include <arpa/inet.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/err.h>
#include <openssl/opensslv.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>

namespace Frontend {

namespace {

using Clock = std::chrono::steady_clock;

// Bounds what one answer may make us hold; the records service answers a few kilobytes.
constexpr size_t MAX_RESPONSE_BYTES = 8u << 20;
// The status line and headers together.
constexpr size_t MAX_HEAD_BYTES = 100u << 10;
constexpr size_t MAX_CHUNK_LINE_BYTES = 4u << 10;
constexpr size_t IO_CHUNK = 16u << 10;

constexpr const char* BAD_URL_TEXT = "URL using bad/illegal format or missing URL";
constexpr const char* WRITE_LIMIT_TEXT = "Failure writing output to destination";
constexpr const char* CUT_CHUNKED_TEXT = "transfer closed with outstanding read data remaining";

// What went wrong on the way to an answer: thrown inside a request's work, caught at its top.
struct NetworkFailure {
  std::string text;
};

[[noreturn]] void Fail(std::string text) {
  throw NetworkFailure{std::move(text)};
}

std::string ErrnoText(int error) {
  return std::system_category().message(error);  // strerror is not safe across threads
}

bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

bool AllDigits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// --- the request ------------------------------------------------------------------------------

struct Url {
  bool tls = false;
  std::string host;  // an IPv6 literal without its brackets
  bool ipLiteral = false;
  int port = 0;
  std::string hostHeader;  // as the Host header carries it
  std::string target;      // path and query
};

Url ParseUrl(const std::string& text) {
  for (unsigned char c : text)
    if (c <= 0x20 || c == 0x7f) Fail(BAD_URL_TEXT);
  const size_t schemeEnd = text.find("://");
  if (schemeEnd == std::string::npos || schemeEnd == 0) Fail(BAD_URL_TEXT);
  Url u;
  const std::string_view scheme(text.data(), schemeEnd);
  if (SameName(scheme, "https"))
    u.tls = true;
  else if (!SameName(scheme, "http"))
    Fail("Protocol \"" + std::string(scheme) + "\" not supported");

  const size_t authorityStart = schemeEnd + 3;
  size_t authorityEnd = text.find_first_of("/?#", authorityStart);
  if (authorityEnd == std::string::npos) authorityEnd = text.size();
  const std::string_view authority(text.data() + authorityStart, authorityEnd - authorityStart);
  // Credentials would have to go somewhere; dropping them silently would surprise more.
  if (authority.find('@') != std::string_view::npos) Fail("credentials in the URL are not supported");

  std::string_view hostPart = authority, portText;
  if (!authority.empty() && authority.front() == '[') {
    const size_t close = authority.find(']');
    if (close == std::string_view::npos) Fail(BAD_URL_TEXT);
    hostPart = authority.substr(0, close + 1);
    u.host = std::string(authority.substr(1, close - 1));
    in6_addr address{};
    if (inet_pton(AF_INET6, u.host.c_str(), &address) != 1) Fail(BAD_URL_TEXT);
    u.ipLiteral = true;
    const std::string_view rest = authority.substr(close + 1);
    if (!rest.empty() && rest.front() != ':') Fail(BAD_URL_TEXT);
    if (!rest.empty()) portText = rest.substr(1);
  } else {
    const size_t colon = authority.find(':');
    if (colon != std::string_view::npos) {
      hostPart = authority.substr(0, colon);
      portText = authority.substr(colon + 1);
    }
    u.host = std::string(hostPart);
    in_addr address{};
    u.ipLiteral = inet_pton(AF_INET, u.host.c_str(), &address) == 1;
  }
  if (u.host.empty()) Fail("No host part in the URL");

  const int defaultPort = u.tls ? 443 : 80;
  u.port = defaultPort;
  if (!portText.empty()) {
    if (portText.size() > 5 || !AllDigits(portText)) Fail("Port number was not a decimal number between 0 and 65535");
    u.port = std::stoi(std::string(portText));
    if (u.port < 1 || u.port > 65535) Fail("Port number was not a decimal number between 0 and 65535");
  }
  u.hostHeader = std::string(hostPart);
  if (u.port != defaultPort) u.hostHeader += ":" + std::to_string(u.port);

  // The fragment stays with the client; bytes beyond ASCII go out percent-encoded.
  const size_t fragment = std::min(text.find('#', authorityEnd), text.size());
  const std::string_view target(text.data() + authorityEnd, fragment - authorityEnd);
  if (target.empty() || target.front() != '/') u.target = "/";
  static const char HEX[] = "0123456789ABCDEF";
  for (unsigned char c : target) {
    if (c < 0x80) {
      u.target += static_cast<char>(c);
    } else {
      u.target += '%';
      u.target += HEX[c >> 4];
      u.target += HEX[c & 15];
    }
  }
  return u;
}

bool IsToken(std::string_view name) {
  return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) ||
           std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
  });
}

bool HasHeader(const Engine::HttpRequest& r, std::string_view name) {
  return std::any_of(r.headers.begin(), r.headers.end(), [&](const auto& h) { return SameName(h.first, name); });
}

// The request's bytes: head and body, as one write.
std::string BuildRequest(const Engine::HttpRequest& r, const Url& u) {
  bool put = false;
  switch (r.method) {
    case Engine::HttpRequest::Method::Get:
      break;
    case Engine::HttpRequest::Method::Put:
      put = true;
      break;
    default:
      throw std::out_of_range("method");
  }
  for (const auto& [name, value] : r.headers) {
    // A line break would let a value smuggle in further headers; the framing headers are ours,
    // since a wrong one would make the server read the body differently from what we send.
    bool framing =
        SameName(name, "Content-Length") || SameName(name, "Transfer-Encoding") || SameName(name, "Connection");
    if (!IsToken(name) || framing || value.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos)
      Fail("bad request header '" + name + "'");
  }
  std::string out = (put ? "PUT " : "GET ") + u.target + " HTTP/1.1\r\n";
  if (!HasHeader(r, "Host")) out += "Host: " + u.hostHeader + "\r\n";
  for (const auto& [name, value] : r.headers) out += name + ": " + value + "\r\n";
  if (!HasHeader(r, "Accept")) out += "Accept: */*\r\n";
  if (put) {
    // The game's bodies are JSON. No "Expect: 100-continue": the body goes out with the head.
    if (!HasHeader(r, "Content-Type")) out += "Content-Type: application/json; charset=utf-8\r\n";
    out += "Content-Length: " + std::to_string(r.body.size()) + "\r\n";
  }
  // One request per connection: nothing is pooled, and an answer without a length ends at the close.
  out += "Connection: close\r\n\r\n";
  if (put) out += r.body;
  return out;
}

// --- the exchange, on a worker thread ---------------------------------------------------------

// Everything a worker reads, made on the main thread before it starts.
struct Job {
  Url url;
  std::string request;
  Clock::time_point start;
  std::optional<Clock::time_point> deadline;
};

struct Outcome {
  bool networkError = true;
  long status = 0;
  std::string statusLine;  // "HTTP/1.1 500"
  std::string body;
  std::string error;
};

// A name lookup shared with a thread of its own: getaddrinfo cannot be interrupted, so that thread
// may outlive the request that asked (time-out, client gone) and ends on its own.
struct Lookup {
  std::string host, service;
  int rc = EAI_FAIL;
  addrinfo* result = nullptr;
  std::atomic<bool> done{false};
  int wake[2] = {-1, -1};  // written once the lookup is done
  ~Lookup() {
    if (result) freeaddrinfo(result);
    for (int fd : wake)
      if (fd >= 0) close(fd);
  }
};

using Addresses = std::unique_ptr<addrinfo, void (*)(addrinfo*)>;

// OpenSSL's functions, looked up when the first https request needs them. Linked in, its two
// libraries would be loaded and relocated at every start (a tenth of the time to the first
// frame), while the game mostly talks plain http to a service beside it.
#define DIBO_OPENSSL_FUNCTIONS(X)                                                                         \
  X(ERR_get_error) X(ERR_error_string_n) X(ERR_clear_error) X(TLS_client_method) X(SSL_CTX_new)          \
  X(SSL_CTX_ctrl) X(SSL_CTX_set_default_verify_paths) X(SSL_CTX_set_verify) X(SSL_CTX_free) X(SSL_new)    \
  X(SSL_free) X(SSL_set_bio) X(SSL_get0_param) X(X509_VERIFY_PARAM_set1_ip_asc) X(SSL_set_hostflags)      \
  X(SSL_ctrl) X(SSL_set1_host) X(SSL_set_connect_state) X(SSL_do_handshake) X(SSL_get_error)              \
  X(SSL_get_verify_result) X(X509_verify_cert_error_string) X(SSL_read) X(SSL_write) X(BIO_s_mem)         \
  X(BIO_new) X(BIO_free) X(BIO_ctrl_pending) X(BIO_read) X(BIO_write)

struct OpenSsl {
#define DIBO_OPENSSL_MEMBER(name) decltype(&::name) name = nullptr;
  DIBO_OPENSSL_FUNCTIONS(DIBO_OPENSSL_MEMBER)
#undef DIBO_OPENSSL_MEMBER
};

// Loaded once and kept for the life of the process; a failure is kept too, and every https
// request then fails with its reason.
const OpenSsl& LoadOpenSsl() {
  struct Loaded {
    OpenSsl functions;
    std::string error;
  };
  static const Loaded loaded = [] {
    Loaded l;
    // The library whose headers this was built with: its soname carries the major version.
    const std::string name = "libssl.so." + std::to_string(OPENSSL_VERSION_MAJOR);
    void* library = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
      const char* why = dlerror();
      l.error = "https is not available: cannot load " + name + (why ? std::string(": ") + why : std::string());
      return l;
    }
    // Looked up through libssl's handle, which also finds the libcrypto functions it depends on.
#define DIBO_OPENSSL_LOOKUP(fn)                                                                 \
  l.functions.fn = reinterpret_cast<decltype(&::fn)>(dlsym(library, #fn));                     \
  if (!l.functions.fn && l.error.empty()) l.error = "https is not available: " + name + " has no " #fn;
    DIBO_OPENSSL_FUNCTIONS(DIBO_OPENSSL_LOOKUP)
#undef DIBO_OPENSSL_LOOKUP
    return l;
  }();
  if (!loaded.error.empty()) Fail(loaded.error);
  return loaded.functions;
}

std::string OpenSslError(const OpenSsl& ssl) {
  unsigned long e = ssl.ERR_get_error();
  if (e == 0) return "unknown error";
  char text[256];
  ssl.ERR_error_string_n(e, text, sizeof text);
  return text;
}

// The client's one TLS set-up, shared by its connections.
struct Tls {
  const OpenSsl* ssl = nullptr;
  SSL_CTX* ctx = nullptr;
};

Tls NewTls() {
  const OpenSsl& ssl = LoadOpenSsl();
  SSL_CTX* ctx = ssl.SSL_CTX_new(ssl.TLS_client_method());
  if (!ctx) Fail("TLS set-up failed: " + OpenSslError(ssl));
  // SSL_CTX_set_min_proto_version, which is a macro over SSL_CTX_ctrl.
  ssl.SSL_CTX_ctrl(ctx, SSL_CTRL_SET_MIN_PROTO_VERSION, TLS1_2_VERSION, nullptr);
  ssl.SSL_CTX_set_default_verify_paths(ctx);  // also honours SSL_CERT_FILE and SSL_CERT_DIR
  ssl.SSL_CTX_set_verify(ctx, SSL_VERIFY_PEER, nullptr);
  return Tls{&ssl, ctx};
}

// One connection to the request's server: name lookup, connect and TLS, then the plain bytes
// of the exchange. Every wait honours the request's deadline and the client's cancel wake.
class Connection {
 public:
  Connection(const Job& job, int cancelFd) : job_(job), cancelFd_(cancelFd) {}
  ~Connection() {
    if (ssl_) lib_->SSL_free(ssl_);  // frees its BIOs too
    if (fd_ >= 0) close(fd_);
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  void Open(const std::function<Tls()>& tls) {
    Addresses addresses = Resolve();
    Connect(addresses.get());
    if (job_.url.tls) StartTls(tls());
    phase_ = Phase::Transfer;
  }

  // The connection's plain bytes, through TLS when the URL asked for it. 0: the peer has closed.
  size_t Read(char* out, size_t size) {
    size_t got = ssl_ ? TlsRead(out, size) : SocketRead(out, size);
    received_ += got;
    return got;
  }

  void Write(const char* data, size_t size) {
    if (!ssl_) return SocketWrite(data, size);
    while (size > 0) {
      lib_->ERR_clear_error();
      int rc = lib_->SSL_write(ssl_, data, static_cast<int>(std::min<size_t>(size, INT_MAX)));
      if (rc > 0) {
        data += rc;
        size -= static_cast<size_t>(rc);
        FlushTls();
        continue;
      }
      if (lib_->SSL_get_error(ssl_, rc) != SSL_ERROR_WANT_READ) Fail("OpenSSL SSL_write: " + OpenSslError(*lib_));
      FlushTls();
      if (!FillTls()) Fail("Send failure: connection closed by the server");
    }
  }

 private:
  size_t TlsRead(char* out, size_t size) {
    for (;;) {
      lib_->ERR_clear_error();
      int rc = lib_->SSL_read(ssl_, out, static_cast<int>(std::min<size_t>(size, INT_MAX)));
      if (rc > 0) return static_cast<size_t>(rc);
      int error = lib_->SSL_get_error(ssl_, rc);
      if (error == SSL_ERROR_ZERO_RETURN) return 0;
      if (error != SSL_ERROR_WANT_READ) Fail("OpenSSL SSL_read: " + OpenSslError(*lib_));
      FlushTls();
      // A close without TLS's own goodbye ends the stream too; the framing says if it came whole.
      if (!FillTls()) return 0;
    }
  }

  enum class Phase { Resolving, Connecting, Transfer };

  std::string Where() const { return job_.url.host + " port " + std::to_string(job_.url.port); }

  [[noreturn]] void TimedOut() const {
    long ms =
        static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - job_.start).count());
    std::string after = " timed out after " + std::to_string(ms) + " milliseconds";
    switch (phase_) {
      case Phase::Resolving:
        Fail("Resolving" + after);
      case Phase::Connecting:
        Fail("Connection" + after);
      case Phase::Transfer:
        break;
    }
    Fail("Operation" + after + " with " + std::to_string(received_) + " bytes received");
  }

  // Waits until fd is ready for `events`. Gives up when the client is going away or the
  // request's time is up; returns false when `until` comes first.
  bool Wait(int fd, short events, std::optional<Clock::time_point> until = std::nullopt) {
    for (;;) {
      int timeoutMs = -1;
      const auto now = Clock::now();
      if (job_.deadline && now >= *job_.deadline) TimedOut();
      if (until && now >= *until) return false;
      auto end = job_.deadline;
      if (until && (!end || *until < *end)) end = until;
      if (end) {
        auto left = std::chrono::ceil<std::chrono::milliseconds>(*end - now).count();
        timeoutMs = static_cast<int>(std::min<long long>(left, INT_MAX));
      }
      pollfd p[2] = {{fd, events, 0}, {cancelFd_, POLLIN, 0}};
      int n = poll(p, 2, timeoutMs);
      if (n < 0 && errno != EINTR) Fail("poll failed: " + ErrnoText(errno));
      if (n <= 0) continue;
      if (p[1].revents) Fail("request cancelled");
      if (p[0].revents) return true;
    }
  }

  Addresses Resolve() {
    phase_ = Phase::Resolving;
    const std::string service = std::to_string(job_.url.port);
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICSERV;
    if (job_.url.ipLiteral) {
      hints.ai_flags |= AI_NUMERICHOST;  // answered at once, without a resolver
      addrinfo* list = nullptr;
      if (getaddrinfo(job_.url.host.c_str(), service.c_str(), &hints, &list) != 0)
        Fail("Could not resolve host: " + job_.url.host);
      return Addresses(list, freeaddrinfo);
    }
    auto lookup = std::make_shared<Lookup>();
    lookup->host = job_.url.host;
    lookup->service = service;
    if (pipe2(lookup->wake, O_CLOEXEC) != 0) Fail("cannot start name resolution: " + ErrnoText(errno));
    try {
      std::thread([lookup, hints] {
        lookup->rc = getaddrinfo(lookup->host.c_str(), lookup->service.c_str(), &hints, &lookup->result);
        lookup->done.store(true, std::memory_order_release);
        char one = 1;
        (void)!write(lookup->wake[1], &one, 1);  // the read end lives as long as `lookup`
      }).detach();
    } catch (const std::system_error&) {
      Fail("cannot start name resolution");
    }
    while (!lookup->done.load(std::memory_order_acquire)) Wait(lookup->wake[0], POLLIN);
    if (lookup->rc != 0 || !lookup->result) Fail("Could not resolve host: " + job_.url.host);
    return Addresses(std::exchange(lookup->result, nullptr), freeaddrinfo);
  }

  void Connect(const addrinfo* list) {
    phase_ = Phase::Connecting;
    int lastError = ECONNREFUSED;
    size_t left = 0;
    for (const addrinfo* a = list; a; a = a->ai_next) ++left;
    for (const addrinfo* a = list; a; a = a->ai_next, --left) {
      if (fd_ >= 0) close(fd_);
      fd_ = socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
      if (fd_ < 0) {
        lastError = errno;
        continue;
      }
      if (connect(fd_, a->ai_addr, a->ai_addrlen) != 0) {
        if (errno != EINPROGRESS) {
          lastError = errno;
          continue;
        }
        // With a deadline, an address that does not answer leaves time for the others.
        std::optional<Clock::time_point> until;
        if (job_.deadline && left > 1) until = Clock::now() + (*job_.deadline - Clock::now()) / left;
        if (!Wait(fd_, POLLOUT, until)) {
          lastError = ETIMEDOUT;
          continue;
        }
        int error = 0;
        socklen_t size = sizeof error;
        if (getsockopt(fd_, SOL_SOCKET, SO_ERROR, &error, &size) != 0) error = errno;
        if (error != 0) {
          lastError = error;
          continue;
        }
      }
      int on = 1;
      setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
      return;
    }
    Fail("Failed to connect to " + Where() + ": " + ErrnoText(lastError));
  }

  // OpenSSL works on memory buffers and never touches the socket: every byte goes through
  // SocketRead and SocketWrite, so the deadline, the cancel wake and MSG_NOSIGNAL cover TLS too.
  void StartTls(const Tls& tls) {
    lib_ = tls.ssl;
    lib_->ERR_clear_error();
    ssl_ = lib_->SSL_new(tls.ctx);
    if (!ssl_) Fail("TLS set-up failed: " + OpenSslError(*lib_));
    BIO* in = lib_->BIO_new(lib_->BIO_s_mem());
    BIO* out = lib_->BIO_new(lib_->BIO_s_mem());
    if (!in || !out) {
      lib_->BIO_free(in);
      lib_->BIO_free(out);
      Fail("TLS set-up failed: " + OpenSslError(*lib_));
    }
    lib_->SSL_set_bio(ssl_, in, out);
    tlsIn_ = in;
    tlsOut_ = out;
    const std::string& host = job_.url.host;
    bool named;
    if (job_.url.ipLiteral) {
      named = lib_->X509_VERIFY_PARAM_set1_ip_asc(lib_->SSL_get0_param(ssl_), host.c_str()) == 1;
    } else {
      lib_->SSL_set_hostflags(ssl_, X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS);
      // SSL_set_tlsext_host_name, a macro over SSL_ctrl: the name sent for SNI.
      named = lib_->SSL_ctrl(ssl_, SSL_CTRL_SET_TLSEXT_HOSTNAME, TLSEXT_NAMETYPE_host_name,
                             const_cast<char*>(host.c_str())) == 1 &&
              lib_->SSL_set1_host(ssl_, host.c_str()) == 1;
    }
    if (!named) Fail("TLS set-up failed: cannot check the certificate against '" + host + "'");
    lib_->SSL_set_connect_state(ssl_);
    for (;;) {
      lib_->ERR_clear_error();
      int rc = lib_->SSL_do_handshake(ssl_);
      int error = rc == 1 ? SSL_ERROR_NONE : lib_->SSL_get_error(ssl_, rc);
      if (error == SSL_ERROR_NONE || error == SSL_ERROR_WANT_READ) FlushTls();
      if (error == SSL_ERROR_NONE) return;
      if (error == SSL_ERROR_WANT_READ) {
        if (!FillTls()) Fail("OpenSSL SSL_connect: connection closed in connection to " + Where());
        continue;
      }
      long verify = lib_->SSL_get_verify_result(ssl_);
      if (verify == X509_V_ERR_HOSTNAME_MISMATCH || verify == X509_V_ERR_IP_ADDRESS_MISMATCH)
        Fail("SSL: no alternative certificate subject name matches target host name '" + host + "'");
      if (verify != X509_V_OK) Fail(std::string("SSL certificate problem: ") + lib_->X509_verify_cert_error_string(verify));
      Fail("OpenSSL SSL_connect: " + OpenSslError(*lib_) + " in connection to " + Where());
    }
  }

  // Sends what OpenSSL has queued.
  void FlushTls() {
    char chunk[IO_CHUNK];
    while (lib_->BIO_ctrl_pending(tlsOut_) > 0) {
      int n = lib_->BIO_read(tlsOut_, chunk, sizeof chunk);
      if (n <= 0) break;
      SocketWrite(chunk, static_cast<size_t>(n));
    }
  }

  // Hands OpenSSL what the peer sent next; false once the peer has closed.
  bool FillTls() {
    char chunk[IO_CHUNK];
    size_t n = SocketRead(chunk, sizeof chunk);
    if (n == 0) return false;
    if (lib_->BIO_write(tlsIn_, chunk, static_cast<int>(n)) != static_cast<int>(n)) Fail("TLS buffer: out of memory");
    return true;
  }

  size_t SocketRead(char* out, size_t size) {
    for (;;) {
      Wait(fd_, POLLIN);
      ssize_t got = recv(fd_, out, size, 0);
      if (got >= 0) return static_cast<size_t>(got);
      if (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK) Fail("Recv failure: " + ErrnoText(errno));
    }
  }

  void SocketWrite(const char* data, size_t size) {
    while (size > 0) {
      Wait(fd_, POLLOUT);
      ssize_t sent = send(fd_, data, size, MSG_NOSIGNAL);  // a closed peer is an error here, not a signal
      if (sent >= 0) {
        data += sent;
        size -= static_cast<size_t>(sent);
      } else if (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK) {
        Fail("Send failure: " + ErrnoText(errno));
      }
    }
  }

  const Job& job_;
  const int cancelFd_;
  Phase phase_ = Phase::Resolving;
  int fd_ = -1;
  const OpenSsl* lib_ = nullptr;  // set with ssl_
  SSL* ssl_ = nullptr;
  BIO* tlsIn_ = nullptr;   // owned by ssl_
  BIO* tlsOut_ = nullptr;  // owned by ssl_
  size_t received_ = 0;    // bytes of the answer so far
};

// Reads one answer off a connection by its framing: Content-Length, chunked, or up to the close.
class ResponseReader {
 public:
  explicit ResponseReader(Connection& connection) : connection_(connection) {}

  void Read(Outcome& o) {
    Framing f;
    for (;;) {
      auto line = ReadHeadLine();
      if (!line)
        Fail(head_ == 0 && buffer_.empty() ? "Empty reply from server" : "Weird server reply: cut status line");
      std::string version;
      if (!ParseStatusLine(*line, version, o.status)) Fail("Weird server reply: malformed status line");
      o.statusLine = version + " " + std::to_string(o.status);
      f = ReadHeaders();
      if (o.status >= 200) break;  // 1xx answers are interim: the real one follows
    }
    if (o.status == 204 || o.status == 304) return;
    if (f.chunked) {
      ReadChunked();
    } else if (f.length) {
      if (*f.length > MAX_RESPONSE_BYTES) Fail(WRITE_LIMIT_TEXT);
      const size_t want = static_cast<size_t>(*f.length);
      const size_t got = ReadBody(want);
      if (got < want) Fail("transfer closed with " + std::to_string(want - got) + " bytes remaining to read");
    } else {
      ReadBody(SIZE_MAX);
    }
    o.body = std::move(body_);
  }

 private:
  bool Fill() {
    if (pos_ == buffer_.size()) {
      buffer_.clear();
      pos_ = 0;
    } else if (pos_ > IO_CHUNK) {
      buffer_.erase(0, pos_);
      pos_ = 0;
    }
    char chunk[IO_CHUNK];
    size_t n = connection_.Read(chunk, sizeof chunk);
    if (n == 0) return false;
    buffer_.append(chunk, n);
    return true;
  }

  // The next line without its line end; nothing when the peer closes first.
  std::optional<std::string> ReadLine(size_t limit, const char* tooLong) {
    for (size_t searched = pos_;;) {
      size_t end = buffer_.find('\n', searched);
      if (end != std::string::npos) {
        std::string line = buffer_.substr(pos_, end - pos_);
        pos_ = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        head_ += line.size() + 2;
        return line;
      }
      if (buffer_.size() - pos_ > limit) Fail(tooLong);
      searched = buffer_.size();
      size_t offset = searched - pos_;
      if (!Fill()) return std::nullopt;
      searched = pos_ + offset;  // Fill may have moved the unread bytes to the front
    }
  }

  std::optional<std::string> ReadHeadLine() {
    if (head_ > MAX_HEAD_BYTES) Fail("Too large response headers");
    return ReadLine(MAX_HEAD_BYTES - head_, "Too large response headers");
  }

  // Moves up to `want` bytes of the answer into the body; returns how many came before a close.
  size_t ReadBody(size_t want) {
    size_t got = 0;
    while (got < want) {
      if (pos_ == buffer_.size() && !Fill()) break;
      size_t take = std::min(want - got, buffer_.size() - pos_);
      if (body_.size() + take > MAX_RESPONSE_BYTES) Fail(WRITE_LIMIT_TEXT);
      body_.append(buffer_, pos_, take);
      pos_ += take;
      got += take;
    }
    return got;
  }

  struct Framing {
    bool chunked = false;
    std::optional<uint64_t> length;
  };

  Framing ReadHeaders() {
    Framing f;
    for (;;) {
      auto line = ReadHeadLine();
      if (!line) Fail("transfer closed before the end of the response headers");
      if (line->empty()) return f;
      const size_t colon = line->find(':');
      // Folded or malformed lines say nothing about framing.
      if (colon == std::string::npos || colon == 0 || line->front() == ' ' || line->front() == '\t') continue;
      const std::string_view name(line->data(), colon);
      const std::string_view value = Trim(std::string_view(*line).substr(colon + 1));
      if (SameName(name, "Content-Length")) {
        if (!AllDigits(value) || value.size() > 18) Fail("Invalid Content-Length value in the response");
        uint64_t length = std::stoull(std::string(value));
        if (f.length && *f.length != length) Fail("Invalid Content-Length value in the response");
        f.length = length;
      } else if (SameName(name, "Transfer-Encoding")) {
        // The last coding decides; a later header continues the list.
        const size_t comma = value.rfind(',');
        f.chunked = SameName(Trim(comma == std::string_view::npos ? value : value.substr(comma + 1)), "chunked");
      }
    }
  }

  // "HTTP/1.1 200 OK" gives "HTTP/1.1" and 200.
  static bool ParseStatusLine(const std::string& line, std::string& version, long& code) {
    if (line.size() < 12 || line.compare(0, 7, "HTTP/1.") != 0 || !std::isdigit(static_cast<unsigned char>(line[7])) ||
        line[8] != ' ' || !AllDigits(std::string_view(line).substr(9, 3)) || (line.size() > 12 && line[12] != ' '))
      return false;
    version = line.substr(0, 8);
    code = std::stol(line.substr(9, 3));
    return code >= 100;
  }

  static bool ParseChunkSize(const std::string& line, uint64_t& size) {
    std::string_view digits = Trim(std::string_view(line).substr(0, line.find(';')));
    if (digits.empty() || digits.size() > 15 ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); }))
      return false;
    size = std::stoull(std::string(digits), nullptr, 16);
    return true;
  }

  void ReadChunked() {
    for (;;) {
      auto line = ReadLine(MAX_CHUNK_LINE_BYTES, "Illegal or missing hexadecimal sequence in chunked-encoding");
      if (!line) Fail(CUT_CHUNKED_TEXT);
      uint64_t size = 0;
      if (!ParseChunkSize(*line, size)) Fail("Illegal or missing hexadecimal sequence in chunked-encoding");
      if (size == 0) break;
      if (size > MAX_RESPONSE_BYTES - body_.size()) Fail(WRITE_LIMIT_TEXT);
      if (ReadBody(static_cast<size_t>(size)) < size) Fail(CUT_CHUNKED_TEXT);
      auto end = ReadLine(MAX_CHUNK_LINE_BYTES, "Malformed encoding found in chunked-encoding");
      if (!end) Fail(CUT_CHUNKED_TEXT);
      if (!end->empty()) Fail("Malformed encoding found in chunked-encoding");
    }
    // Trailers, up to the empty line; the body is whole already, so a close here loses nothing.
    head_ = 0;
    for (auto line = ReadHeadLine(); line && !line->empty(); line = ReadHeadLine()) {
    }
  }

  Connection& connection_;
  std::string buffer_;  // received and not yet parsed, from pos_
  size_t pos_ = 0;
  size_t head_ = 0;  // bytes of the head read so far
  std::string body_;
};

Outcome Exchange(const Job& job, int cancelFd, const std::function<Tls()>& tls) {
  Outcome o;
  try {
    Connection connection(job, cancelFd);
    connection.Open(tls);
    connection.Write(job.request.data(), job.request.size());
    ResponseReader(connection).Read(o);
    o.networkError = false;
  } catch (const NetworkFailure& failure) {
    o = Outcome{};
    o.error = failure.text;
  } catch (const std::exception& e) {  // out of memory or threads: still an answer to hand over
    o = Outcome{};
    o.error = e.what();
  }
  return o;
}

}  // namespace

struct SocketHttpClient::TlsContext {
  Tls tls;
  ~TlsContext() {
    if (tls.ctx) tls.ssl->SSL_CTX_free(tls.ctx);
  }
};

struct SocketHttpClient::Transfer {
  std::shared_ptr<Engine::HttpRequest> request;  // touched on the main thread only
  Job job;
  Outcome outcome;  // written by the worker before it sets `finished`
  std::atomic<bool> finished{false};
  std::thread worker;
};

SocketHttpClient::SocketHttpClient() {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) == 0) {
    cancelRead_ = fds[0];
    cancelWrite_ = fds[1];
  }
}

SocketHttpClient::~SocketHttpClient() {
  // Closing the write end wakes every worker's poll; each gives up at once.
  if (cancelWrite_ >= 0) close(cancelWrite_);
  for (auto& t : transfers_) {
    t->worker.join();
    // Anyone still waiting hears that the request ended rather than waiting forever.
    Engine::CompleteRequest(*t->request, 0, "", true, "request cancelled");
  }
  transfers_.clear();
  if (cancelRead_ >= 0) close(cancelRead_);
}

std::shared_ptr<Engine::HttpRequest> SocketHttpClient::Send(Engine::HttpRequest request) {
  auto shared = std::make_shared<Engine::HttpRequest>(std::move(request));
  auto fail = [&](const std::string& why) {
    Engine::CompleteRequest(*shared, 0, "", true, why);
    return shared;
  };
  auto t = std::make_unique<Transfer>();
  t->request = shared;
  try {
    t->job.url = ParseUrl(shared->url);
    t->job.request = BuildRequest(*shared, t->job.url);
  } catch (const NetworkFailure& failure) {
    return fail(failure.text);
  }
  if (cancelRead_ < 0) return fail("cannot start an HTTP transfer");
  t->job.start = Clock::now();
  if (shared->timeoutSeconds > 0) t->job.deadline = t->job.start + std::chrono::seconds(shared->timeoutSeconds);

  Transfer* raw = t.get();
  auto tlsContext = [this]() -> Tls {
    std::lock_guard lock(tlsMutex_);
    if (!tls_) {
      auto made = std::make_unique<TlsContext>();
      made->tls = NewTls();
      tls_ = std::move(made);
    }
    return tls_->tls;
  };
  try {
    raw->worker = std::thread([raw, cancel = cancelRead_, tlsContext] {
      raw->outcome = Exchange(raw->job, cancel, tlsContext);
      raw->finished.store(true, std::memory_order_release);
    });
  } catch (const std::system_error&) {
    return fail("cannot start an HTTP transfer");
  }
  transfers_.push_back(std::move(t));
  return shared;
}

void SocketHttpClient::Pump() {
  // Handed over in the order they were sent; a finished worker is ending, so joining is brief.
  for (auto it = transfers_.begin(); it != transfers_.end();) {
    Transfer& t = **it;
    if (!t.finished.load(std::memory_order_acquire)) {
      ++it;
      continue;
    }
    t.worker.join();
    Engine::HttpRequest& r = *t.request;
    Outcome& o = t.outcome;
    if (o.networkError) {
      Engine::CompleteRequest(r, 0, "", true, std::move(o.error));
    } else {
      Engine::CompleteRequest(r, o.status, std::move(o.body), false, "");
      // The log shows the status line as the server sent it ("HTTP/1.1 500").
      if (r.isHttpError) r.error = o.statusLine;
    }
    it = transfers_.erase(it);
  }
}

}  // namespace Frontend
