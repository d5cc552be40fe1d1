#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "storage/Storage.h"

namespace httplib {
class Server;
}

namespace DiboRecords {

class RequestLog;
class StaticFiles;

struct ServiceOptions {
  std::vector<std::string> currentVersions;
  std::uint32_t rows = 10;
  std::string webRoot;  // empty: no static files
};

// The routes the game calls, on top of any cpp-httplib server (plain or TLS). Every answer
// is JSON; errors are {"error":"reason"} with a 4xx or 5xx status.
class RecordsService {
 public:
  RecordsService(Storage& storage, ServiceOptions options);
  ~RecordsService();

  // Adds the routes, the error answers and the one-line-per-request log to the server.
  void Install(httplib::Server& server);

  static std::string RecordsJson(const std::vector<StoredRecord>& records);

 private:
  Storage& _storage;
  ServiceOptions _options;
  std::unique_ptr<RequestLog> _log;
  std::unique_ptr<StaticFiles> _staticFiles;
};

}  // namespace DiboRecords
