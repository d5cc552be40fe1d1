/*
 * Checks the storage layer directly, without the service, by putting records into a fresh database
 * and comparing what the queries return, once for each back end. Clear and GameOver build the
 * input, and Rows reduces results to the user and the two numbers that decide the rank, so a whole
 * board can be compared at once. The expected order is fewer frames first, then fewer digs, then
 * the earlier record.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <pqxx/pqxx>
#include <thread>
#include <vector>

#include "StorageBackends.h"

namespace DiboRecordsTest {
namespace {

using DiboRecords::NewRecord;
using DiboRecords::RecordKind;
using DiboRecords::StoredRecord;

std::string UserId(int n) {
  char text[40];
  std::snprintf(text, sizeof text, "00000000-0000-4000-8000-%012d", n);
  return text;
}

NewRecord Clear(int user, std::uint32_t frame, std::uint32_t digs, std::uint32_t level = 2,
                const std::string& name = "ABCD") {
  NewRecord record;
  record.kind = RecordKind::Clear;
  record.level = level;
  record.userId = UserId(user);
  record.entryName = name;
  record.recordFrame = frame;
  record.invadeNum = digs;
  record.version = "1.0.0";
  return record;
}

// Differs from a clear only in its kind and its empty entry name, so a test can give it numbers
// that would win if it were ranked.
NewRecord GameOver(int user, std::uint32_t frame, std::uint32_t digs, std::uint32_t level = 2) {
  NewRecord record = Clear(user, frame, digs, level, "");
  record.kind = RecordKind::GameOver;
  return record;
}

struct Row {
  std::string user;
  std::uint32_t frame;
  std::uint32_t digs;
  // Compares all three fields, which lets whole lists of rows be compared with EXPECT_EQ.
  bool operator==(const Row&) const = default;
};

// Lets googletest print readable rows when two boards differ.
std::ostream& operator<<(std::ostream& out, const Row& row) {
  return out << "{" << row.user << ", " << row.frame << ", " << row.digs << "}";
}

std::vector<Row> Rows(const std::vector<StoredRecord>& records) {
  std::vector<Row> rows;
  for (const StoredRecord& record : records) {
    rows.push_back({record.userId, record.recordFrame, record.invadeNum});
  }
  return rows;
}

using StorageTest = BackendTest;

TEST_P(StorageTest, BoardShowsEachPlayersBestOnceFastestThenFewerDigs) {
  auto storage = Open();
  storage->Put(Clear(1, 900, 50));
  storage->Put(Clear(2, 700, 90));
  storage->Put(Clear(1, 800, 60));   // player 1 improves
  storage->Put(Clear(3, 700, 40));   // same time as player 2, fewer digs
  storage->Put(Clear(2, 1000, 10));  // worse than player 2's best: no change
  storage->Put(Clear(1, 800, 70));   // same time as player 1's best, more digs: no change

  // Players 3 and 2 both have 700 frames, so 40 digs go ahead of 90. Player 1 comes last with 800
  // and 60, the better of the two runs at 800.
  EXPECT_EQ(Rows(storage->QueryAll(2, 10)),
            (std::vector<Row>{{UserId(3), 700, 40}, {UserId(2), 700, 90}, {UserId(1), 800, 60}}));
}

TEST_P(StorageTest, EqualRecordsRankTheEarlierFirstAndKeepIt) {
  auto storage = Open();
  StoredRecord first = storage->Put(Clear(1, 500, 5));
  StoredRecord second = storage->Put(Clear(2, 500, 5));
  storage->Put(Clear(1, 500, 5));  // a tie with their own best keeps the earlier record

  auto board = storage->QueryAll(2, 10);
  ASSERT_EQ(board.size(), 2u);
  // Comparing data ids shows which record was kept, since the tied ones have the same numbers.
  EXPECT_EQ(board[0].dataId, first.dataId);
  EXPECT_EQ(board[1].dataId, second.dataId);
}

TEST_P(StorageTest, QueryUserListsThatPlayersClearsOfTheLevelBestFirst) {
  auto storage = Open();
  storage->Put(Clear(1, 900, 50));
  storage->Put(Clear(1, 600, 70));
  storage->Put(Clear(1, 600, 20));
  storage->Put(Clear(2, 100, 1));    // someone else
  storage->Put(Clear(1, 50, 1, 3));  // another level
  storage->Put(GameOver(1, 10, 1));  // not a clear

  // Unlike the board, this lists all of the player's clears and not just the best. The two with
  // 600 frames are ordered by digs, 20 before 70.
  EXPECT_EQ(Rows(storage->QueryUser(2, UserId(1), 10)),
            (std::vector<Row>{{UserId(1), 600, 20}, {UserId(1), 600, 70}, {UserId(1), 900, 50}}));
  EXPECT_TRUE(storage->QueryUser(4, UserId(1), 10).empty());
}

TEST_P(StorageTest, GameOverRecordsAreKeptButNeverRanked) {
  auto storage = Open();
  storage->Put(GameOver(1, 10, 1));
  storage->Put(GameOver(2, 20, 2));

  EXPECT_EQ(storage->CountRecords(), 2u);
  EXPECT_TRUE(storage->QueryAll(2, 10).empty());
}

TEST_P(StorageTest, BoardsNeverExceedTheRowCountAndKeepLevelsApart) {
  auto storage = Open();
  // More users means fewer frames: user 15 has 985 and leads, and the tenth row is user 6 with
  // 994.
  for (int user = 1; user <= 15; ++user) {
    storage->Put(Clear(user, 1000 - user, 0, 1));
  }
  // One frame would top any board, so it would show up at once if levels were mixed.
  storage->Put(Clear(99, 1, 0, 4));

  auto board = storage->QueryAll(1, 10);
  ASSERT_EQ(board.size(), 10u);
  EXPECT_EQ(board.front().userId, UserId(15));
  EXPECT_EQ(board.back().userId, UserId(6));
  EXPECT_EQ(storage->QueryAll(1, 3).size(), 3u);
  EXPECT_EQ(Rows(storage->QueryAll(4, 10)), (std::vector<Row>{{UserId(99), 1, 0}}));
  EXPECT_TRUE(storage->QueryAll(3, 10).empty());
}

TEST_P(StorageTest, StoredRecordsCarryEveryFieldWithIdAndTimestamp) {
  auto storage = Open();
  auto before = static_cast<std::uint32_t>(std::time(nullptr));
  // Both numbers are the largest 32-bit unsigned value, which a signed 32-bit column could not
  // hold.
  StoredRecord put = storage->Put(Clear(7, 4294967295u, 4294967295u, 3, "Z__A"));
  auto board = storage->QueryAll(3, 10);

  ASSERT_EQ(board.size(), 1u);
  const StoredRecord& got = board[0];
  EXPECT_EQ(got.dataId, put.dataId);
  EXPECT_EQ(got.dataId.size(), 36u);
  EXPECT_EQ(got.level, 3u);
  EXPECT_EQ(got.userId, UserId(7));
  EXPECT_EQ(got.entryName, "Z__A");
  EXPECT_EQ(got.recordFrame, 4294967295u);
  EXPECT_EQ(got.invadeNum, 4294967295u);
  EXPECT_EQ(got.version, "1.0.0");
  EXPECT_GE(got.timestamp, before);
  // Five seconds of slack allow for a slow machine, while a timestamp in milliseconds would still
  // fail.
  EXPECT_LE(got.timestamp, before + 5);
}

TEST_P(StorageTest, TextIsStoredVerbatimAndNeverRunAsSql) {
  // The storage takes values as parameters; hostile text stays data.
  auto storage = Open();
  // If this text were pasted into a statement, it would close the string and drop the table; the
  // later queries and the count would then fail.
  const std::string hostile = "x'); DROP TABLE records; --";
  NewRecord record = Clear(1, 10, 1);
  record.entryName = hostile;
  record.version = "1' OR '1'='1";
  storage->Put(record);
  storage->Put(Clear(2, 20, 1));

  auto board = storage->QueryAll(2, 10);
  ASSERT_EQ(board.size(), 2u);
  EXPECT_EQ(board[0].entryName, hostile);
  EXPECT_EQ(board[0].version, "1' OR '1'='1");
  EXPECT_TRUE(storage->QueryUser(2, "' OR 1=1 --", 10).empty());
  EXPECT_EQ(storage->CountRecords(), 2u);
}

TEST_P(StorageTest, ConcurrentWritesAreAllCommittedAndRankedCorrectly) {
  auto storage = Open();
  constexpr int THREADS = 8;
  constexpr int PER_THREAD = 60;
  std::vector<std::thread> writers;
  for (int t = 0; t < THREADS; ++t) {
    writers.emplace_back([&, t] {
      // Thread 7 writes 10000 - 7 = 9993 first and 9993 - 590 = 9403 last. All the threads share
      // one storage object.
      for (int i = 0; i < PER_THREAD; ++i) {
        // Every thread is one player; its best is its last, fastest record.
        storage->Put(Clear(t, static_cast<std::uint32_t>(10000 - i * 10 - t), 0));
      }
    });
  }
  for (auto& writer : writers) {
    writer.join();
  }

  EXPECT_EQ(storage->CountRecords(), static_cast<std::uint64_t>(THREADS * PER_THREAD));
  auto board = storage->QueryAll(2, 10);
  ASSERT_EQ(board.size(), static_cast<std::size_t>(THREADS));
  for (int rank = 0; rank < THREADS; ++rank) {
    // A higher thread number is one frame faster each time, so rank 0 belongs to thread 7 with
    // 9403 and rank 7 to thread 0 with 9410.
    int t = THREADS - 1 - rank;
    EXPECT_EQ(Rows({board[rank]}), (std::vector<Row>{{UserId(t), static_cast<std::uint32_t>(10000 - 590 - t), 0}}));
  }
}

TEST_P(StorageTest, RecordsSurviveReopeningWithTheSchemaVersioned) {
  {
    // The inner block closes the first storage before the second is opened, so the record has to
    // come from the database itself.
    auto storage = Open();
    storage->Put(Clear(1, 300, 3));
    EXPECT_EQ(storage->SchemaVersion(), DiboRecords::Storage::SCHEMA_VERSION);
  }
  auto storage = Open();
  EXPECT_EQ(Rows(storage->QueryAll(2, 10)), (std::vector<Row>{{UserId(1), 300, 3}}));
  EXPECT_EQ(storage->SchemaVersion(), DiboRecords::Storage::SCHEMA_VERSION);
}

TEST_P(StorageTest, DatabaseOfANewerSchemaIsRefused) {
  // Opening once creates the schema, and reset closes the storage again before the version table
  // is changed from outside.
  Open().reset();
  const char* bump = "INSERT INTO schema_version (version) VALUES (99)";
  if (GetParam() == Backend::Sqlite) {
    sqlite3* db = nullptr;
    // Drops the seven characters of "sqlite:", as the SQLite library expects a plain file path.
    ASSERT_EQ(sqlite3_open(url.substr(7).c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, bump, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
  } else {
    pqxx::connection connection(url);
    pqxx::work work(connection);
    work.exec(bump);
    work.commit();
  }
  // The database is otherwise intact, so the higher version number alone must make opening fail.
  EXPECT_THROW(Open(), DiboRecords::StorageError);
}

INSTANTIATE_TEST_SUITE_P(Backends, StorageTest, testing::Values(Backend::Sqlite, Backend::Postgres), BackendName);

}  // namespace
}  // namespace DiboRecordsTest
