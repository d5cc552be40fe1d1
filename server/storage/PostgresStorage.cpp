/*
 * Stores records in PostgreSQL, with writes and reads on separate connections. Put completes a
 * record and submits it to the write queue, which hands batches to ApplyBatch; that writes a batch
 * in one transaction over the writer connection. Queries run through WithReader, which leases a
 * pooled connection for one statement and tries once more when it breaks. Errors from libpqxx
 * leave as StorageError, so callers need not know the library. The idle list and open count are
 * shared by the reading threads and guarded by one mutex.
 */
#include "storage/PostgresStorage.h"

#include <algorithm>
#include <pqxx/pqxx>
#include <tuple>

#include "storage/Sql.h"
#include "storage/StorageSupport.h"
#include "storage/WriteQueue.h"

namespace DiboRecords {

namespace {

// Serialises schema creation between instances that start at the same moment.
constexpr long long SCHEMA_LOCK_KEY = 0x4469626f5265ll;

// COLLATE "C" compares bytes whatever the database's locale, so data ids sort by creation. The
// index records_user holds QUERY_USER's filter columns and then its sort columns, as best_board
// does for QUERY_ALL, so a board can be read in index order up to its LIMIT. Frames reach
// 4294967295, past the 2147483647 of INTEGER, hence BIGINT.
constexpr const char* CREATE_SCHEMA_V1 = R"sql(
CREATE TABLE records (
    data_id TEXT COLLATE "C" NOT NULL PRIMARY KEY,
    kind SMALLINT NOT NULL CHECK (kind IN (1, 2)),
    level SMALLINT NOT NULL CHECK (level BETWEEN 1 AND 4),
    user_id TEXT COLLATE "C" NOT NULL,
    entry_name TEXT COLLATE "C" NOT NULL,
    record_frame BIGINT NOT NULL CHECK (record_frame BETWEEN 0 AND 4294967295),
    invade_num BIGINT NOT NULL CHECK (invade_num BETWEEN 0 AND 4294967295),
    version TEXT COLLATE "C" NOT NULL,
    created_at BIGINT NOT NULL
);
CREATE INDEX records_user ON records (user_id, level, kind, record_frame, invade_num, data_id);
CREATE TABLE best (
    level SMALLINT NOT NULL,
    user_id TEXT COLLATE "C" NOT NULL,
    data_id TEXT COLLATE "C" NOT NULL,
    entry_name TEXT COLLATE "C" NOT NULL,
    record_frame BIGINT NOT NULL,
    invade_num BIGINT NOT NULL,
    version TEXT COLLATE "C" NOT NULL,
    created_at BIGINT NOT NULL,
    PRIMARY KEY (level, user_id)
);
CREATE INDEX best_board ON best (level, record_frame, invade_num, data_id);
)sql";

// Reads columns by position, so it depends on the select list that QUERY_ALL and QUERY_USER share.
// Kind is not selected: best receives clears only, and the user query filters on kind.
std::vector<StoredRecord> ReadBoard(const pqxx::result& result) {
  std::vector<StoredRecord> records;
  records.reserve(result.size());
  for (const auto& row : result) {
    StoredRecord record;
    record.dataId = row[0].as<std::string>();
    record.kind = RecordKind::Clear;
    record.level = row[1].as<std::uint32_t>();
    record.userId = row[2].as<std::string>();
    record.entryName = row[3].as<std::string>();
    record.recordFrame = static_cast<std::uint32_t>(row[4].as<std::int64_t>());
    record.invadeNum = static_cast<std::uint32_t>(row[5].as<std::int64_t>());
    record.version = row[6].as<std::string>();
    record.timestamp = static_cast<std::uint32_t>(row[7].as<std::int64_t>());
    records.push_back(std::move(record));
  }
  return records;
}

}  // namespace

struct PostgresStorage::Connection {
  std::unique_ptr<pqxx::connection> pq;
};

