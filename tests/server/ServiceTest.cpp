// The service as a separate process on loopback, spoken to over HTTP and HTTPS.

#include <gtest/gtest.h>
#include <httplib.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>
#include <vector>

#include "RecordsProcess.h"
#include "StorageBackends.h"

namespace DiboRecordsTest {
namespace {

using nlohmann::json;

// Written in lower case on purpose: the upper-case test sends the same id in capitals and looks it
// up with this one, and the log test searches the service's output for it.
const std::string GUID = "0f8fad5b-d9cb-469f-a165-70867728950e";
const httplib::Headers GAME_GET_HEADERS = {{"Content-Type", "application/json; charset=utf-8"}};

// Gives a distinct, well-formed user id for each n. The number is padded to 12 digits, so
// UserId(2) ends in 000000000002 and the text is 36 characters long, which fits the 40-byte buffer
// with its terminating zero.
std::string UserId(int n) {
  char text[40];
  std::snprintf(text, sizeof text, "6a1c3e2d-0000-4000-8000-%012d", n);
  return text;
}

// Bodies byte for byte as the game joins them.
std::string ClearBody(int level, const std::string& user, const std::string& name, long frame, long digs,
                      const std::string& version = "1.0.0") {
  // The values go in without any JSON escaping, so a name with hostile or invalid bytes reaches
  // the service exactly as the test wrote it. The numbers are long rather than 32-bit unsigned so
  // that -1 and 4294967296 can be sent as well.
  return "{\"Level\":" + std::to_string(level) + ",\"UserId\":\"" + user + "\",\"EntryName\":\"" + name +
         "\",\"RecordFrame\":" + std::to_string(frame) + ",\"InvadeNum\":" + std::to_string(digs) + ",\"Version\":\"" +
         version + "\"}";
}

// Has the same fields as a clear apart from EntryName. That difference matters: a clear body sent
// to the game over route is one of the rejected cases below.
std::string GameOverBody(int level, long frame, long digs, const std::string& user) {
  return "{\"Level\":" + std::to_string(level) + ",\"RecordFrame\":" + std::to_string(frame) +
         ",\"InvadeNum\":" + std::to_string(digs) + ",\"UserId\":\"" + user + "\",\"Version\":\"1.0.0\"}";
}

// Owns a new directory under /tmp for as long as the object lives. Declare it before any process
// that keeps files in it, since locals and members are destroyed in reverse order and the
// directory must go last.
class TempDir {
 public:
  TempDir() {
    // mkdtemp replaces the X characters in place, so the pattern has to be a writable array and
    // not a pointer to a literal.
    char pattern[] = "/tmp/dibo-service-XXXXXX";
    _path = mkdtemp(pattern);
  }
  ~TempDir() {
    // The overload with an error code keeps a failed removal from throwing out of the destructor,
    // which would end the whole test program.
    std::error_code error;
    std::filesystem::remove_all(_path, error);
  }
  const std::string& path() const { return _path; }

 private:
  std::string _path;
};

// Gives every test its own service process with its own SQLite file, so records from one test
// never show up in the boards of another.
class ServiceTest : public testing::Test {
 protected:
  void SetUp() override {
    // The url is kept as a member because some tests open the same database directly, to check
    // what was stored without going through the service.
    url = "sqlite:" + dir.path() + "/records.sqlite";
    // Port 0 lets the system pick a free port, so the real one is known only after Start and the
    // client has to be created afterwards. The repeated --current-version flag adds to a list:
    // both 1.0.0 and 1.1 count as current.
    ASSERT_TRUE(service.Start(
        {"--listen", "127.0.0.1:0", "--db", url, "--current-version", "1.0.0", "--current-version", "1.1"}))
        << service.err();
    client = std::make_unique<httplib::Client>(service.host(), service.port());
    client->set_connection_timeout(5);
    client->set_read_timeout(10);
  }

