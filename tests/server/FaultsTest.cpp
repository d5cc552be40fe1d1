// dibo-records under faults: killed and restarted while a load keeps writing, and a disk that
// fills up beneath it. Every write answered 200 must be kept, and nothing else.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "RecordsProcess.h"
#include "StorageBackends.h"

namespace DiboRecordsTest {
namespace {

using nlohmann::json;
using Clock = std::chrono::steady_clock;

std::string UserId(int n) {
  char text[40];
  std::snprintf(text, sizeof text, "7b2d4f3e-0000-4000-8000-%012d", n);
  return text;
}

std::string ClearBody(int level, const std::string& user, long frame) {
  return "{\"Level\":" + std::to_string(level) + ",\"UserId\":\"" + user +
         "\",\"EntryName\":\"FALT\",\"RecordFrame\":" + std::to_string(frame) +
         ",\"InvadeNum\":7,\"Version\":\"1.0.0\"}";
}

std::string GameOverBody(int level, const std::string& user) {
  return "{\"Level\":" + std::to_string(level) + ",\"RecordFrame\":50,\"InvadeNum\":2,\"UserId\":\"" + user +
         "\",\"Version\":\"1.0.0\"}";
}

// What a load of writers saw: the writes answered 200 (user id to data id) and those refused.
struct Ledger {
  std::mutex mutex;
  std::map<std::string, std::string> answered;
  std::set<std::string> refused;  // answered 5xx: must not be stored
  std::map<int, int> refusals;    // status -> count
  std::vector<std::string> refusalBodies;
  std::atomic<int> epoch{0};  // bumped by the test at each phase
  std::map<int, int> answeredInEpoch;
};

// Writers that keep going whatever happens to the service: a failed connection is retried
// after a short pause, as a phone would when the player taps "send again".
class Load {
 public:
  Load(Ledger& ledger, std::string host, int port, int level, int threads = 6) {
    for (int t = 0; t < threads; ++t) {
      _threads.emplace_back([this, &ledger, host, port, t, level] {
        // One client per writer: it keeps its connection and opens a new one after a failure.
        httplib::Client client(host, port);
        client.set_connection_timeout(1);
        client.set_read_timeout(5);
        for (int i = 0; !_stop; ++i) {
          const std::string user = UserId(level * 10000000 + t * 1000000 + i);
          const int epoch = ledger.epoch;
          auto response = client.Put("/Prod/putClear", ClearBody(level, user, 1000 + i), "");
          if (!response) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            continue;
          }
          std::lock_guard<std::mutex> lock(ledger.mutex);
          if (response->status == 200) {
            ledger.answered[user] = json::parse(response->body).at("DataId").get<std::string>();
            ++ledger.answeredInEpoch[epoch];
          } else {
            ledger.refused.insert(user);
            ++ledger.refusals[response->status];
            if (ledger.refusalBodies.size() < 4) {
              ledger.refusalBodies.push_back(response->body);
            }
          }
        }
      });
    }
  }
  ~Load() { Stop(); }
  void Stop() {
    _stop = true;
    for (auto& thread : _threads) {
      if (thread.joinable()) {
        thread.join();
      }
    }
  }

 private:
  std::atomic<bool> _stop{false};
  std::vector<std::thread> _threads;
};

// Every record and every best-board row in a SQLite file, read straight from the tables.
struct SqliteContents {
  std::map<std::string, std::string> dataIdByUser;
  int bestWithoutRecord = -1;
  std::string integrity;
};

SqliteContents ReadSqlite(const std::string& path) {
  SqliteContents contents;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    ADD_FAILURE() << "cannot open " << path;
    sqlite3_close(db);
    return contents;
  }
  auto each = [&](const char* sql, auto row) {
    sqlite3_stmt* stmt = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    while (sqlite3_step(stmt) == SQLITE_ROW) {
      row(stmt);
    }
    sqlite3_finalize(stmt);
  };
  auto text = [](sqlite3_stmt* stmt, int column) {
    const unsigned char* value = sqlite3_column_text(stmt, column);
    return value ? std::string(reinterpret_cast<const char*>(value)) : std::string();
  };
  each("PRAGMA integrity_check", [&](sqlite3_stmt* stmt) { contents.integrity += text(stmt, 0); });
  each("SELECT user_id, data_id FROM records",
       [&](sqlite3_stmt* stmt) { contents.dataIdByUser[text(stmt, 0)] = text(stmt, 1); });
  each("SELECT COUNT(*) FROM best LEFT JOIN records USING (data_id) WHERE records.data_id IS NULL",
       [&](sqlite3_stmt* stmt) { contents.bestWithoutRecord = sqlite3_column_int(stmt, 0); });
  sqlite3_close(db);
  return contents;
}

