// dibo-records: the records service behind Dibo's version check and leaderboards.

#include <httplib.h>
#include <openssl/ssl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <thread>

#include "Config.h"
#include "http/RecordsService.h"
#include "http/WorkerPool.h"
#include "storage/Storage.h"

namespace {

using namespace DiboRecords;

constexpr int EXIT_USAGE = 2;

// cpp-httplib listens with a backlog of a handful; a burst of new connections (many phones
// at once, or a load test) would then wait for SYN retries. Raising it needs the socket.
template <class Base>
class RecordsHttpServer : public Base {
 public:
  using Base::Base;
  void RaiseBacklog() {
    auto socket = this->svr_sock_.load();
    if (socket != INVALID_SOCKET) {
      ::listen(socket, SOMAXCONN);
    }
  }
};

using PlainServer = RecordsHttpServer<httplib::Server>;
using TlsServer = RecordsHttpServer<httplib::SSLServer>;

int Serve(const Config& config) {
  // Signals are taken by one thread with sigwait, so every other thread blocks them.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGTERM);
  sigaddset(&stopSignals, SIGINT);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  signal(SIGPIPE, SIG_IGN);
  // A file-size limit (ulimit -f, LimitFSIZE=) reached by the database must fail that write
  // with a 503, as a full disk does, instead of killing the service.
  signal(SIGXFSZ, SIG_IGN);

  std::unique_ptr<Storage> storage;
  try {
    StorageOptions options;
    // One database connection per worker, up to a count a PostgreSQL server takes in.
    options.maxConnections = std::min(config.threads, 64u);
    storage = OpenStorage(config.databaseUrl, options);
  } catch (const std::exception& error) {
    std::cerr << "dibo-records: cannot open the database " << RedactUrl(config.databaseUrl) << ": " << error.what()
              << std::endl;
    return EXIT_FAILURE;
  }

  ServiceOptions serviceOptions;
  serviceOptions.currentVersions = config.currentVersions;
  serviceOptions.rows = config.rows;
  serviceOptions.webRoot = config.webRoot;
  std::unique_ptr<RecordsService> service;
  try {
    service = std::make_unique<RecordsService>(*storage, serviceOptions);
  } catch (const std::exception& error) {
    std::cerr << "dibo-records: " << error.what() << std::endl;
    return EXIT_FAILURE;
  }

  std::unique_ptr<httplib::Server> server;
  if (config.Tls()) {
    auto tls = std::make_unique<TlsServer>(config.tlsCert.c_str(), config.tlsKey.c_str());
    if (!tls->is_valid() || SSL_CTX_check_private_key(tls->ssl_context()) != 1) {
      std::cerr << "dibo-records: cannot use the certificate " << config.tlsCert << " with the key " << config.tlsKey
                << std::endl;
      return EXIT_FAILURE;
    }
    SSL_CTX_set_min_proto_version(tls->ssl_context(), TLS1_2_VERSION);
    server = std::move(tls);
  } else {
    server = std::make_unique<PlainServer>();
  }

  unsigned threads = config.threads;
  // Up to 16 times the workers (at least 1024) when connections would wait: clients that hold
  // a connection open without finishing a request cannot starve everybody else.
  const std::size_t mostWorkers = std::max<std::size_t>(std::size_t{threads} * 16, 1024);
  server->new_task_queue = [threads, mostWorkers] { return new WorkerPool(threads, mostWorkers); };
  server->set_keep_alive_max_count(10000);
  server->set_keep_alive_timeout(3);
  server->set_read_timeout(10);
  server->set_write_timeout(10);
  server->set_tcp_nodelay(true);
  service->Install(*server);

  int port = config.port;
  if (port == 0) {
    port = server->bind_to_any_port(config.host);
  } else if (!server->bind_to_port(config.host, port)) {
    port = -1;
  }
  if (port <= 0) {
    std::cerr << "dibo-records: cannot listen on " << config.host << ":" << config.port << std::endl;
    return EXIT_FAILURE;
  }
  if (config.Tls()) {
    static_cast<TlsServer&>(*server).RaiseBacklog();
  } else {
    static_cast<PlainServer&>(*server).RaiseBacklog();
  }

  std::cerr << "dibo-records " << DIBO_VERSION << ": records in " << RedactUrl(config.databaseUrl) << ", " << threads
            << " threads" << std::endl;
  std::cout << "listening on " << config.BaseUrl(port) << std::endl;

  std::atomic<bool> finished{false};
  std::thread signalWaiter([&] {
    timespec tick{0, 200 * 1000 * 1000};
    while (!finished) {
      int signal = sigtimedwait(&stopSignals, nullptr, &tick);
      if (signal == SIGTERM || signal == SIGINT) {
        // Stops accepting; the workers finish the requests they hold, then return.
        // A stop that comes before the accept loop runs is lost, so repeat it.
        while (!finished) {
          server->stop();
          std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return;
      }
    }
  });

  bool served = server->listen_after_bind();
  finished = true;
  signalWaiter.join();
  server.reset();
  service.reset();
  storage.reset();  // answers any write still queued
  std::cerr << "dibo-records: stopped" << std::endl;
  return served ? EXIT_SUCCESS : EXIT_FAILURE;
}

}  // namespace

int main(int argc, char** argv) {
  Config config;
  try {
    switch (ParseConfig(
        argc, argv, [](const char* name) { return std::getenv(name); }, config)) {
      case ConfigAction::Help:
        std::cout << UsageText();
        return EXIT_SUCCESS;
      case ConfigAction::Version:
        std::cout << "dibo-records " << DIBO_VERSION << std::endl;
        return EXIT_SUCCESS;
      case ConfigAction::Run:
        break;
    }
  } catch (const UsageError& error) {
    std::cerr << "dibo-records: " << error.what() << "\n\n" << UsageText();
    return EXIT_USAGE;
  }
  return Serve(config);
}