  // The order of these members matters. They are destroyed from the last to the first, so the
  // client and the process go before the directory that holds the database.
  TempDir dir;
  std::string url;
  RecordsProcess service;
  std::unique_ptr<httplib::Client> client;
};

TEST_F(ServiceTest, AnswersTheGamesFiveRequestsWithTheShapesItMaps) {
  auto current = client->Get("/Prod/isCurrentVersion?Version=1.0.0", GAME_GET_HEADERS);
  ASSERT_TRUE(current);
  EXPECT_EQ(current->status, 200);
  EXPECT_EQ(current->body, R"({"result":true})");
  EXPECT_EQ(current->get_header_value("Content-Type"), "application/json; charset=utf-8");
  auto other = client->Get("/Prod/isCurrentVersion?Version=1.1", GAME_GET_HEADERS);
  ASSERT_TRUE(other);
  EXPECT_EQ(other->body, R"({"result":true})");
  // An outdated version is a normal answer, not an error: the status stays 200 and only the result
  // is false. A 400 is kept for a version that is missing or malformed.
  auto outdated = client->Get("/Prod/isCurrentVersion?Version=0.9", GAME_GET_HEADERS);
  ASSERT_TRUE(outdated);
  EXPECT_EQ(outdated->status, 200);
  EXPECT_EQ(outdated->body, R"({"result":false})");

  // The game sets no content type on its PUTs; other clients may.
  auto clear = client->Put("/Prod/putClear", ClearBody(3, GUID, "ABCD", 900, 120, "1.2"), "");
  ASSERT_TRUE(clear);
  // Version 1.2 is not among the versions the fixture declares current, so this also shows that a
  // record from another version is still accepted.
  EXPECT_EQ(clear->status, 200) << clear->body;
  EXPECT_EQ(json::parse(clear->body).at("result"), true);
  auto typed =
      client->Put("/Prod/putClear", ClearBody(3, UserId(2), "B_B_", 950, 10), "application/json; charset=utf-8");
  ASSERT_TRUE(typed);
  EXPECT_EQ(typed->status, 200) << typed->body;
  // Ten frames would beat both clears if game over records were ranked. The board below must still
  // hold two entries, led by the one with 900 frames.
  auto gameOver = client->Put("/Prod/putGameOver", GameOverBody(3, 10, 1, GUID), "text/plain");
  ASSERT_TRUE(gameOver);
  EXPECT_EQ(gameOver->status, 200) << gameOver->body;

  auto all = client->Get("/Prod/queryAll?Level=3", GAME_GET_HEADERS);
  ASSERT_TRUE(all);
  ASSERT_EQ(all->status, 200);
  json board = json::parse(all->body);
  // The answer object has the single key "result", with nothing beside it.
  ASSERT_EQ(board.size(), 1u);
  ASSERT_EQ(board.at("result").size(), 2u);
  const json& first = board["result"][0];
  std::vector<std::string> keys;
  // The plain json type sorts its keys by name, so the order in which the service sent them is
  // visible only through ordered_json.
  auto ordered = nlohmann::ordered_json::parse(all->body);
  for (const auto& item : ordered["result"][0].items()) {
    keys.push_back(item.key());
  }
  EXPECT_EQ(keys, (std::vector<std::string>{"DataId", "Level", "UserId", "EntryName", "RecordFrame", "InvadeNum",
                                            "Version", "Timestamp"}));
  EXPECT_EQ(first["DataId"], json::parse(clear->body).at("DataId"));
  EXPECT_EQ(first["Level"], 3);
  EXPECT_EQ(first["UserId"], GUID);
  EXPECT_EQ(first["EntryName"], "ABCD");
  EXPECT_EQ(first["RecordFrame"], 900);
  EXPECT_EQ(first["InvadeNum"], 120);
  EXPECT_EQ(first["Version"], "1.2");
  // This holds only for a non-negative integer; a timestamp sent as a string or a float would fail
  // here.
  EXPECT_TRUE(first["Timestamp"].is_number_unsigned());
  EXPECT_EQ(board["result"][1]["EntryName"], "B_B_");

  auto mine = client->Get("/Prod/queryUser?Level=3&UserId=" + GUID, GAME_GET_HEADERS);
  ASSERT_TRUE(mine);
  EXPECT_EQ(mine->status, 200);
  json own = json::parse(mine->body);
  ASSERT_EQ(own.at("result").size(), 1u);
  EXPECT_EQ(own["result"][0]["RecordFrame"], 900);
  // Nothing was stored for level 1. The list must then be an empty array, not null and not an
  // error status.
  auto empty = client->Get("/Prod/queryAll?Level=1", GAME_GET_HEADERS);
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->body, R"({"result":[]})");