void ExpectExactlyTheAnsweredWrites(const SqliteContents& stored, Ledger& ledger) {
  EXPECT_EQ(stored.integrity, "ok");
  EXPECT_EQ(stored.bestWithoutRecord, 0);
  std::size_t lost = 0, wrong = 0, kept = 0;
  for (const auto& [user, dataId] : ledger.answered) {
    auto it = stored.dataIdByUser.find(user);
    if (it == stored.dataIdByUser.end()) {
      ++lost;
    } else if (it->second != dataId) {
      ++wrong;
    }
  }
  for (const std::string& user : ledger.refused) {
    kept += stored.dataIdByUser.count(user);
  }
  EXPECT_EQ(lost, 0u) << "of " << ledger.answered.size() << " answered writes";
  EXPECT_EQ(wrong, 0u);
  EXPECT_EQ(kept, 0u) << "of " << ledger.refused.size() << " writes answered with a failure";
}

// kill -9 and a restart on the same port, three times, while writers never stop.
using RestartTest = BackendTest;

TEST_P(RestartTest, KilledAndRestartedUnderLoadKeepsEveryAnsweredWrite) {
  RecordsProcess service;
  ASSERT_TRUE(service.Start({"--listen", "127.0.0.1:0", "--db", url})) << service.err();
  const std::string host = service.host();
  const int port = service.port();

  Ledger ledger;
  Load load(ledger, host, port, 2);
  constexpr int RESTARTS = 3;
  for (int round = 0; round < RESTARTS; ++round) {
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    service.Kill();
    ledger.epoch = round + 1;
    // The writers keep knocking while the service is down and while it opens the database.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    bool started = false;
    for (int attempt = 0; attempt < 20 && !started; ++attempt) {
      started = service.Start({"--listen", host + ":" + std::to_string(port), "--db", url});
      if (!started) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
      }
    }
    ASSERT_TRUE(started) << service.err();
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  load.Stop();

  // The load went on after every restart, not only before the first kill.
  for (int epoch = 0; epoch <= RESTARTS; ++epoch) {
    EXPECT_GT(ledger.answeredInEpoch[epoch], 0) << "no write answered after restart " << epoch;
  }
  // The last instance reads what the killed ones acknowledged.
  httplib::Client client(host, port);
  auto board = client.Get("/Prod/queryAll?Level=2");
  ASSERT_TRUE(board);
  EXPECT_EQ(board->status, 200);
  EXPECT_EQ(service.Terminate(), 0) << service.err();

  auto storage = Open();
  std::size_t lost = 0;
  for (const auto& [user, dataId] : ledger.answered) {
    auto records = storage->QueryUser(2, user, 10);
    if (records.size() != 1 || records[0].dataId != dataId) {
      ++lost;
    }
  }
  EXPECT_EQ(lost, 0u) << "of " << ledger.answered.size() << " answered writes";
}

INSTANTIATE_TEST_SUITE_P(Backends, RestartTest, testing::Values(Backend::Sqlite, Backend::Postgres), BackendName);

