/*
 * Stores records in one SQLite file, with a single writer connection and a pool of readers. Put
 * completes a record and submits it to the write queue, whose batches ApplyBatch writes in one
 * transaction each. Queries lease a reader, run a statement prepared when that reader was opened,
 * and copy the rows out before the statement is reset and the connection goes back. The writer
 * must create the file and its tables before the first reader opens, because preparing a statement
 * needs its tables. SQLite errors become StorageError with the library's message.
 */
#include "storage/SqliteStorage.h"

#include <sqlite3.h>

#include <filesystem>
#include <system_error>

#include "storage/Sql.h"
#include "storage/StorageSupport.h"
#include "storage/WriteQueue.h"

namespace DiboRecords {

namespace {

// Time to wait for a lock held by another connection or process: 10 seconds, after which the
// statement fails and its caller throws.
constexpr int BUSY_TIMEOUT_MS = 10000;

// Reads the message at once, since later calls on the same handle may overwrite it. A null handle
// is what sqlite3_open_v2 leaves when it cannot allocate one.
[[noreturn]] void Fail(sqlite3* db, const std::string& what) {
  throw StorageError("sqlite: " + what + ": " + (db ? sqlite3_errmsg(db) : "out of memory"));
}

void Exec(sqlite3* db, const char* sql) {
  char* message = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
    std::string text = message ? message : sqlite3_errmsg(db);
    sqlite3_free(message);
    throw StorageError(std::string("sqlite: ") + text);
  }
}

// Finalised by the owner; reset after every use so the statement releases its read lock.
struct Statement {
  sqlite3_stmt* stmt = nullptr;
  ~Statement() { sqlite3_finalize(stmt); }
};

// Guards one execution of a prepared statement, on success and on exceptions alike. A stepped
// statement refuses new bindings until it is reset, and a reset alone keeps the old values, so
// both calls are needed before the next use.
class Use {
 public:
  explicit Use(sqlite3_stmt* stmt) : _stmt(stmt) {}
  ~Use() {
    sqlite3_reset(_stmt);
    sqlite3_clear_bindings(_stmt);
  }
  sqlite3_stmt* operator*() const { return _stmt; }

 private:
  sqlite3_stmt* _stmt;
};

// SQLITE_TRANSIENT makes SQLite copy the text, so it need not outlive the call. SQLite treats $1
// as a name and numbers parameters by first appearance; index and number agree because the
// statements in Sql.h first mention them in ascending order. A text that named $2 before $1 would
// swap the two values.
void BindText(sqlite3* db, sqlite3_stmt* stmt, int index, const std::string& text) {
  if (sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT) != SQLITE_OK) {
    Fail(db, "bind");
  }
}

void BindInt(sqlite3* db, sqlite3_stmt* stmt, int index, std::int64_t value) {
  if (sqlite3_bind_int64(stmt, index, value) != SQLITE_OK) {
    Fail(db, "bind");
  }
}

std::string ColumnText(sqlite3_stmt* stmt, int column) {
  // The text is fetched before its length, so that sqlite3_column_bytes reports the size of the
  // UTF-8 form. The pointer lasts only until the next step or reset, hence the copy; NULL becomes
  // an empty string.
  auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
  return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, column))) : std::string();
}

std::uint32_t ColumnU32(sqlite3_stmt* stmt, int column) {
  return static_cast<std::uint32_t>(sqlite3_column_int64(stmt, column));
}

// Steps until SQLITE_DONE; an error midway throws and drops the rows read so far. Columns are
// taken by position in the order both board queries select them.
std::vector<StoredRecord> ReadBoard(sqlite3* db, sqlite3_stmt* stmt) {
  std::vector<StoredRecord> records;
  for (;;) {
    int rc = sqlite3_step(stmt);
    if (rc == SQLITE_DONE) {
      return records;
    }
    if (rc != SQLITE_ROW) {
      Fail(db, "query");
    }
    StoredRecord record;
    record.dataId = ColumnText(stmt, 0);
    record.kind = RecordKind::Clear;
    record.level = ColumnU32(stmt, 1);
    record.userId = ColumnText(stmt, 2);
    record.entryName = ColumnText(stmt, 3);
    record.recordFrame = ColumnU32(stmt, 4);
    record.invadeNum = ColumnU32(stmt, 5);
    record.version = ColumnText(stmt, 6);
    record.timestamp = ColumnU32(stmt, 7);
    records.push_back(std::move(record));
  }
}