  auto health = client->Get("/healthz");
  ASSERT_TRUE(health);
  EXPECT_EQ(health->status, 200);
}

// One request the service must turn down. The body is an owned string because many cases build
// theirs at run time; the name appears in failure messages, to tell the rows of the table apart.
struct BadRequestCase {
  const char* name;
  std::string method;
  std::string path;
  std::string body;
  int status;
};

TEST_F(ServiceTest, BadRequestsGetA4xxWithAReasonAndStoreNothing) {
  // A valid clear, so that the cases with a wrong method, an unknown route or too many bytes can
  // fail only for that one reason.
  const std::string good = ClearBody(2, GUID, "ABCD", 900, 12);
  const std::string injectedName = ClearBody(2, GUID, "A'); DROP TABLE records;--", 1, 1);
  const BadRequestCase cases[] = {
      {"put route with GET", "GET", "/Prod/putClear", "", 405},
      {"put route with POST", "POST", "/Prod/putClear", good, 405},
      {"game over with DELETE", "DELETE", "/Prod/putGameOver", "", 405},
      {"query with PUT", "PUT", "/Prod/queryAll?Level=1", good, 405},
      {"version check with POST", "POST", "/Prod/isCurrentVersion?Version=1.0.0", "x", 405},
      {"unknown route", "GET", "/Prod/queryEveryone?Level=1", "", 404},
      {"unknown put route", "PUT", "/Prod/putCheat", good, 404},
      {"no level", "GET", "/Prod/queryAll", "", 400},
      {"level zero", "GET", "/Prod/queryAll?Level=0", "", 400},
      {"level five", "GET", "/Prod/queryAll?Level=5", "", 400},
      {"level word", "GET", "/Prod/queryAll?Level=Easy", "", 400},
      {"level twice", "GET", "/Prod/queryAll?Level=1&Level=2", "", 400},
      {"level injection", "GET", "/Prod/queryAll?Level=1%20OR%201%3D1", "", 400},
      {"user query without id", "GET", "/Prod/queryUser?Level=1", "", 400},
      {"user query bad id", "GET", "/Prod/queryUser?Level=1&UserId=me", "", 400},
      {"user id injection", "GET", "/Prod/queryUser?Level=1&UserId=%27%20OR%20%271%27%3D%271", "", 400},
      {"version missing", "GET", "/Prod/isCurrentVersion", "", 400},
      {"version injection", "GET", "/Prod/isCurrentVersion?Version=1.0%27--", "", 400},
      {"empty body", "PUT", "/Prod/putClear", "", 400},
      {"not JSON", "PUT", "/Prod/putClear", "Level=2&UserId=x", 400},
      {"missing field", "PUT", "/Prod/putClear",
       "{\"Level\":2,\"UserId\":\"" + GUID +
           "\",\"RecordFrame\":1,\"InvadeNum\":1,"
           "\"Version\":\"1.0.0\"}",
       400},
      {"level out of range", "PUT", "/Prod/putClear", ClearBody(7, GUID, "ABCD", 1, 1), 400},
      {"frame negative", "PUT", "/Prod/putClear", ClearBody(2, GUID, "ABCD", -1, 1), 400},
      {"frame above uint32", "PUT", "/Prod/putClear", ClearBody(2, GUID, "ABCD", 4294967296, 1), 400},
      {"frame float", "PUT", "/Prod/putGameOver",
       "{\"Level\":2,\"RecordFrame\":1.5,\"InvadeNum\":1,\"UserId\":\"" + GUID + "\",\"Version\":\"1.0.0\"}", 400},
      {"entry name lower case", "PUT", "/Prod/putClear", ClearBody(2, GUID, "abcd", 1, 1), 400},
      {"entry name injection", "PUT", "/Prod/putClear", injectedName, 400},
      {"invalid UTF-8", "PUT", "/Prod/putClear", ClearBody(2, GUID, "AB\xC3\x28", 1, 1), 400},
      {"game over with entry name", "PUT", "/Prod/putGameOver", good, 400},
      {"oversized body", "PUT", "/Prod/putClear", good + std::string(5000, ' '), 413},
  };
  for (const BadRequestCase& bad : cases) {
    // The request is put together by hand because the method comes from the table; this lets one
    // loop cover GET, PUT, POST and DELETE.
    httplib::Request request;
    request.method = bad.method;
    request.path = bad.path;
    request.body = bad.body;
    // A PUT or POST states its length even when the body is empty. The "empty body" case therefore
    // counts as a body of 0 bytes and gets 400, unlike the request without any length further
    // down, which gets 411.
    if (!bad.body.empty() || bad.method == "PUT" || bad.method == "POST") {
      request.set_header("Content-Length", std::to_string(bad.body.size()));
    }
    auto response = client->send(request);
    ASSERT_TRUE(response) << bad.name;
    EXPECT_EQ(response->status, bad.status) << bad.name;
    // With exceptions turned off, an answer that is not JSON parses to a discarded value.
    // is_object() is then false and the expectation fails with the case's name, instead of an
    // exception ending the loop.
    json answer = json::parse(response->body, nullptr, false);
    EXPECT_TRUE(answer.is_object() && answer.contains("error") && answer["error"].is_string() &&
                !answer["error"].get<std::string>().empty())
        << bad.name << ": " << response->body;
    // HTTP requires a 405 answer to list the methods the route does take.
    if (bad.status == 405) {
      EXPECT_FALSE(response->get_header_value("Allow").empty()) << bad.name;
    }
  }

  // A PUT without a length would otherwise hold a worker until the client gives up.
  EXPECT_EQ(RawHttpStatus(service.host(), service.port(), "PUT /Prod/putClear HTTP/1.1\r\nHost: x\r\n\r\n" + good),
            411);
  // A request line that cannot be parsed at all still gets a proper status, not just a closed
  // connection.
  EXPECT_EQ(RawHttpStatus(service.host(), service.port(), "NONSENSE\r\n\r\n"), 400);

  // Counting in the database itself covers game over records too, which the boards checked below
  // would never show.
  auto storage = DiboRecords::OpenStorage(url);
  EXPECT_EQ(storage->CountRecords(), 0u);
  // Levels 1 to 4 are all the valid ones, as the table's refusals of 0 and 5 show. The queries
  // also prove that the service still answers after every bad request.
  for (int level = 1; level <= 4; ++level) {
    auto board = client->Get("/Prod/queryAll?Level=" + std::to_string(level));
    ASSERT_TRUE(board);
    EXPECT_EQ(board->body, R"({"result":[]})");
  }
}

// The record is written under the id in capitals and read back under the lower-case form, so it is
// found only if the service treats both spellings as one id.
TEST_F(ServiceTest, UpperCaseUserIdIsTheSamePlayer) {
  std::string upper = "0F8FAD5B-D9CB-469F-A165-70867728950E";
  auto put = client->Put("/Prod/putClear", ClearBody(1, upper, "ABCD", 500, 5), "");
  ASSERT_TRUE(put);
  ASSERT_EQ(put->status, 200);
  auto mine = client->Get("/Prod/queryUser?Level=1&UserId=" + GUID);
  ASSERT_TRUE(mine);
  EXPECT_EQ(json::parse(mine->body)["result"].size(), 1u);
}

// Four threads keep writing while the service is told to stop. Each user id whose write was
// answered with 200 is noted, and afterwards the database is opened directly to look for every one
// of them.
TEST_F(ServiceTest, SigtermStopsCleanlyAndKeepsEveryAnsweredWrite) {
  std::atomic<bool> stop{false};
  std::mutex mutex;
  std::vector<std::string> answered;
  std::vector<std::thread> writers;
  for (int t = 0; t < 4; ++t) {
    writers.emplace_back([&, t] {
      httplib::Client writer(service.host(), service.port());
      for (int i = 0; !stop; ++i) {
        // Each thread takes its ids from its own range: thread 2 starts at 200000 and would reach
        // thread 3's ids only after 100000 writes. No user is sent twice, which the exact count of
        // 1 at the end relies on.
        std::string user = UserId(t * 100000 + i);
        auto response = writer.Put("/Prod/putClear", ClearBody(4, user, "TERM", 100 + i, 1), "");
        if (!response) {
          return;  // the service has stopped accepting
        }
        if (response->status == 200) {
          // The four writers share one list, so each addition is made under the lock. The list is
          // read without it only after all the threads have been joined.
          std::lock_guard<std::mutex> lock(mutex);
          answered.push_back(user);
        }
      }
    });
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  // The signal arrives while the writers are still sending. Setting stop before this call would
  // let the traffic end first, and the test would no longer cover a shutdown under load.
  EXPECT_EQ(service.Terminate(), 0) << service.err();
  stop = true;
  // The threads use the list, the mutex and the flag by reference, so they must be joined before
  // the list is read and before this scope ends.
  for (auto& writer : writers) {
    writer.join();
  }
  EXPECT_NE(service.err().find("stopped"), std::string::npos);

  // Without at least one answered write, the loop below would pass without having checked
  // anything.
  ASSERT_FALSE(answered.empty());
  auto storage = DiboRecords::OpenStorage(url);
  // There may be more records than answers: a write can be committed while its answer is lost in
  // the shutdown. The reverse, an answer without its record, is what must not happen.
  EXPECT_GE(storage->CountRecords(), answered.size());
  for (const std::string& user : answered) {
    EXPECT_EQ(storage->QueryUser(4, user, 10).size(), 1u) << user;
  }
}

// Sends values that are easy to search for, then checks that the log has the method, path and
// status of each request but neither the entry name from the body nor the user id from the query.
TEST_F(ServiceTest, LogsOneLinePerRequestWithoutBodiesOrQueryValues) {
  auto put = client->Put("/Prod/putClear", ClearBody(1, GUID, "QXZJ", 4242, 17), "");
  ASSERT_TRUE(put);
  auto query = client->Get("/Prod/queryUser?Level=1&UserId=" + GUID);
  ASSERT_TRUE(query);
  // The process is ended before its output is read, so the log is complete when it is searched.
  ASSERT_EQ(service.Terminate(), 0);
  const std::string& log = service.err();
  EXPECT_NE(log.find("PUT /Prod/putClear 200"), std::string::npos) << log;
  EXPECT_NE(log.find("GET /Prod/queryUser 200"), std::string::npos) << log;
  EXPECT_EQ(log.find("QXZJ"), std::string::npos) << log;
  EXPECT_EQ(log.find(GUID), std::string::npos) << log;
}

// Runs the service with a throwaway certificate and checks who gets an answer: a client that
// trusts the certificate does, one that does not is refused, and plain HTTP gets no 200. A wrong
// key file must then keep the service from starting.
TEST(ServiceTlsTest, ServesHttpsWithACertificateMadeForTheTest) {
  TempDir dir;
  std::string cert = dir.path() + "/cert.pem";
  std::string key = dir.path() + "/key.pem";
  std::string command =
      "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1"
      " -addext subjectAltName=IP:127.0.0.1 -keyout " +
      key + " -out " + cert + " >/dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << "openssl could not make a test certificate";

  RecordsProcess service;
  ASSERT_TRUE(service.Start({"--listen", "127.0.0.1:0", "--db", "sqlite:" + dir.path() + "/records.sqlite",
                             "--tls-cert", cert, "--tls-key", key}))
      << service.err();
  // rfind with position 0 can match only at the very start, which makes this a test for the
  // prefix.
  EXPECT_EQ(service.url().rfind("https://127.0.0.1:", 0), 0u) << service.url();

  httplib::SSLClient client(service.host(), service.port());
  // The certificate is self-signed, so it serves as its own authority and can be given to the
  // client as the CA file.
  client.set_ca_cert_path(cert.c_str());
  client.enable_server_certificate_verification(true);
  auto put = client.Put("/Prod/putClear", ClearBody(2, GUID, "TLSS", 321, 4), "");
  ASSERT_TRUE(put) << httplib::to_string(put.error());
  EXPECT_EQ(put->status, 200);
  auto board = client.Get("/Prod/queryAll?Level=2", GAME_GET_HEADERS);
  ASSERT_TRUE(board);
  EXPECT_EQ(json::parse(board->body)["result"][0]["EntryName"], "TLSS");

  // A client that does not trust the certificate is refused, and plain HTTP gets nothing.
  httplib::SSLClient untrusting(service.host(), service.port());
  untrusting.set_ca_cert_path("/nonexistent");
  untrusting.enable_server_certificate_verification(true);
  EXPECT_FALSE(untrusting.Get("/healthz"));
  httplib::Client plain(service.host(), service.port());
  // A server waiting for a TLS handshake may simply stay silent towards plain HTTP, so the wait is
  // kept to three seconds.
  plain.set_read_timeout(3);
  auto plainAnswer = plain.Get("/healthz");
  EXPECT_TRUE(!plainAnswer || plainAnswer->status != 200);
  EXPECT_EQ(service.Terminate(), 0);

  // The certificate file is passed as the key too. It contains no private key, so Start has to
  // report failure.
  RecordsProcess mismatched;
  EXPECT_FALSE(mismatched.Start({"--listen", "127.0.0.1:0", "--db", "sqlite:" + dir.path() + "/records.sqlite",
                                 "--tls-cert", cert, "--tls-key", cert}));
}

// One command line, with its environment, that makes the program exit by itself instead of
// serving.
struct FlagCase {
  const char* name;
  std::vector<std::string> args;
  std::map<std::string, std::string> env;
  int exitCode;
  const char* output;  // expected in stdout (exit 0) or stderr
};

TEST(ServiceFlagsTest, HelpVersionAndBadFlags) {
  // The exit codes separate two kinds of failure: 2 for a flag or variable that cannot be
  // accepted, 1 for a well-formed start whose database cannot be opened. A bad environment value
  // is reported under the name of the matching flag, so DIBO_RECORDS_ROWS=lots must mention
  // --rows.
  const FlagCase cases[] = {
      {"help", {"--help"}, {}, 0, "--current-version"},
      {"version", {"--version"}, {}, 0, "dibo-records 1.0.0"},
      {"unknown flag", {"--colour"}, {}, 2, "Usage"},
      {"missing value", {"--rows"}, {}, 2, "needs a value"},
      {"rows zero", {"--rows", "0"}, {}, 2, "--rows"},
      {"rows word", {"--rows=ten"}, {}, 2, "--rows"},
      {"threads zero", {"--threads", "0"}, {}, 2, "--threads"},
      {"listen without port", {"--listen", "127.0.0.1"}, {}, 2, "HOST:PORT"},
      {"port too big", {"--listen", "127.0.0.1:70000"}, {}, 2, "port"},
      {"certificate without key", {"--tls-cert", "/tmp/c.pem"}, {}, 2, "--tls-key"},
      {"bad version", {"--current-version", "1.x"}, {}, 2, "--current-version"},
      {"bad environment value", {}, {{"DIBO_RECORDS_ROWS", "lots"}}, 2, "--rows"},
      {"bad environment version", {}, {{"DIBO_RECORDS_CURRENT_VERSION", "1.0,beta"}}, 2, "--current-version"},
      {"unknown database kind", {"--db", "mysql://x", "--listen", "127.0.0.1:0"}, {}, 1, "database"},
  };
  for (const FlagCase& flag : cases) {
    auto outcome = RecordsProcess::Run(flag.args, flag.env);
    EXPECT_EQ(outcome.exitCode, flag.exitCode) << flag.name << ": " << outcome.err;
    // Requested output belongs on stdout and complaints on stderr, so the exit code expected
    // decides which of the two is searched.
    const std::string& text = flag.exitCode == 0 ? outcome.out : outcome.err;
    EXPECT_NE(text.find(flag.output), std::string::npos) << flag.name << ": " << text;
  }
}

TEST(ServiceFlagsTest, StopSignalRightAfterStartExitsZero) {
  TempDir dir;
  // Each signal gets a process of its own, but both use the same database file, so the second
  // start also opens what the first one left behind.
  for (int signal : {SIGTERM, SIGINT}) {
    RecordsProcess service;
    ASSERT_TRUE(service.Start({"--listen", "127.0.0.1:0", "--db", "sqlite:" + dir.path() + "/records.sqlite"}))
        << service.err();
    EXPECT_EQ(service.Terminate(20, signal), 0) << "signal " << signal << ": " << service.err();
  }
}

TEST(ServiceFlagsTest, EnvironmentFallbacksAndTheDefaultDatabaseFolder) {
  TempDir dir;
  RecordsProcess service;
  // No flags are given, so every setting has to come from the environment. XDG_DATA_HOME points
  // into the temporary directory, which keeps the default database out of the real user's data
  // folder.
  ASSERT_TRUE(service.Start({}, {{"DIBO_RECORDS_LISTEN", "127.0.0.1:0"},
                                 {"DIBO_RECORDS_DB", ""},
                                 {"DIBO_RECORDS_ROWS", "2"},
                                 {"DIBO_RECORDS_CURRENT_VERSION", "3.1,3.2"},
                                 {"DIBO_RECORDS_THREADS", "4"},
                                 {"XDG_DATA_HOME", dir.path() + "/data"}}))
      << service.err();
  httplib::Client client(service.host(), service.port());
  auto current = client.Get("/Prod/isCurrentVersion?Version=3.2");
  ASSERT_TRUE(current);
  EXPECT_EQ(current->body, R"({"result":true})");
  // 1.0.0 is the version the program reports for itself, yet it is not current here: only the
  // listed 3.1 and 3.2 are.
  auto build = client.Get("/Prod/isCurrentVersion?Version=1.0.0");
  ASSERT_TRUE(build);
  EXPECT_EQ(build->body, R"({"result":false})");
  // Three different players are stored against a limit of two rows, so the board must come back
  // cut to two.
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(client.Put("/Prod/putClear", ClearBody(1, UserId(i), "ROWS", 10 + i, 0), "")->status, 200);
  }
  auto board = client.Get("/Prod/queryAll?Level=1");
  ASSERT_TRUE(board);
  EXPECT_EQ(json::parse(board->body)["result"].size(), 2u);
  EXPECT_EQ(service.Terminate(), 0);
  EXPECT_TRUE(std::filesystem::exists(dir.path() + "/data/dibo/records.sqlite"));

  // A flag wins over its variable.
  RecordsProcess flagged;
  // Both runs share the data folder, so the three players stored above are on this board as well.
  // One row therefore shows that --rows 1 beat the variable's 5, and --listen likewise has to win
  // over port 1.
  ASSERT_TRUE(flagged.Start(
      {"--rows", "1", "--listen", "127.0.0.1:0"},
      {{"DIBO_RECORDS_ROWS", "5"}, {"DIBO_RECORDS_LISTEN", "127.0.0.1:1"}, {"XDG_DATA_HOME", dir.path() + "/data"}}))
      << flagged.err();
  httplib::Client second(flagged.host(), flagged.port());
  auto one = second.Get("/Prod/queryAll?Level=1");
  ASSERT_TRUE(one);
  EXPECT_EQ(json::parse(one->body)["result"].size(), 1u);
}

// Builds a small web folder with a file just outside it, then checks types, caching, compressed
// copies and revalidation, and finally tries several paths that lead out of the folder.
TEST(ServiceWebRootTest, ServesTheWebBuildAndNothingOutsideIt) {
  TempDir dir;
  std::string root = dir.path() + "/web";
  std::filesystem::create_directories(root + "/assets");
  auto write = [](const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; };
  write(root + "/index.html", "<!doctype html>dibo");
  write(root + "/dibo.js", "console.log(1)");
  // The length is given because the text starts with a zero byte; built from the bare literal, the
  // string would be empty.
  write(root + "/dibo.wasm", std::string("\0asm", 4));
  write(root + "/dibo.data", "data");
  write(root + "/sw.js", "self");
  write(root + "/app.webmanifest", "{}");
  write(root + "/assets/icon.png", "png");
  write(dir.path() + "/secret.txt", "secret");
  // The link lies inside the web folder but its target does not, so checking the requested path
  // alone would not be enough to refuse it.
  std::filesystem::create_symlink(dir.path() + "/secret.txt", root + "/leak.txt");

  RecordsProcess service;
  ASSERT_TRUE(service.Start(
      {"--listen", "127.0.0.1:0", "--db", "sqlite:" + dir.path() + "/records.sqlite", "--web-root", root}))
      << service.err();
  httplib::Client client(service.host(), service.port());

  struct Served {
    const char* path;
    const char* type;
    const char* cache;
  };
  // Only an address that names its build (?v=) may be kept for good; the rest is revalidated.
  const char* forGood = "public, max-age=31536000, immutable";
  // /sw.js stays on no-cache even with ?v=1, while /dibo.js changes to the long lifetime with the
  // same query. 31536000 seconds are 365 days.
  const Served files[] = {
      {"/", "text/html; charset=utf-8", "no-cache"},
      {"/index.html", "text/html; charset=utf-8", "no-cache"},
      {"/sw.js", "text/javascript; charset=utf-8", "no-cache"},
      {"/sw.js?v=1", "text/javascript; charset=utf-8", "no-cache"},
      {"/dibo.js", "text/javascript; charset=utf-8", "no-cache"},
      {"/dibo.js?v=1", "text/javascript; charset=utf-8", forGood},
      {"/dibo.wasm?v=1", "application/wasm", forGood},
      {"/dibo.data?v=1", "application/octet-stream", forGood},
      {"/app.webmanifest", "application/manifest+json; charset=utf-8", "no-cache"},
      {"/assets/icon.png", "image/png", "no-cache"},
  };
  for (const Served& file : files) {
    auto response = client.Get(file.path);
    ASSERT_TRUE(response) << file.path;
    EXPECT_EQ(response->status, 200) << file.path;
    EXPECT_EQ(response->get_header_value("Content-Type"), file.type) << file.path;
    EXPECT_EQ(response->get_header_value("Cache-Control"), file.cache) << file.path;
  }
  auto wasm = client.Get("/dibo.wasm");
  ASSERT_TRUE(wasm);
  EXPECT_EQ(wasm->body, std::string("\0asm", 4));
  // A stored compressed copy goes only to clients that take gzip, marked as such.
  write(root + "/dibo.wasm.gz", "gzipped-wasm");
  auto plain = client.Get("/dibo.wasm", {{"Accept-Encoding", "identity"}});
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->body, std::string("\0asm", 4));
  EXPECT_FALSE(plain->has_header("Content-Encoding"));
  httplib::Client raw(service.host(), service.port());
  // The stored copy is plain text and not real gzip data. Decompression must be off, or the client
  // would fail to unpack it instead of showing the bytes that were sent.
  raw.set_decompress(false);
  auto packed = raw.Get("/dibo.wasm", {{"Accept-Encoding", "gzip"}});
  ASSERT_TRUE(packed);
  EXPECT_EQ(packed->get_header_value("Content-Encoding"), "gzip");
  EXPECT_EQ(packed->body, "gzipped-wasm");
  // Vary tells caches to keep the packed and the plain answer apart, so that a client without gzip
  // is not handed the packed one.
  EXPECT_EQ(packed->get_header_value("Vary"), "Accept-Encoding");
  // The tag comes from "/" and is used for "/index.html". Both name the same file, so the tag must
  // match and the answer is 304.
  auto revalidate = client.Get("/index.html", {{"If-None-Match", client.Get("/")->get_header_value("ETag")}});
  ASSERT_TRUE(revalidate);
  EXPECT_EQ(revalidate->status, 304);