// Borrows a connection from the pool (waiting when all are busy) and returns it, or drops
// it when it broke so that the next borrower connects afresh.
class PostgresStorage::Lease {
 public:
  explicit Lease(PostgresStorage& storage) : _storage(storage) {
    std::unique_lock<std::mutex> lock(storage._poolMutex);
    // _open counts leased, idle and still connecting connections, but not the writer. With a limit
    // of 2, one idle and one leased, a borrower takes the idle one; with both leased it waits
    // until a lease ends.
    storage._poolFree.wait(lock, [&] { return !storage._idle.empty() || storage._open < storage._maxConnections; });
    if (!storage._idle.empty()) {
      _connection = std::move(storage._idle.back());
      storage._idle.pop_back();
      return;
    }
    ++storage._open;
    // The slot is already counted, so others can use the pool during the slow connect without
    // passing the limit.
    lock.unlock();
    try {
      _connection = storage.Connect();
    } catch (...) {
      // A constructor that throws gets no destructor call, so the slot is given back here and one
      // waiter is woken to use it.
      lock.lock();
      --storage._open;
      storage._poolFree.notify_one();
      throw;
    }
  }
  ~Lease() {
    {
      std::lock_guard<std::mutex> lock(_storage._poolMutex);
      if (_connection && _connection->pq->is_open()) {
        _storage._idle.push_back(std::move(_connection));
      } else {
        --_storage._open;
      }
    }
    _storage._poolFree.notify_one();
  }
  void Discard() { _connection.reset(); }
  pqxx::connection& operator*() const { return *_connection->pq; }

 private:
  PostgresStorage& _storage;
  std::unique_ptr<Connection> _connection;
};

// A limit of 0 becomes 1, since with no slot at all every reader would wait forever.
PostgresStorage::PostgresStorage(const std::string& url, const StorageOptions& options)
    : _url(url), _maxConnections(std::max<std::size_t>(1, options.maxConnections)) {
  _writer = Connect();
  CreateSchema(*_writer);
  _queue = std::make_unique<WriteQueue>([this](const std::vector<StoredRecord>& records) { ApplyBatch(records); },
                                        options.maxBatch);
}

PostgresStorage::~PostgresStorage() {
  // ApplyBatch runs on _writer, so the queue has to end while that connection still exists.
  _queue.reset();
}

// Prepared statements belong to one server session, so every connection, including the replacement
// for a broken one, registers all four.
std::unique_ptr<PostgresStorage::Connection> PostgresStorage::Connect() const {
  auto connection = std::make_unique<Connection>();
  try {
    connection->pq = std::make_unique<pqxx::connection>(_url);
    connection->pq->prepare("insert_record", Sql::INSERT_RECORD);
    connection->pq->prepare("upsert_best", Sql::UPSERT_BEST);
    connection->pq->prepare("query_all", Sql::QUERY_ALL);
    connection->pq->prepare("query_user", Sql::QUERY_USER);
  } catch (const std::exception& error) {
    throw StorageError(std::string("postgresql: ") + error.what());
  }
  return connection;
}

void PostgresStorage::CreateSchema(Connection& connection) {
  try {
    pqxx::work work(*connection.pq);
    // The lock lasts until the transaction ends, by commit or rollback. A second instance waits
    // here and, once the first has committed, finds the version it wrote.
    work.exec_params("SELECT pg_advisory_xact_lock($1)", SCHEMA_LOCK_KEY);
    work.exec(Sql::CREATE_VERSION_TABLE);
    pqxx::result version = work.exec(Sql::READ_VERSION);
    // MAX over an empty table still yields one row, holding NULL, which marks a database without a
    // schema.
    if (version[0][0].is_null()) {
      work.exec(CREATE_SCHEMA_V1);
      work.exec_params(Sql::WRITE_VERSION, SCHEMA_VERSION);
    } else {
      CheckSchemaVersion(version[0][0].as<int>());
    }
    // Tables and version number commit together; an exception before this rolls both back.
    work.commit();
  } catch (const StorageError&) {
    throw;
  } catch (const std::exception& error) {
    throw StorageError(std::string("postgresql: ") + error.what());
  }
}

