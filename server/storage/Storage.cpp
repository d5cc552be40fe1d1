/*
 * Chooses a database backend from a URL prefix and supplies helpers for filling in records and
 * checking schema versions. OpenStorage passes the SQLite backend a bare path but the PostgreSQL
 * one the whole URL, and an unrecognised URL ends in StorageError.
 */
#include "storage/Storage.h"

#include <chrono>

#include "storage/DataId.h"
#include "storage/PostgresStorage.h"
#include "storage/SqliteStorage.h"
#include "storage/StorageSupport.h"

namespace DiboRecords {

StoredRecord MakeStoredRecord(const NewRecord& record) {
  StoredRecord stored;
  stored.dataId = NewDataId();
  stored.kind = record.kind;
  stored.level = record.level;
  stored.userId = record.userId;
  stored.entryName = record.entryName;
  stored.recordFrame = record.recordFrame;
  stored.invadeNum = record.invadeNum;
  stored.version = record.version;
  auto seconds =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  // Whole seconds since the epoch, narrowed to the 32-bit field, so records made within the same
  // second share a timestamp.
  stored.timestamp = static_cast<std::uint32_t>(seconds);
  return stored;
}

void CheckSchemaVersion(int version) {
  if (version > Storage::SCHEMA_VERSION) {
    throw StorageError("database schema version " + std::to_string(version) +
                       " is newer than this build understands (" + std::to_string(Storage::SCHEMA_VERSION) + ")");
  }
  if (version < 1) {
    throw StorageError("database schema version " + std::to_string(version) + " is invalid");
  }
}

std::unique_ptr<Storage> OpenStorage(const std::string& url, const StorageOptions& options) {
  if (url.rfind("sqlite:", 0) == 0) {
    std::string path = url.substr(7);
    if (path.rfind("//", 0) == 0) {
      path = path.substr(2);  // sqlite:///abs/path
    }
    if (path.empty()) {
      throw StorageError("sqlite: the database URL names no file");
    }
    return std::make_unique<SqliteStorage>(path, options);
  }
  if (url.rfind("postgresql://", 0) == 0 || url.rfind("postgres://", 0) == 0) {
    return std::make_unique<PostgresStorage>(url, options);
  }
  throw StorageError("unknown database URL (use sqlite:PATH or postgresql://...)");
}

}  // namespace DiboRecords