  for (const char* escape :
       {"/../secret.txt", "/%2e%2e/secret.txt", "/assets/../../secret.txt", "/assets/%2E%2E/%2E%2E/secret.txt",
        "/..%2fsecret.txt", "/leak.txt", "/missing.js", "/assets"}) {
    std::string response;
    // The request is written to the socket as it stands, so no client library can tidy up the ".."
    // parts before the service sees them.
    int status = RawHttpStatus(service.host(), service.port(),
                               std::string("GET ") + escape +
                                   " HTTP/1.1\r\nHost: x\r\n"
                                   "Connection: close\r\n\r\n",
                               &response);
    EXPECT_TRUE(status == 404 || status == 400) << escape << " gave " << status;
    // Several of these paths contain the word themselves, so the check also fails if an error
    // answer repeats the requested path.
    EXPECT_EQ(response.find("secret"), std::string::npos) << escape;
  }
  // The records routes still answer beside the files.
  auto health = client.Get("/healthz");
  ASSERT_TRUE(health);
  EXPECT_EQ(health->status, 200);
}

// kill -9 in the middle of a stream of writes: every write answered 200 must be there.
using KillTest = BackendTest;

TEST_P(KillTest, KillNineDuringWritesLosesNoAnsweredWrite) {
  RecordsProcess service;
  ASSERT_TRUE(service.Start({"--listen", "127.0.0.1:0", "--db", url})) << service.err();

  std::atomic<bool> stop{false};
  std::mutex mutex;
  std::vector<std::pair<std::string, std::string>> answered;  // user id, data id
  std::vector<std::thread> writers;
  for (int t = 0; t < 8; ++t) {
    writers.emplace_back([&, t] {
      httplib::Client writer(service.host(), service.port());
      writer.set_read_timeout(5);
      for (int i = 0; !stop; ++i) {
        // Ids of different threads lie a million apart, so each user has at most one write and a
        // lookup by user finds exactly that record.
        std::string user = UserId(t * 1000000 + i);
        auto response = writer.Put("/Prod/putClear", ClearBody(2, user, "KILL", 1000 + i, 3), "");
        if (!response) {
          return;
        }
        if (response->status == 200) {
          // The id is read from the answer before the lock is taken, so the other writers do not
          // wait for the parsing.
          std::string dataId = json::parse(response->body).at("DataId");
          std::lock_guard<std::mutex> lock(mutex);
          answered.emplace_back(user, dataId);
        }
      }
    });
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  // The process gets no chance to finish or flush anything, so only what was committed before each
  // answer can be found later.
  service.Kill();
  stop = true;
  for (auto& writer : writers) {
    writer.join();
  }

  // Asks for a real stream of writes before the kill; with just a few answers, finding none
  // missing would prove little.
  ASSERT_GT(answered.size(), 20u);
  auto storage = DiboRecords::OpenStorage(url);
  std::size_t missing = 0;
  for (const auto& [user, dataId] : answered) {
    auto records = storage->QueryUser(2, user, 10);
    // A match needs exactly one record with the data id the client was told, so a duplicate or a
    // record stored under another id counts as missing too.
    if (records.size() != 1 || records[0].dataId != dataId) {
      ++missing;
    }
  }
  EXPECT_EQ(missing, 0u) << "of " << answered.size() << " answered writes";
}

INSTANTIATE_TEST_SUITE_P(Backends, KillTest, testing::Values(Backend::Sqlite, Backend::Postgres), BackendName);

}  // namespace
}  // namespace DiboRecordsTest
