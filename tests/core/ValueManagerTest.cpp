/*
 * Checks the state of a run that ValueManager holds statically, the user id and entry name it
 * keeps in the current key-value store, and the addresses GameDefine builds from the records base
 * URL. All of this is shared by the whole process, so tests begin with Init or put back what they
 * changed. The values at program start are captured in constants before the first test runs.
 */
#include <gtest/gtest.h>

#include <regex>

#include "core/GameDefine.h"
#include "core/SaveKeyDefine.h"
#include "core/ValueManager.h"
#include "platform/Application.h"
#include "platform/KeyValueStore.h"

namespace {

using Script::GameDefine;
using Script::ModeSelect;
using Script::SaveKeyDefine;
using Script::ValueManager;

// Read during static initialisation, before any test touches the store.
const ModeSelect START_MODE = ValueManager::GetModeSelect();
const int32_t START_DSV = ValueManager::GetDsv();
const uint32_t START_FLOOR = ValueManager::GetFloorNum();

// Compares the captured constants, not the live store, so it holds in whatever order the tests
// run.
TEST(ValueManagerTest, StartsAtEasyWithAFullRun) {
  EXPECT_EQ(START_MODE, ModeSelect::Easy);
  EXPECT_EQ(START_DSV, 48);
  EXPECT_EQ(START_FLOOR, 1u);
}

// Brings stamina to `dsv` through the store's own operations.
void SetDsv(int32_t dsv) {
  // Init fills stamina to the ceiling, so it only has to be lowered, one point per call: 45 takes
  // three calls. A target above the ceiling just leaves it full.
  ValueManager::Init();
  while (ValueManager::GetDsv() > dsv) ValueManager::DecreaseDsv();
}

// 39 gets the full eight, 40 lands exactly on 48, and 45 would reach 53 but is cut to 48.
TEST(ValueManagerTest, RecoveryItemAddsEightUpToTheCeiling) {
  const struct { int32_t before, after; } cases[] = {{45, 48}, {48, 48}, {40, 48}, {39, 47}, {-3, 5}};
  for (auto c : cases) {
    SetDsv(c.before);
    ValueManager::AddDsvByRecoveryItem();
    EXPECT_EQ(ValueManager::GetDsv(), c.after) << "from " << c.before;
  }
}

// A spark costs eight, so 5 becomes -3; an ordinary step costs one. Neither stops at zero.
TEST(ValueManagerTest, StaminaHasNoLowerBound) {
  SetDsv(5);
  ValueManager::DecreaseDsvBySpark();
  EXPECT_EQ(ValueManager::GetDsv(), -3);
  SetDsv(0);
  ValueManager::DecreaseDsv();
  EXPECT_EQ(ValueManager::GetDsv(), -1);
}

// Every value is moved off its starting point first, so that a reset which Init left out would
// show.
TEST(ValueManagerTest, InitStartsANewRunAndKeepsTheLevel) {
  ValueManager::SetModeSelect(ModeSelect::Hard);
  ValueManager::IncreaseFloorNum();
  ValueManager::IncreaseFloorNum();
  ValueManager::DecreaseDsvBySpark();
  ValueManager::IncreaseRecordFrame();
  ValueManager::IncreaseInvadeNum();
  ValueManager::SetTileControllers(ValueManager::TileControllers{});

  ValueManager::Init();

  EXPECT_EQ(ValueManager::GetModeSelect(), ModeSelect::Hard);
  EXPECT_EQ(ValueManager::GetFloorNum(), 1u);
  EXPECT_EQ(ValueManager::GetDsv(), GameDefine::MAX_DSV);
  EXPECT_EQ(ValueManager::GetRecordFrame(), 0u);
  EXPECT_EQ(ValueManager::GetInvadeNum(), 0u);
  EXPECT_EQ(ValueManager::GetTileControllers(), nullptr);
  // Init keeps the level, so Hard has to be undone by hand.
  ValueManager::SetModeSelect(ModeSelect::Easy);
}

// Each test gets a new, empty store. It is detached in TearDown, before the member is destroyed,
// so the current store never points at a dead object.
class StoredValuesTest : public testing::Test {
 protected:
  void SetUp() override { Engine::KeyValueStore::SetCurrent(&store); }
  void TearDown() override { Engine::KeyValueStore::SetCurrent(nullptr); }
  Engine::MemoryKeyValueStore store;
};

TEST_F(StoredValuesTest, UserIdIsMadeOnceAndStored) {
  const std::string id = ValueManager::GetUserId();
  EXPECT_TRUE(std::regex_match(id, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}"))) << id;
  EXPECT_EQ(store.GetString(SaveKeyDefine::USER_ID), id);
  EXPECT_EQ(ValueManager::GetUserId(), id);
}

TEST_F(StoredValuesTest, EmptyStoredUserIdCountsAsAbsent) {
  store.SetString(SaveKeyDefine::USER_ID, "");
  const std::string id = ValueManager::GetUserId();
  // 32 hex digits and four hyphens.
  EXPECT_EQ(id.size(), 36u);
  EXPECT_EQ(store.GetString(SaveKeyDefine::USER_ID), id);
}

TEST_F(StoredValuesTest, StoredUserIdIsKept) {
  store.SetString(SaveKeyDefine::USER_ID, "0f8fad5b-d9cb-469f-a165-70867728950e");
  EXPECT_EQ(ValueManager::GetUserId(), "0f8fad5b-d9cb-469f-a165-70867728950e");
}

// Merely asking writes the default; from then on the stored name wins.
TEST_F(StoredValuesTest, EntryNameStartsAsAAAAAndIsStored) {
  EXPECT_EQ(ValueManager::GetEntryName(), "AAAA");
  EXPECT_EQ(store.GetString(SaveKeyDefine::ENTRY_NAME), "AAAA");
  store.SetString(SaveKeyDefine::ENTRY_NAME, "DIB_");
  EXPECT_EQ(ValueManager::GetEntryName(), "DIB_");
}

// The addresses are built at each call, so the second base URL takes effect at once.
TEST(GameDefineTest, RecordsAddressesFollowTheBaseUrlSetAtRunTime) {
  const std::string saved = Engine::Application::RecordsBaseUrl();
  Engine::Application::SetRecordsBaseUrl("https://records.example/");
  EXPECT_EQ(GameDefine::URL_BASE(), "https://records.example/Prod/");
  EXPECT_EQ(GameDefine::URL_IS_CURRENT_VERSION(), "https://records.example/Prod/isCurrentVersion");
  EXPECT_EQ(GameDefine::URL_PUT_CLEAR_RECORD(), "https://records.example/Prod/putClear");
  EXPECT_EQ(GameDefine::URL_PUT_GAME_OVER_RECORD(), "https://records.example/Prod/putGameOver");
  EXPECT_EQ(GameDefine::URL_QUERY_ALL(), "https://records.example/Prod/queryAll");
  EXPECT_EQ(GameDefine::URL_QUERY_USER(), "https://records.example/Prod/queryUser");
  Engine::Application::SetRecordsBaseUrl("http://127.0.0.1:9000/");
  EXPECT_EQ(GameDefine::URL_QUERY_ALL(), "http://127.0.0.1:9000/Prod/queryAll");
  Engine::Application::SetRecordsBaseUrl(saved);
}

}  // namespace
