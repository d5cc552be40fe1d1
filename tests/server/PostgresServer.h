#pragma once

#include <memory>
#include <string>

namespace DiboRecordsTest {

// A throwaway PostgreSQL server in a temporary folder, reached on a unix socket there.
// As root it runs as the unprivileged user "nobody" (PostgreSQL refuses root).
class PostgresServer {
 public:
  // The shared server of this test process, started on first use; null when PostgreSQL
  // cannot be started here, with the reason in *whyNot.
  static PostgresServer* Shared(std::string* whyNot);

  ~PostgresServer();

  // A new empty database on the server, as a postgresql:// URL.
  std::string CreateDatabase();

 private:
  PostgresServer() = default;
  void Start();
  void Stop();

  std::string _bin;
  std::string _dir;
  int _databases = 0;
  bool _running = false;
};

}  // namespace DiboRecordsTest
