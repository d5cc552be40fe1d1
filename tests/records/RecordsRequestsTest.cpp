/*
 * Requests to the records service are built but not sent, and their method, URL, headers, body and
 * timeout are compared with the exact text expected. A table covers each kind of request with
 * ordinary and extreme values, and further tests cover hostile text, invalid levels and requests
 * filled from the current run. The builders take the base URL from the application and the
 * player's id and name from the key-value store, so the fixture installs both before anything is
 * built.
 */
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "core/ValueManager.h"
#include "platform/Application.h"
#include "platform/KeyValueStore.h"
#include "records/RecordsRequests.h"

using Engine::HttpRequest;
using Script::ModeSelect;
using Script::RecordsRequests;

namespace {

constexpr const char* BASE = "https://records.dibo.test/";
constexpr const char* GUID = "3f2b8c1e-9a4d-4e7b-8c2a-1d5e6f7a8b9c";
using Headers = std::vector<std::pair<std::string, std::string>>;
const Headers JSON_HEADER = {{"Content-Type", "application/json; charset=utf-8"}};

class RecordsRequestsTest : public ::testing::Test {
 protected:
  RecordsRequestsTest() {
    Engine::Application::SetRecordsBaseUrl(BASE);
    Engine::KeyValueStore::SetCurrent(&store);
  }
  // The store is a member and is about to be destroyed, so the global pointer to it is cleared
  // first. Init then drops the mode and counters that a test may have left in the static run
  // values.
  ~RecordsRequestsTest() override {
    Engine::KeyValueStore::SetCurrent(nullptr);
    Script::ValueManager::Init();
  }
  Engine::MemoryKeyValueStore store;
};

struct RequestCase {
  const char* name;
  // The request is built inside the test body and not with the table, because the base URL is set
  // only when the fixture is constructed.
  std::function<HttpRequest()> build;
  HttpRequest::Method method;
  std::string url;
  Headers headers;
  std::string body;
};

// GoogleTest finds this function by its argument type and prints the short name instead of the
// object's raw bytes.
void PrintTo(const RequestCase& c, std::ostream* os) {
  *os << c.name;
}

// Joins the fixture with the parameter interface, so the table cases run with the same base URL
// and store as the plain tests.
class RequestBytes : public RecordsRequestsTest, public ::testing::WithParamInterface<RequestCase> {};

TEST_P(RequestBytes, RequestGoesOutExactlyAsTheServiceExpects) {
  const RequestCase& c = GetParam();
  const HttpRequest r = c.build();
  EXPECT_EQ(r.method, c.method);
  EXPECT_EQ(r.url, c.url);
  EXPECT_EQ(r.headers, c.headers);
  // The body is compared as text, not as parsed JSON, so key order and number format are part of
  // the contract.
  EXPECT_EQ(r.body, c.body);
  EXPECT_EQ(r.timeoutSeconds, 10);
}

const auto GET = HttpRequest::Method::Get;
const auto PUT = HttpRequest::Method::Put;

// GET requests carry the JSON header and no body, while PUT requests list no header and put
// everything in the body. The two PUT bodies order their keys differently: UserId comes second for
// a clear and fourth for a game over. The value 4294967295 is the largest 32-bit unsigned number
// and would turn negative if it were written as signed.
INSTANTIATE_TEST_SUITE_P(
    Records, RequestBytes,
    ::testing::Values(
        RequestCase{"VersionCheck", [] { return RecordsRequests::IsCurrentVersion("1.2"); }, GET,
                    std::string(BASE) + "Prod/isCurrentVersion?Version=1.2", JSON_HEADER, ""},
        RequestCase{"ClearRecord",
                    [] { return RecordsRequests::PutClear(ModeSelect::Hard, GUID, "ABCD", 900, 120, "1.2"); },
                    PUT,
                    std::string(BASE) + "Prod/putClear",
                    {},
                    std::string("{\"Level\":3,\"UserId\":\"") + GUID +
                        "\",\"EntryName\":\"ABCD\",\"RecordFrame\":900,\"InvadeNum\":120,\"Version\":\"1.2\"}"},
        RequestCase{"ClearRecordExtremes",
                    [] { return RecordsRequests::PutClear(ModeSelect::Ex, GUID, "Z__A", 4294967295u, 0, "10.0.1"); },
                    PUT,
                    std::string(BASE) + "Prod/putClear",
                    {},
                    std::string("{\"Level\":4,\"UserId\":\"") + GUID +
                        "\",\"EntryName\":\"Z__A\",\"RecordFrame\":4294967295,\"InvadeNum\":0,\"Version\":\"10.0.1\"}"},
        RequestCase{"GameOverRecord",
                    [] { return RecordsRequests::PutGameOver(ModeSelect::Easy, 51, 7, GUID, "1.0.0"); },
                    PUT,
                    std::string(BASE) + "Prod/putGameOver",
                    {},
                    std::string("{\"Level\":1,\"RecordFrame\":51,\"InvadeNum\":7,\"UserId\":\"") + GUID +
                        "\",\"Version\":\"1.0.0\"}"},
        RequestCase{"EveryonesRecords", [] { return RecordsRequests::QueryAll(ModeSelect::Normal); }, GET,
                    std::string(BASE) + "Prod/queryAll?Level=2", JSON_HEADER, ""},
        RequestCase{"OneUsersRecords", [] { return RecordsRequests::QueryUser(ModeSelect::Ex, GUID); }, GET,
                    std::string(BASE) + "Prod/queryUser?Level=4&UserId=" + GUID, JSON_HEADER, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RecordsRequestsTest, StrangeValuesCannotChangeTheShapeOfARequest) {
  // The quotes in the user id try to close the string and add a second Level. After escaping they
  // are ordinary text: the body still has its six keys, Level is still 1, and each string parses
  // back to what was passed in.
  const HttpRequest clear = RecordsRequests::PutClear(ModeSelect::Easy, "id\",\"Level\":9", "A\"\\\n", 1, 2, "1.0\"}");
  const auto parsed = nlohmann::json::parse(clear.body);
  EXPECT_EQ(parsed.size(), 6u);
  EXPECT_EQ(parsed["Level"], 1);
  EXPECT_EQ(parsed["UserId"], "id\",\"Level\":9");
  EXPECT_EQ(parsed["EntryName"], "A\"\\\n");
  EXPECT_EQ(parsed["Version"], "1.0\"}");

  // Not UTF-8: replaced, never thrown.
  const HttpRequest over = RecordsRequests::PutGameOver(ModeSelect::Easy, 1, 2, "bad\xff", "1.0");
  // The single invalid byte becomes U+FFFD, which takes three bytes in UTF-8.
  EXPECT_EQ(nlohmann::json::parse(over.body)["UserId"], "bad\xEF\xBF\xBD");

  // Without encoding, the & and = would start another parameter and the # would cut the query off.
  EXPECT_EQ(RecordsRequests::QueryUser(ModeSelect::Easy, "a&Level=4 #/?").url,
            std::string(BASE) + "Prod/queryUser?Level=1&UserId=a%26Level%3D4%20%23%2F%3F");
  // Encoding works byte by byte, so a two-byte character such as é becomes two escapes, %C3%A9.
  EXPECT_EQ(RecordsRequests::IsCurrentVersion("1.0&x=\xc3\xa9").url,
            std::string(BASE) + "Prod/isCurrentVersion?Version=1.0%26x%3D%C3%A9");
  // Letters, digits and these four marks are unreserved in URLs and must pass through as they are.
  EXPECT_EQ(RecordsRequests::PercentEncode("AZaz09-._~"), "AZaz09-._~");
}

// Valid levels run from 1 to 4, so 0 and 5 are the nearest values on either side. Both the URL and
// the body builders have to refuse them.
TEST_F(RecordsRequestsTest, LevelOutsideTheFourIsRejected) {
  EXPECT_THROW(RecordsRequests::QueryAll(static_cast<ModeSelect>(0)), std::out_of_range);
  EXPECT_THROW(RecordsRequests::PutGameOver(static_cast<ModeSelect>(5), 1, 1, GUID, "1"), std::out_of_range);
}

TEST_F(RecordsRequestsTest, RunRecordsReadTheStoreAndCreateTheMissingIdAndName) {
  // Init comes first so that the counters start from zero. Otherwise the 321 frames and 12
  // invasions would be added to what an earlier test had counted.
  Script::ValueManager::Init();
  Script::ValueManager::SetModeSelect(ModeSelect::Normal);
  for (int i = 0; i < 321; ++i) Script::ValueManager::IncreaseRecordFrame();
  for (int i = 0; i < 12; ++i) Script::ValueManager::IncreaseInvadeNum();

  const HttpRequest clear = RecordsRequests::PutClearOfThisRun();
  // The store is empty until the clear request has been built, so the id can be read only after
  // that call. Its 36 characters are 32 hex digits and 4 hyphens.
  const std::string userId = store.GetString("UserId");
  ASSERT_EQ(userId.size(), 36u) << "a first clear creates and stores the user id";
  EXPECT_EQ(store.GetString("EntryName"), "AAAA");
  const std::string version = Engine::Application::Version();
  EXPECT_EQ(clear.body, "{\"Level\":2,\"UserId\":\"" + userId +
                            "\",\"EntryName\":\"AAAA\",\"RecordFrame\":321,\"InvadeNum\":12,\"Version\":\"" + version +
                            "\"}");
  EXPECT_EQ(clear.url, std::string(BASE) + "Prod/putClear");

  // The game over record must reuse the id stored a moment ago. It carries no entry name.
  const HttpRequest over = RecordsRequests::PutGameOverOfThisRun();
  EXPECT_EQ(over.body, "{\"Level\":2,\"RecordFrame\":321,\"InvadeNum\":12,\"UserId\":\"" + userId +
                           "\",\"Version\":\"" + version + "\"}");
  // A later query of the player's own records uses the same id.
  EXPECT_EQ(RecordsRequests::QueryUser(ModeSelect::Hard, Script::ValueManager::GetUserId()).url,
            std::string(BASE) + "Prod/queryUser?Level=3&UserId=" + userId);
}

}  // namespace