void PostgresStorage::ApplyBatch(const std::vector<StoredRecord>& records) {
  // Rows of "best" are locked in one order by every instance, so two batches never deadlock.
  std::vector<const StoredRecord*> ordered;
  ordered.reserve(records.size());
  for (const StoredRecord& record : records) {
    ordered.push_back(&record);
  }
  // Sorts by level, player and then id: rows for (2, b), (1, c) and (1, a) are written as (1, a),
  // (1, c), (2, b).
  std::sort(ordered.begin(), ordered.end(), [](const StoredRecord* a, const StoredRecord* b) {
    return std::tie(a->level, a->userId, a->dataId) < std::tie(b->level, b->userId, b->dataId);
  });

  // Both statements are idempotent, so a batch whose commit was cut off is simply sent again.
  for (int attempt = 0;; ++attempt) {
    // A broken connection or a commit of unknown outcome is retried on a new connection, but only
    // at attempt 0; a deadlock is retried on the same connection at attempts 0 and 1. The counter
    // is shared, so a deadlock at 0 followed by a broken connection at 1 already throws. Other
    // errors end the batch at once.
    try {
      if (!_writer || !_writer->pq->is_open()) {
        _writer = Connect();
      }
      pqxx::work work(*_writer->pq);
      for (const StoredRecord* record : ordered) {
        work.exec_prepared("insert_record", record->dataId, static_cast<int>(record->kind),
                           static_cast<int>(record->level), record->userId, record->entryName,
                           static_cast<std::int64_t>(record->recordFrame), static_cast<std::int64_t>(record->invadeNum),
                           record->version, static_cast<std::int64_t>(record->timestamp));
        if (record->kind == RecordKind::Clear) {
          work.exec_prepared("upsert_best", static_cast<int>(record->level), record->userId, record->dataId,
                             record->entryName, static_cast<std::int64_t>(record->recordFrame),
                             static_cast<std::int64_t>(record->invadeNum), record->version,
                             static_cast<std::int64_t>(record->timestamp));
        }
      }
      work.commit();
      return;
    } catch (const pqxx::broken_connection& error) {
      _writer.reset();
      if (attempt >= 1) {
        throw StorageError(std::string("postgresql: ") + error.what());
      }
    } catch (const pqxx::in_doubt_error& error) {
      _writer.reset();
      if (attempt >= 1) {
        throw StorageError(std::string("postgresql: ") + error.what());
      }
    } catch (const pqxx::deadlock_detected& error) {
      if (attempt >= 2) {
        throw StorageError(std::string("postgresql: ") + error.what());
      }
    } catch (const StorageError&) {
      throw;
    } catch (const std::exception& error) {
      throw StorageError(std::string("postgresql: ") + error.what());
    }
  }
}

template <typename Work>
auto PostgresStorage::WithReader(Work work) {
  // A connection that broke (server restart) is replaced once before giving up.
  for (int attempt = 0;; ++attempt) {
    // Declared outside the try, so the transaction is gone before the lease ends, and a failed
    // Connect throws straight out without a retry.
    Lease lease(*this);
    try {
      // Each read is a single statement, so it needs no BEGIN and COMMIT round trips.
      pqxx::nontransaction transaction(*lease);
      return work(transaction);
    } catch (const pqxx::broken_connection& error) {
      lease.Discard();
      if (attempt >= 1) {
        throw StorageError(std::string("postgresql: ") + error.what());
      }
    } catch (const StorageError&) {
      throw;
    } catch (const std::exception& error) {
      throw StorageError(std::string("postgresql: ") + error.what());
    }
  }
}

StoredRecord PostgresStorage::Put(const NewRecord& record) {
  StoredRecord stored = MakeStoredRecord(record);
  _queue->Submit(stored);
  return stored;
}

std::vector<StoredRecord> PostgresStorage::QueryAll(std::uint32_t level, std::uint32_t rows) {
  return WithReader([&](pqxx::nontransaction& transaction) {
    return ReadBoard(transaction.exec_prepared("query_all", static_cast<int>(level), static_cast<std::int64_t>(rows)));
  });
}

std::vector<StoredRecord> PostgresStorage::QueryUser(std::uint32_t level, const std::string& userId,
                                                     std::uint32_t rows) {
  return WithReader([&](pqxx::nontransaction& transaction) {
    return ReadBoard(
        transaction.exec_prepared("query_user", userId, static_cast<int>(level), static_cast<std::int64_t>(rows)));
  });
}

std::uint64_t PostgresStorage::CountRecords() {
  return WithReader([&](pqxx::nontransaction& transaction) {
    return transaction.exec(Sql::COUNT_RECORDS)[0][0].as<std::uint64_t>();
  });
}

int PostgresStorage::SchemaVersion() {
  return WithReader(
      [&](pqxx::nontransaction& transaction) { return transaction.exec(Sql::READ_VERSION)[0][0].as<int>(); });
}

void PostgresStorage::Ping() {
  WithReader([&](pqxx::nontransaction& transaction) {
    transaction.exec("SELECT 1");
    return 0;
  });
}

}  // namespace DiboRecords