// SQLite compares TEXT byte by byte unless told otherwise, so data ids sort by creation without a
// COLLATE clause. The two indexes match the filters and sort order of QUERY_USER and QUERY_ALL.
constexpr const char* CREATE_SCHEMA_V1 = R"sql(
CREATE TABLE records (
    data_id TEXT NOT NULL PRIMARY KEY,
    kind INTEGER NOT NULL CHECK (kind IN (1, 2)),
    level INTEGER NOT NULL CHECK (level BETWEEN 1 AND 4),
    user_id TEXT NOT NULL,
    entry_name TEXT NOT NULL,
    record_frame INTEGER NOT NULL CHECK (record_frame BETWEEN 0 AND 4294967295),
    invade_num INTEGER NOT NULL CHECK (invade_num BETWEEN 0 AND 4294967295),
    version TEXT NOT NULL,
    created_at INTEGER NOT NULL
);
CREATE INDEX records_user ON records (user_id, level, kind, record_frame, invade_num, data_id);
CREATE TABLE best (
    level INTEGER NOT NULL,
    user_id TEXT NOT NULL,
    data_id TEXT NOT NULL,
    entry_name TEXT NOT NULL,
    record_frame INTEGER NOT NULL,
    invade_num INTEGER NOT NULL,
    version TEXT NOT NULL,
    created_at INTEGER NOT NULL,
    PRIMARY KEY (level, user_id)
);
CREATE INDEX best_board ON best (level, record_frame, invade_num, data_id);
)sql";

}  // namespace

struct SqliteStorage::Connection {
  sqlite3* db = nullptr;
  Statement queryAll;
  Statement queryUser;
  Statement count;
  Statement insertRecord;
  Statement upsertBest;

  ~Connection() {
    // Statements must go before the handle they belong to.
    sqlite3_finalize(queryAll.stmt);
    sqlite3_finalize(queryUser.stmt);
    sqlite3_finalize(count.stmt);
    sqlite3_finalize(insertRecord.stmt);
    sqlite3_finalize(upsertBest.stmt);
    // The Statement members are destroyed after this body and finalise again, which does nothing
    // on null. Left set, the pointers would be freed twice.
    queryAll.stmt = queryUser.stmt = count.stmt = insertRecord.stmt = upsertBest.stmt = nullptr;
    sqlite3_close(db);
  }

  void Prepare(Statement& statement, const char* sql) {
    if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement.stmt, nullptr) != SQLITE_OK) {
      Fail(db, "prepare");
    }
  }
};

// Borrows a reader connection from the pool and gives it back afterwards.
class SqliteStorage::Lease {
 public:
  explicit Lease(SqliteStorage& storage) : _storage(storage) {
    {
      std::lock_guard<std::mutex> lock(storage._poolMutex);
      if (!storage._idle.empty()) {
        _connection = std::move(storage._idle.back());
        storage._idle.pop_back();
      }
    }
    // Opened outside the lock, so a slow open does not hold up other readers. There is no upper
    // limit: five queries at once with an empty pool open five connections, and all are kept for
    // later.
    if (!_connection) {
      _connection = storage.Open(false);
    }
  }
  ~Lease() {
    std::lock_guard<std::mutex> lock(_storage._poolMutex);
    _storage._idle.push_back(std::move(_connection));
  }
  Connection& operator*() const { return *_connection; }
  Connection* operator->() const { return _connection.get(); }

 private:
  SqliteStorage& _storage;
  std::unique_ptr<Connection> _connection;
};

