#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "storage/Storage.h"

namespace DiboRecords {

class WriteQueue;

// A PostgreSQL database that several stateless instances may share: no state lives in
// the process beyond pooled connections, and the schema is created under a lock.
class PostgresStorage final : public Storage {
 public:
  PostgresStorage(const std::string& url, const StorageOptions& options);
  ~PostgresStorage() override;

  StoredRecord Put(const NewRecord& record) override;
  std::vector<StoredRecord> QueryAll(std::uint32_t level, std::uint32_t rows) override;
  std::vector<StoredRecord> QueryUser(std::uint32_t level, const std::string& userId, std::uint32_t rows) override;
  std::uint64_t CountRecords() override;
  int SchemaVersion() override;
  void Ping() override;

 private:
  struct Connection;
  class Lease;

  std::unique_ptr<Connection> Connect() const;
  void CreateSchema(Connection& connection);
  void ApplyBatch(const std::vector<StoredRecord>& records);
  template <typename Work>
  auto WithReader(Work work);

  std::string _url;
  std::size_t _maxConnections;
  std::unique_ptr<Connection> _writer;  // used by the write queue's thread only
  std::mutex _poolMutex;
  std::condition_variable _poolFree;
  std::vector<std::unique_ptr<Connection>> _idle;
  std::size_t _open = 0;
  std::unique_ptr<WriteQueue> _queue;
};

}  // namespace DiboRecords
