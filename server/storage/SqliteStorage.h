#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "storage/Storage.h"

struct sqlite3;
struct sqlite3_stmt;

namespace DiboRecords {

class WriteQueue;

// One database file in WAL mode: readers each take a pooled connection and never block
// the single writer, which commits queued records in groups.
class SqliteStorage final : public Storage {
 public:
  SqliteStorage(const std::string& path, const StorageOptions& options);
  ~SqliteStorage() override;

  StoredRecord Put(const NewRecord& record) override;
  std::vector<StoredRecord> QueryAll(std::uint32_t level, std::uint32_t rows) override;
  std::vector<StoredRecord> QueryUser(std::uint32_t level, const std::string& userId, std::uint32_t rows) override;
  std::uint64_t CountRecords() override;
  int SchemaVersion() override;
  void Ping() override;

 private:
  struct Connection;
  class Lease;

  std::unique_ptr<Connection> Open(bool writer) const;
  void CreateSchema(Connection& connection);
  void ApplyBatch(const std::vector<StoredRecord>& records);

  std::string _path;
  std::unique_ptr<Connection> _writer;  // used by the write queue's thread only
  std::mutex _poolMutex;
  std::vector<std::unique_ptr<Connection>> _idle;
  std::unique_ptr<WriteQueue> _queue;
};

}  // namespace DiboRecords
