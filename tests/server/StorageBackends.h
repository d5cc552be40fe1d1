/*
 * Lets one test body run against both SQLite and PostgreSQL. The fixture puts the address of a new
 * database into url before each test, and the test opens it from there as often as it likes.
 * SQLite uses a file in a temporary directory that is deleted afterwards, while PostgreSQL
 * databases are created on a shared server.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "PostgresServer.h"
#include "storage/Storage.h"

namespace DiboRecordsTest {

enum class Backend { Sqlite, Postgres };

inline void PrintTo(Backend backend, std::ostream* out) {
  *out << (backend == Backend::Sqlite ? "SQLite" : "PostgreSQL");
}

// Becomes part of the test's name, where googletest allows only letters, digits and underscores.
inline std::string BackendName(const testing::TestParamInfo<Backend>& info) {
  return info.param == Backend::Sqlite ? "Sqlite" : "Postgres";
}

// A fresh, empty database of the test's back end; PostgreSQL tests are skipped (never
// passed) when no server can be started.
class BackendTest : public testing::TestWithParam<Backend> {
 protected:
  void SetUp() override {
    if (GetParam() == Backend::Sqlite) {
      char pattern[] = "/tmp/dibo-sqlite-XXXXXX";
      ASSERT_NE(mkdtemp(pattern), nullptr);
      _dir = pattern;
      url = "sqlite:" + _dir + "/records.sqlite";
    } else {
      std::string whyNot;
      PostgresServer* server = PostgresServer::Shared(&whyNot);
      if (!server) {
        GTEST_SKIP() << whyNot;
      }
      url = server->CreateDatabase();
    }
  }

  void TearDown() override {
    if (!_dir.empty()) {
      std::error_code error;
      std::filesystem::remove_all(_dir, error);
    }
  }

  std::unique_ptr<DiboRecords::Storage> Open() { return DiboRecords::OpenStorage(url); }

  std::string url;

 private:
  std::string _dir;
};

}  // namespace DiboRecordsTest
