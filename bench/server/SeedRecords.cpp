// dibo-records-seed: fills an empty records database with synthetic players and records
// for load tests, in bulk SQL (minutes through the service become seconds).
//
//   dibo-records-seed --db URL [--players N] [--records M]
//   dibo-records-seed --db URL --count

#include <sqlite3.h>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <pqxx/pqxx>
#include <string>

#include "storage/Storage.h"

namespace {

// Record n belongs to player n % players; levels cycle per round of players, and every fifth
// record is a game over. Times and digs are spread deterministically. Ids sort before any
// id the service makes (they start with zeros), so seeded records count as older.
std::string SqliteSeed(long players, long records) {
  std::string p = std::to_string(players);
  return "WITH RECURSIVE seq(n) AS (SELECT 0 UNION ALL SELECT n + 1 FROM seq WHERE n < " + std::to_string(records - 1) +
         ") INSERT INTO records (data_id, kind, level, user_id, entry_name, record_frame, "
         "invade_num, version, created_at) SELECT "
         "printf('%08x-0000-7000-8000-000000000000', n), "
         "CASE WHEN n % 5 = 0 THEN 2 ELSE 1 END, "
         "1 + (n / " +
         p +
         ") % 4, "
         "printf('00000000-0000-4000-8000-%012d', n % " +
         p +
         "), "
         "CASE WHEN n % 5 = 0 THEN '' ELSE char(65 + (n % " +
         p + ") % 26, 65 + ((n % " + p + ") / 26) % 26, 65 + ((n % " + p +
         ") / 676) % 26, 95) END, "
         "3000 + (n * 7919) % 200000, (n * 31) % 500, '1.0.0', 1700000000 + n FROM seq";
}

std::string PostgresSeed(long players, long records) {
  std::string p = std::to_string(players);
  return "INSERT INTO records (data_id, kind, level, user_id, entry_name, record_frame, "
         "invade_num, version, created_at) SELECT "
         "lpad(to_hex(n), 8, '0') || '-0000-7000-8000-000000000000', "
         "CASE WHEN n % 5 = 0 THEN 2 ELSE 1 END, "
         "1 + (n / " +
         p +
         ") % 4, "
         "'00000000-0000-4000-8000-' || lpad((n % " +
         p +
         ")::text, 12, '0'), "
         "CASE WHEN n % 5 = 0 THEN '' ELSE chr(65 + ((n % " +
         p +
         ") % 26)::int) || chr(65 + "
         "(((n % " +
         p + ") / 26) % 26)::int) || chr(65 + (((n % " + p +
         ") / 676) % 26)::int) || '_' END, "
         "3000 + (n * 7919) % 200000, (n * 31) % 500, '1.0.0', 1700000000 + n "
         "FROM generate_series(0::bigint, " +
         std::to_string(records - 1) + ") AS n";
}

// The same ranking as the service's: fastest, then fewer digs, then earlier.
constexpr const char* FILL_BEST =
    "INSERT INTO best (level, user_id, data_id, entry_name, record_frame, invade_num, version, "
    "created_at) SELECT level, user_id, data_id, entry_name, record_frame, invade_num, version, "
    "created_at FROM (SELECT records.*, ROW_NUMBER() OVER (PARTITION BY level, user_id ORDER BY "
    "record_frame, invade_num, data_id) AS rank FROM records WHERE kind = 1) ranked "
    "WHERE rank = 1";

void Usage() {
  std::cerr << "usage: dibo-records-seed --db URL [--players N] [--records M] | --count\n";
  std::exit(2);
}

}  // namespace

int main(int argc, char** argv) {
  std::string url;
  long players = 100000;
  long records = 1000000;
  bool count = false;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--count") {
      count = true;
    } else if (i + 1 < argc && arg == "--db") {
      url = argv[++i];
    } else if (i + 1 < argc && arg == "--players") {
      players = std::atol(argv[++i]);
    } else if (i + 1 < argc && arg == "--records") {
      records = std::atol(argv[++i]);
    } else {
      Usage();
    }
  }
  if (url.empty() || players < 1 || records < 1) {
    Usage();
  }
  try {
    auto storage = DiboRecords::OpenStorage(url);  // creates the schema if needed
    if (count) {
      std::cout << storage->CountRecords() << std::endl;
      return 0;
    }
    if (storage->CountRecords() != 0) {
      std::cerr << "dibo-records-seed: the database is not empty\n";
      return 1;
    }
    storage.reset();
    auto start = std::chrono::steady_clock::now();
    if (url.rfind("sqlite:", 0) == 0) {
      sqlite3* db = nullptr;
      if (sqlite3_open(url.substr(7).c_str(), &db) != SQLITE_OK) {
        throw std::runtime_error(sqlite3_errmsg(db));
      }
      std::string sql = "BEGIN; " + SqliteSeed(players, records) + "; " + FILL_BEST + "; COMMIT; ANALYZE;";
      char* error = nullptr;
      if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        std::string text = error ? error : "?";
        sqlite3_free(error);
        throw std::runtime_error(text);
      }
      sqlite3_close(db);
    } else {
      pqxx::connection connection(url);
      {
        pqxx::work work(connection);
        work.exec(PostgresSeed(players, records));
        work.exec(FILL_BEST);
        work.commit();
      }
      pqxx::nontransaction analyze(connection);
      analyze.exec("VACUUM ANALYZE records");
      analyze.exec("VACUUM ANALYZE best");
    }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::cout << "seeded " << records << " records of " << players << " players in " << seconds << " s" << std::endl;
  } catch (const std::exception& error) {
    std::cerr << "dibo-records-seed: " << error.what() << std::endl;
    return 1;
  }
  return 0;
}