// A dibo-records whose file writes can be cut short while it runs: lowering its file-size
// limit (RLIMIT_FSIZE) stands in for a full disk and needs no privileges. The service itself
// must turn the limit into failed writes rather than die of SIGXFSZ.
class FillableService {
 public:
  explicit FillableService(const std::string& databaseUrl) {
    int out[2], err[2];
    if (pipe(out) != 0 || pipe(err) != 0) {
      return;
    }
    std::string exe = DIBO_RECORDS_EXE;
    std::vector<std::string> args = {exe, "--listen", "127.0.0.1:0", "--db", databaseUrl};
    std::vector<char*> argv;
    for (auto& arg : args) {
      argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    _pid = fork();
    if (_pid == 0) {
      signal(SIGXFSZ, SIG_DFL);  // as a shell would leave it: the service must see to it
      int devnull = open("/dev/null", O_RDONLY);
      dup2(devnull, STDIN_FILENO);
      dup2(out[1], STDOUT_FILENO);
      dup2(err[1], STDERR_FILENO);
      execv(argv[0], argv.data());
      _exit(127);
    }
    close(out[1]);
    close(err[1]);
    _out = out[0];
    _err = err[0];
    _reader = std::thread([this] { Drain(); });
    auto deadline = Clock::now() + std::chrono::seconds(20);
    while (Clock::now() < deadline) {
      {
        std::lock_guard<std::mutex> lock(_mutex);
        std::size_t end = _stdout.find('\n');
        if (end != std::string::npos) {
          const std::string prefix = "listening on http://127.0.0.1:";
          if (_stdout.rfind(prefix, 0) == 0) {
            _port = std::atoi(_stdout.c_str() + prefix.size());
          }
          break;
        }
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }

  ~FillableService() {
    Stop(SIGKILL);
    if (_reader.joinable()) {
      _reader.join();
    }
  }

  int port() const { return _port; }

  // Writes that would reach past `bytes` into any file fail from now on.
  bool LimitFileSize(rlim_t bytes) {
    rlimit limit{};
    if (prlimit(_pid, RLIMIT_FSIZE, nullptr, &limit) != 0) {
      return false;
    }
    limit.rlim_cur = bytes;
    return prlimit(_pid, RLIMIT_FSIZE, &limit, nullptr) == 0;
  }
  bool Unlimit() { return LimitFileSize(RLIM_INFINITY); }

  // Returns the exit code, or -1 when it died of a signal.
  int Stop(int signal = SIGTERM) {
    if (_pid <= 0) {
      return -1;
    }
    kill(_pid, signal);
    int status = 0;
    waitpid(_pid, &status, 0);
    _pid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  std::string err() {
    std::lock_guard<std::mutex> lock(_mutex);
    return _stderr;
  }

 private:
  void Drain() {
    pollfd fds[2] = {{_out, POLLIN, 0}, {_err, POLLIN, 0}};
    int open = 2;
    while (open > 0) {
      if (poll(fds, 2, 1000) <= 0) {
        continue;
      }
      for (int i = 0; i < 2; ++i) {
        if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) {
          continue;
        }
        char buffer[4096];
        ssize_t got = read(fds[i].fd, buffer, sizeof buffer);
        if (got <= 0) {
          close(fds[i].fd);
          fds[i].fd = -1;
          --open;
          continue;
        }
        std::lock_guard<std::mutex> lock(_mutex);
        (i == 0 ? _stdout : _stderr).append(buffer, static_cast<std::size_t>(got));
      }
    }
  }

  pid_t _pid = -1;
  int _port = 0;
  int _out = -1, _err = -1;
  std::thread _reader;
  std::mutex _mutex;
  std::string _stdout, _stderr;
};

class DiskFullTest : public testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/dibo-diskfull-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir = pattern;
    file = dir + "/records.sqlite";
  }
  void TearDown() override {
    std::error_code error;
    std::filesystem::remove_all(dir, error);
  }
  std::string dir, file;
};

TEST_F(DiskFullTest, WritesAreRefusedWithAReasonWhileReadsGoOnAndTheServiceRecovers) {
  FillableService service("sqlite:" + file);
  ASSERT_GT(service.port(), 0) << service.err();
  httplib::Client client("127.0.0.1", service.port());
  client.set_read_timeout(15);
  std::map<std::string, std::string> answered;
  for (int i = 0; i < 10; ++i) {
    auto response = client.Put("/Prod/putClear", ClearBody(1, UserId(i), 500 + i), "");
    ASSERT_TRUE(response);
    ASSERT_EQ(response->status, 200) << response->body;
    answered[UserId(i)] = json::parse(response->body).at("DataId");
  }

  ASSERT_TRUE(service.LimitFileSize(0)) << "cannot lower the file-size limit of the service";
  std::vector<std::string> refused;
  for (int i = 100; i < 104; ++i) {
    const std::string user = UserId(i);
    auto response = i % 2 ? client.Put("/Prod/putGameOver", GameOverBody(1, user), "")
                          : client.Put("/Prod/putClear", ClearBody(1, user, 400), "");
    ASSERT_TRUE(response) << "no answer while the disk is full";
    EXPECT_GE(response->status, 500) << response->body;
    EXPECT_LT(response->status, 600) << response->body;
    json body = json::parse(response->body, nullptr, false);
    ASSERT_TRUE(body.is_object()) << response->body;
    EXPECT_FALSE(body.value("error", "").empty()) << response->body;
    refused.push_back(user);
  }
  // The boards are still there to read, unchanged.
  auto board = client.Get("/Prod/queryAll?Level=1");
  ASSERT_TRUE(board);
  EXPECT_EQ(board->status, 200);
  EXPECT_EQ(json::parse(board->body).at("result").size(), 10u);
  auto health = client.Get("/healthz");
  ASSERT_TRUE(health);
  EXPECT_EQ(health->status, 200);

  // Space comes back: the same process takes writes again, no restart needed.
  ASSERT_TRUE(service.Unlimit());
  auto again = client.Put("/Prod/putClear", ClearBody(1, UserId(200), 300), "");
  ASSERT_TRUE(again);
  EXPECT_EQ(again->status, 200) << again->body;
  if (again->status == 200) {
    answered[UserId(200)] = json::parse(again->body).at("DataId");
  }
  EXPECT_EQ(service.Stop(), 0) << service.err();
  // The operator's log says why the writes failed.
  EXPECT_NE(service.err().find("error: sqlite:"), std::string::npos) << service.err();

  Ledger ledger;
  ledger.answered = answered;
  ledger.refused.insert(refused.begin(), refused.end());
  ExpectExactlyTheAnsweredWrites(ReadSqlite(file), ledger);
}

TEST_F(DiskFullTest, FillingUpUnderLoadAndAKillKeepExactlyTheAnsweredWrites) {
  int port = 0;
  Ledger ledger;
  {
    FillableService service("sqlite:" + file);
    port = service.port();
    ASSERT_GT(port, 0) << service.err();
    Load load(ledger, "127.0.0.1", port, 3);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // Nearly full: a few more pages fit, then commits start to fail part-way through.
    std::error_code error;
    auto wal = std::filesystem::file_size(file + "-wal", error);
    ASSERT_TRUE(service.LimitFileSize(error ? 4096 : wal / 2 + 4096));
    ledger.epoch = 1;
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    ASSERT_TRUE(service.LimitFileSize(0));  // full
    ledger.epoch = 2;
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_TRUE(service.Unlimit());
    ledger.epoch = 3;
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // A crash with torn pages from the failed commits still in the journal.
    ASSERT_TRUE(service.LimitFileSize(0));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    service.Stop(SIGKILL);
    load.Stop();
  }
  EXPECT_GT(ledger.refusals.size(), 0u) << "the full disk refused nothing";
  for (const auto& [status, count] : ledger.refusals) {
    EXPECT_GE(status, 500) << count << " answers";
  }
  for (const std::string& body : ledger.refusalBodies) {
    EXPECT_FALSE(json::parse(body, nullptr, false).value("error", "").empty()) << body;
  }
  EXPECT_GT(ledger.answeredInEpoch[3], 0) << "no write was taken once space came back";

  // A restart over the same file: the service opens it and serves what was acknowledged.
  {
    RecordsProcess restarted;
    ASSERT_TRUE(restarted.Start({"--listen", "127.0.0.1:0", "--db", "sqlite:" + file})) << restarted.err();
    httplib::Client client(restarted.host(), restarted.port());
    auto board = client.Get("/Prod/queryAll?Level=3");
    ASSERT_TRUE(board);
    EXPECT_EQ(board->status, 200);
    EXPECT_EQ(restarted.Terminate(), 0) << restarted.err();
  }
  ExpectExactlyTheAnsweredWrites(ReadSqlite(file), ledger);
}

}  // namespace
}  // namespace DiboRecordsTest
