/*
 * Finished requests are passed to the response readers, which either return a mapped answer or log
 * one line and report failure. The first group sends real requests through a fake client, so
 * status, transport errors and delivery delay all take the normal path. Next a component's routine
 * sends, waits and reads, driven by runtime frames. The last group feeds JSON text straight to the
 * mapping functions to fix which input is accepted. The client and the log sink are global, so the
 * fixture installs and removes both.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Application.h"
#include "platform/HttpClient.h"
#include "platform/Runtime.h"
#include "records/IsCurrentVersionResult.h"
#include "records/QueryResult.h"
#include "records/RecordJson.h"
#include "records/RecordsRequests.h"
#include "records/RecordsResponse.h"

using Engine::FakeHttpClient;
using Engine::HttpRequest;
using Script::IsCurrentVersionResult;
using Script::QueryResult;
using Script::RecordJson;
using Script::RecordsRequests;
using Script::RecordsResponse;

namespace {

// A record with all its fields filled in. Tests splice it into larger JSON texts, so it has to
// remain one complete object.
const std::string RECORD =
    R"({"DataId":"d1","Level":3,"UserId":"u1","EntryName":"ABCD","RecordFrame":900,"InvadeNum":120,)"
    R"("Version":"1.2","Timestamp":1700000000})";

class RecordsResponseTest : public ::testing::Test {
 protected:
  RecordsResponseTest() {
    Engine::HttpClient::SetCurrent(&http);
    // The sink writes into a member of this fixture, which is why the destructor takes it out
    // again before the log goes away.
    Engine::Application::SetLogSink([this](std::string_view l) { log.emplace_back(l); });
  }
  ~RecordsResponseTest() override {
    Engine::HttpClient::SetCurrent(nullptr);
    Engine::Application::SetLogSink(nullptr);
  }
  // Sends `request` to a service that answers with `answer`.
  std::shared_ptr<HttpRequest> Exchange(HttpRequest request, FakeHttpClient::Answer answer) {
    // The answer is copied into the handler, which outlives this call. With a delay of 0 the
    // returned request is already finished; otherwise the test has to pump the client.
    http.handler = [answer](const HttpRequest&) { return answer; };
    return Engine::HttpClient::Current().Send(std::move(request));
  }

  FakeHttpClient http;
  std::vector<std::string> log;
};

// The status decides before the body is looked at. The first two bodies would map without trouble,
// yet they must not be taken as answers.
TEST_F(RecordsResponseTest, ServerErrorWithAValidLookingBodyIsAFailureForEverySender) {
  auto version = Exchange(RecordsRequests::IsCurrentVersion("1.0"), {500, R"({"result":true})", false, "", 0});
  EXPECT_FALSE(RecordsResponse::IsCurrentVersion(*version));
  auto board = Exchange(RecordsRequests::QueryAll(Script::ModeSelect::Easy),
                        {503, R"({"result":[)" + RECORD + "]}", false, "", 0});
  EXPECT_FALSE(RecordsResponse::Query(*board));
  auto clear = Exchange(RecordsRequests::PutClear(Script::ModeSelect::Easy, "u", "ABCD", 1, 1, "1.0"),
                        {400, R"({"error":"bad"})", false, "", 0});
  EXPECT_FALSE(RecordsResponse::PutClear(*clear));
  EXPECT_EQ(log, (std::vector<std::string>{"HTTP 500", "HTTP 503", "HTTP 400"})) << "the client's error text";
}

TEST_F(RecordsResponseTest, RefusedConnectionAndTimeOutAreNetworkErrors) {
  auto refused = Exchange(RecordsRequests::IsCurrentVersion("1.0"), {0, "", true, "Connection refused", 0});
  EXPECT_TRUE(RecordsResponse::IsFailure(*refused));
  // This answer needs two pumps, so the failure is also checked for a request that ends later and
  // not inside the send call.
  auto late = Exchange(RecordsRequests::QueryAll(Script::ModeSelect::Ex),
                       {0, "", true, "Operation timed out after 10000 milliseconds", 2});
  http.Pump();
  http.Pump();
  ASSERT_TRUE(late->isDone);
  EXPECT_FALSE(RecordsResponse::Query(*late));
  EXPECT_EQ(log, (std::vector<std::string>{"Connection refused", "Operation timed out after 10000 milliseconds"}));
}

// Both flags are set and the error text is empty. The logged line names the response code, which
// shows that the HTTP branch was taken.
TEST_F(RecordsResponseTest, HttpErrorFlagIsTestedBeforeTheNetworkFlag) {
  HttpRequest r;
  r.isDone = true;
  r.isHttpError = true;
  r.isNetworkError = true;
  r.responseCode = 502;
  EXPECT_TRUE(RecordsResponse::IsFailure(r));
  EXPECT_EQ(log, std::vector<std::string>{"HTTP error 502"});
}

TEST_F(RecordsResponseTest, OutdatedVersionIsASuccessThatSaysSo) {
  auto outdated = Exchange(RecordsRequests::IsCurrentVersion("0.9"), {200, R"({"result":false})", false, "", 0});
  auto answer = RecordsResponse::IsCurrentVersion(*outdated);
  // Two levels of result are at work: the optional says whether the service answered, and its
  // value says whether the version is current. Confusing them would report an old version as a
  // connection failure.
  ASSERT_TRUE(answer);
  EXPECT_FALSE(answer->result);
  auto current = Exchange(RecordsRequests::IsCurrentVersion("1.0"), {200, R"({"result":true})", false, "", 0});
  EXPECT_TRUE(RecordsResponse::IsCurrentVersion(*current).value().result);
  EXPECT_TRUE(log.empty());
}

// The body is not JSON and the call still succeeds, because for this request only the status
// counts.
TEST_F(RecordsResponseTest, ClearRecordAnswerIsLoggedAndNeverParsed) {
  auto clear = Exchange(RecordsRequests::PutClear(Script::ModeSelect::Easy, "u", "ABCD", 1, 1, "1.0"),
                        {200, "stored, thanks", false, "", 0});
  EXPECT_TRUE(RecordsResponse::PutClear(*clear));
  EXPECT_EQ(log, std::vector<std::string>{"stored, thanks"});
}

// Status 200 is not enough: an HTML page and an object in place of the array both fail. The log
// line names the type that could not be filled.
TEST_F(RecordsResponseTest, AnswerThatDoesNotMapIsAFailure) {
  auto version = Exchange(RecordsRequests::IsCurrentVersion("1.0"), {200, "<html>gateway</html>", false, "", 0});
  EXPECT_FALSE(RecordsResponse::IsCurrentVersion(*version));
  auto board = Exchange(RecordsRequests::QueryAll(Script::ModeSelect::Easy), {200, R"({"result":{}})", false, "", 0});
  EXPECT_FALSE(RecordsResponse::Query(*board));
  EXPECT_EQ(log, (std::vector<std::string>{"records service answer does not map to IsCurrentVersionResult",
                                           "records service answer does not map to QueryResult"}));
}

// The client is not pumped here, so the request stays open. Its answer would be a valid empty
// board, and reading too early must not look like one.
TEST_F(RecordsResponseTest, UnfinishedRequestIsNeverASuccess) {
  auto pending = Exchange(RecordsRequests::QueryAll(Script::ModeSelect::Easy), {200, R"({"result":[]})", false, "", 5});
  EXPECT_FALSE(RecordsResponse::Query(*pending));
}

// The pattern the scenes use: a routine sends, waits and reads.
class Board : public Engine::Component {
 public:
  // Stays empty both before the answer and after a failure. The separate finished flag tells the
  // two apart.
  std::optional<QueryResult> answer;
  bool finished = false;
  Engine::Routine Load() {
    // The routine holds the shared request across the wait, so it is still there to be read when
    // the routine resumes.
    auto request = Engine::HttpClient::Current().Send(RecordsRequests::QueryAll(Script::ModeSelect::Hard));
    co_await Engine::WaitFor(request);
    answer = RecordsResponse::Query(*request);
    finished = true;
  }
};

TEST_F(RecordsResponseTest, WaitingRoutineReadsTheBoardOnceTheAnswerHasArrived) {
  http.handler = [](const HttpRequest&) {
    return FakeHttpClient::Answer{200, R"({"result":[)" + RECORD + "," + RECORD + "]}", false, "", 3};
  };
  // The runtime is given the fake client, and nothing in this test pumps it directly. The answer
  // has to arrive through the runtime's own frames.
  Engine::Runtime rt{Engine::Runtime::Services{nullptr, &http, nullptr}};
  Board* board = nullptr;
  rt.Scenes().Register("Records", [&](Engine::Scene& s) { board = &s.CreateObject("Board").AddComponent<Board>(); });
  rt.Scenes().Load("Records");
  board->StartRoutine(board->Load());
  // The answer is due after three pumps, so two frames must leave the routine waiting.
  for (int i = 0; i < 2; ++i) {
    rt.FrameOneStep();
    EXPECT_FALSE(board->finished) << "the request is still in flight";
  }
  // The loop leaves open in which of the next frames the routine resumes, but it is bounded so
  // that a lost wake-up fails the test instead of hanging it.
  for (int i = 0; i < 3 && !board->finished; ++i) rt.FrameOneStep();
  ASSERT_TRUE(board->finished);
  ASSERT_TRUE(board->answer);
  EXPECT_EQ(board->answer->result.size(), 2u);
}

// ---- mapping ----

TEST(RecordsMapping, LeaderboardAnswerMapsEveryFieldInOrder) {
  // This record leaves out several keys and adds an unknown one holding an array. Missing keys
  // take empty defaults, and the extra one is ignored.
  const std::string second = R"({"EntryName":"ZZ_Z","RecordFrame":1,"InvadeNum":2,"Extra":[1,2]})";
  auto q = QueryResult::CreateFromJson(R"({"result":[)" + RECORD + "," + second + "]}");
  ASSERT_TRUE(q);
  ASSERT_EQ(q->result.size(), 2u);
  const RecordJson& r = q->result[0];
  EXPECT_EQ(r.DataId, "d1");
  EXPECT_EQ(r.Level, 3u);
  EXPECT_EQ(r.UserId, "u1");
  EXPECT_EQ(r.EntryName, "ABCD");
  EXPECT_EQ(r.RecordFrame, 900u);
  EXPECT_EQ(r.InvadeNum, 120u);
  EXPECT_EQ(r.Version, "1.2");
  EXPECT_EQ(r.Timestamp, 1700000000u);
  EXPECT_EQ(q->result[1].EntryName, "ZZ_Z");
  EXPECT_EQ(q->result[1].DataId, "") << "keys the game does not show may be absent";
  EXPECT_TRUE(QueryResult::CreateFromJson(R"({"result":[]})").value().result.empty());
}

class MalformedQuery : public ::testing::TestWithParam<std::string> {};

// One bad record makes the whole answer fail. Returning only the good ones would show a board with
// silent gaps.
TEST_P(MalformedQuery, DoesNotMap) {
  EXPECT_FALSE(QueryResult::CreateFromJson(GetParam()));
}

// The list runs from a wrong outer shape and cut-off text to single bad fields. 4294967296 is one
// more than a 32-bit unsigned number can hold, and it must be refused instead of wrapping to 0.
// Timestamp may be absent, but not of the wrong type. The last entry nests 100000 brackets, which
// has to end as an ordinary failure and not exhaust the stack.
INSTANTIATE_TEST_SUITE_P(
    Records, MalformedQuery,
    ::testing::Values("", "null", "[]", "{}", "{\"result\":null}", "{\"result\":{}}", "{\"result\":[1]}",
                      "{\"result\":[" + RECORD, "{\"result\":[{\"EntryName\":\"ABCD\",\"RecordFrame\":1}]}",
                      R"({"result":[{"EntryName":"ABCD","RecordFrame":-1,"InvadeNum":1}]})",
                      R"({"result":[{"EntryName":"ABCD","RecordFrame":1.5,"InvadeNum":1}]})",
                      R"({"result":[{"EntryName":"ABCD","RecordFrame":4294967296,"InvadeNum":1}]})",
                      R"({"result":[{"EntryName":"ABCD","RecordFrame":"900","InvadeNum":1}]})",
                      R"({"result":[{"EntryName":7,"RecordFrame":1,"InvadeNum":1}]})",
                      R"({"result":[{"EntryName":"ABCD","RecordFrame":1,"InvadeNum":1,"Timestamp":"now"}]})",
                      "{\"result\":[{\"EntryName\":\"\xff\",\"RecordFrame\":1,\"InvadeNum\":1}]}",
                      std::string(100000, '[') + std::string(100000, ']')));

// Only a real JSON boolean counts: the number 1 and the string "true" are not converted.
// Surrounding spaces and additional keys do no harm.
TEST(RecordsMapping, VersionAnswerNeedsABooleanResult) {
  EXPECT_TRUE(IsCurrentVersionResult::CreateFromJson(R"( {"result":true,"latest":"1.3"} )").value().result);
  for (const char* bad : {"", "true", "{}", R"({"result":"true"})", R"({"result":1})", R"({"result":null})",
                          R"({"result":true)", "[{\"result\":true}]"})
    EXPECT_FALSE(IsCurrentVersionResult::CreateFromJson(bad)) << bad;
}

TEST(RecordsMapping, SingleRecordMapsOnItsOwn) {
  EXPECT_EQ(RecordJson::CreateFromJson(RECORD).value().EntryName, "ABCD");
  // A list holding one record is not a record, so the mapper does not unwrap it.
  EXPECT_FALSE(RecordJson::CreateFromJson("[" + RECORD + "]"));
}

}  // namespace