SqliteStorage::SqliteStorage(const std::string& path, const StorageOptions& options) : _path(path) {
  std::filesystem::path parent = std::filesystem::path(path).parent_path();
  if (!parent.empty()) {
    std::error_code error;
    std::filesystem::create_directories(parent, error);
    if (error) {
      throw StorageError("sqlite: cannot create " + parent.string() + ": " + error.message());
    }
  }
  // The order matters: the writer alone may create the file, and the insert and upsert can be
  // prepared only once their tables exist. The queue comes last because its batches use both
  // statements.
  _writer = Open(true);
  CreateSchema(*_writer);
  _writer->Prepare(_writer->insertRecord, Sql::INSERT_RECORD);
  _writer->Prepare(_writer->upsertBest, Sql::UPSERT_BEST);
  _queue = std::make_unique<WriteQueue>([this](const std::vector<StoredRecord>& records) { ApplyBatch(records); },
                                        options.maxBatch);
}

SqliteStorage::~SqliteStorage() {
  _queue.reset();  // answers every queued write before the writer connection closes
}

std::unique_ptr<SqliteStorage::Connection> SqliteStorage::Open(bool writer) const {
  auto connection = std::make_unique<Connection>();
  // NOMUTEX turns off SQLite's own locking per connection, so a connection must never be used by
  // two threads at once; a lease ensures that for readers and the queue's thread for the writer.
  // Readers lack CREATE, so a missing file is an error instead of a new empty database.
  int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (writer ? SQLITE_OPEN_CREATE : 0);
  if (sqlite3_open_v2(_path.c_str(), &connection->db, flags, nullptr) != SQLITE_OK) {
    Fail(connection->db, "cannot open " + _path);
  }
  sqlite3_busy_timeout(connection->db, BUSY_TIMEOUT_MS);
  sqlite3_extended_result_codes(connection->db, 1);
  if (writer) {
    // WAL lets readers go on while a batch commits. The mode is stored in the file, so readers
    // need not set it.
    Exec(connection->db, "PRAGMA journal_mode=WAL");
    // In WAL mode a commit survives a crash of this process at NORMAL; FULL also syncs
    // each commit to disk, which the group commit makes affordable.
    Exec(connection->db, "PRAGMA synchronous=FULL");
  } else {
    Exec(connection->db, "PRAGMA query_only=1");
    // Readers share the file through the OS page cache instead of each warming its own.
    Exec(connection->db, "PRAGMA mmap_size=1073741824");
    connection->Prepare(connection->queryAll, Sql::QUERY_ALL);
    connection->Prepare(connection->queryUser, Sql::QUERY_USER);
    connection->Prepare(connection->count, Sql::COUNT_RECORDS);
  }
  return connection;
}

