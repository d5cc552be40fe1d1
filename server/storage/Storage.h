#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace DiboRecords {

// Values are kept as the service received them; the HTTP layer validates them first.
enum class RecordKind : int { Clear = 1, GameOver = 2 };

struct NewRecord {
  RecordKind kind = RecordKind::Clear;
  std::uint32_t level = 0;
  std::string userId;
  std::string entryName;  // empty for game-over records
  std::uint32_t recordFrame = 0;
  std::uint32_t invadeNum = 0;
  std::string version;
};

struct StoredRecord {
  std::string dataId;
  RecordKind kind = RecordKind::Clear;
  std::uint32_t level = 0;
  std::string userId;
  std::string entryName;
  std::uint32_t recordFrame = 0;
  std::uint32_t invadeNum = 0;
  std::string version;
  std::uint32_t timestamp = 0;
};

// Any failure of the database itself (I/O, lost connection, newer schema).
class StorageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Storage {
 public:
  static constexpr int SCHEMA_VERSION = 1;

  virtual ~Storage() = default;

  // Returns once the record is committed; throws StorageError otherwise.
  virtual StoredRecord Put(const NewRecord& record) = 0;

  // Each player's best clear of the level, fastest first, then fewer digs, then earlier.
  virtual std::vector<StoredRecord> QueryAll(std::uint32_t level, std::uint32_t rows) = 0;

  // One player's best clears of the level, in board order.
  virtual std::vector<StoredRecord> QueryUser(std::uint32_t level, const std::string& userId, std::uint32_t rows) = 0;

  // Every record kept (clears and game overs).
  virtual std::uint64_t CountRecords() = 0;

  virtual int SchemaVersion() = 0;

  // Cheap round trip to the database, for health checks.
  virtual void Ping() = 0;
};

struct StorageOptions {
  // Upper bound on the records committed together in one transaction.
  std::size_t maxBatch = 256;
  // Upper bound on reader connections held open to a database server.
  std::size_t maxConnections = 64;
};

// "sqlite:PATH" or "postgresql://..." / "postgres://...".
std::unique_ptr<Storage> OpenStorage(const std::string& url, const StorageOptions& options = {});

}  // namespace DiboRecords