void SqliteStorage::CreateSchema(Connection& connection) {
  sqlite3* db = connection.db;
  // Takes the write lock before the version is read, so of two processes starting together the
  // second waits and then sees the finished schema.
  Exec(db, "BEGIN IMMEDIATE");
  try {
    Exec(db, Sql::CREATE_VERSION_TABLE);
    Statement read;
    if (sqlite3_prepare_v2(db, Sql::READ_VERSION, -1, &read.stmt, nullptr) != SQLITE_OK ||
        sqlite3_step(read.stmt) != SQLITE_ROW) {
      Fail(db, "read schema version");
    }
    // MAX over an empty table gives one row with NULL, which tells a new database from one with a
    // version. The integer read next is 0 in that case and goes unused.
    bool fresh = sqlite3_column_type(read.stmt, 0) == SQLITE_NULL;
    int version = sqlite3_column_int(read.stmt, 0);
    // The statement lives until the end of the block, after COMMIT; left unfinished, it would hold
    // its read lock past the commit.
    sqlite3_reset(read.stmt);
    if (fresh) {
      Exec(db, CREATE_SCHEMA_V1);
      Statement write;
      if (sqlite3_prepare_v2(db, Sql::WRITE_VERSION, -1, &write.stmt, nullptr) != SQLITE_OK) {
        Fail(db, "prepare");
      }
      BindInt(db, write.stmt, 1, SCHEMA_VERSION);
      if (sqlite3_step(write.stmt) != SQLITE_DONE) {
        Fail(db, "write schema version");
      }
    } else {
      CheckSchemaVersion(version);
    }
    Exec(db, "COMMIT");
  } catch (...) {
    // Called directly, not through Exec, so that a failing rollback cannot replace the exception
    // being passed on.
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
}

// Writes the batch whole or not at all: a single record with level 5 breaks the CHECK on records,
// and the others are rolled back with it. A data id already present is no error, since the insert
// then does nothing and still ends with SQLITE_DONE.
void SqliteStorage::ApplyBatch(const std::vector<StoredRecord>& records) {
  sqlite3* db = _writer->db;
  Exec(db, "BEGIN IMMEDIATE");
  try {
    for (const StoredRecord& record : records) {
      {
        Use insert(_writer->insertRecord.stmt);
        BindText(db, *insert, 1, record.dataId);
        BindInt(db, *insert, 2, static_cast<int>(record.kind));
        BindInt(db, *insert, 3, record.level);
        BindText(db, *insert, 4, record.userId);
        BindText(db, *insert, 5, record.entryName);
        BindInt(db, *insert, 6, record.recordFrame);
        BindInt(db, *insert, 7, record.invadeNum);
        BindText(db, *insert, 8, record.version);
        BindInt(db, *insert, 9, record.timestamp);
        if (sqlite3_step(*insert) != SQLITE_DONE) {
          Fail(db, "insert record");
        }
      }
      // Other kinds are kept in records but never reach best, so they do not rank.
      if (record.kind == RecordKind::Clear) {
        Use upsert(_writer->upsertBest.stmt);
        BindInt(db, *upsert, 1, record.level);
        BindText(db, *upsert, 2, record.userId);
        BindText(db, *upsert, 3, record.dataId);
        BindText(db, *upsert, 4, record.entryName);
        BindInt(db, *upsert, 5, record.recordFrame);
        BindInt(db, *upsert, 6, record.invadeNum);
        BindText(db, *upsert, 7, record.version);
        BindInt(db, *upsert, 8, record.timestamp);
        if (sqlite3_step(*upsert) != SQLITE_DONE) {
          Fail(db, "update best");
        }
      }
    }
    Exec(db, "COMMIT");
  } catch (...) {
    // After some errors, such as a full disk, SQLite may have rolled back by itself. Autocommit is
    // then on again and a further ROLLBACK would only fail.
    if (!sqlite3_get_autocommit(db)) {
      sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    throw;
  }
}

StoredRecord SqliteStorage::Put(const NewRecord& record) {
  StoredRecord stored = MakeStoredRecord(record);
  _queue->Submit(stored);
  return stored;
}

std::vector<StoredRecord> SqliteStorage::QueryAll(std::uint32_t level, std::uint32_t rows) {
  // The lease is declared before the Use, so it is destroyed after it: the statement is reset
  // before another thread can borrow the connection.
  Lease connection(*this);
  Use query(connection->queryAll.stmt);
  BindInt(connection->db, *query, 1, level);
  BindInt(connection->db, *query, 2, rows);
  return ReadBoard(connection->db, *query);
}

std::vector<StoredRecord> SqliteStorage::QueryUser(std::uint32_t level, const std::string& userId, std::uint32_t rows) {
  Lease connection(*this);
  Use query(connection->queryUser.stmt);
  BindText(connection->db, *query, 1, userId);
  BindInt(connection->db, *query, 2, level);
  BindInt(connection->db, *query, 3, rows);
  return ReadBoard(connection->db, *query);
}

std::uint64_t SqliteStorage::CountRecords() {
  Lease connection(*this);
  Use query(connection->count.stmt);
  if (sqlite3_step(*query) != SQLITE_ROW) {
    Fail(connection->db, "count");
  }
  return static_cast<std::uint64_t>(sqlite3_column_int64(*query, 0));
}

int SqliteStorage::SchemaVersion() {
  Lease connection(*this);
  // Declared after the lease, so it is finalised while this thread still holds the connection.
  Statement read;
  if (sqlite3_prepare_v2(connection->db, Sql::READ_VERSION, -1, &read.stmt, nullptr) != SQLITE_OK ||
      sqlite3_step(read.stmt) != SQLITE_ROW) {
    Fail(connection->db, "read schema version");
  }
  return sqlite3_column_int(read.stmt, 0);
}

void SqliteStorage::Ping() {
  Lease connection(*this);
  // Names a table so that SQLite has to read the database file, which a bare SELECT 1 would not
  // do. An empty table passes too, as rows are ignored.
  Exec(connection->db, "SELECT 1 FROM schema_version LIMIT 1");
}

}  // namespace DiboRecords
