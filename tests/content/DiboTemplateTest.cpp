/*
 * Checks the Dibo template on its own: the fixture builds it in an empty scene over a 3 x 3 board
 * of dug tiles and places it on the middle one. The tests compare its sprites, animators and sound
 * clips with fixed expectations, sometimes after calling a DiboController method and stepping the
 * runtime. The tiles are shared through ValueManager's static list, which must be filled before
 * Dibo is used and emptied before the tiles die.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "board/TileController.h"
#include "character/DiboController.h"
#include "character/CharacterConstants.h"
#include "content/Sprites.h"
#include "content/templates/DiboTemplate.h"
#include "core/ValueManager.h"
#include "platform/Animator.h"
#include "platform/Runtime.h"
#include "platform/Sprite.h"
#include "presentation/AudioHolderComponent.h"

using namespace Script::Dibo;

namespace {

class DiboTemplateTest : public ::testing::Test {
 protected:
  DiboTemplateTest() {
    Script::ValueManager::Init();
    // All nine tiles are dug, so a move from the middle is a walk and not a dig.
    for (auto& t : tiles) {
      t = std::make_unique<Script::Tile::TileController>();
      t->mark = Script::Tile::Mark::Dug;
    }
    // The list holds raw pointers; the fixture's unique_ptr array stays the owner.
    Script::ValueManager::TileControllers raw;
    for (auto& t : tiles) raw.push_back(t.get());
    Script::ValueManager::SetTileControllers(raw);
    rt.Scenes().Register("Test", [](Engine::Scene&) {});
    rt.Scenes().Load("Test");
    dibo = &rt.Scenes().Active()->Instantiate(Content::DiboTemplate());
    dc = dibo->GetComponent<DiboController>();
    dc->SetTileMatrix(3, 3);
    // Index 4 is the middle of the 3 x 3 board, the one tile with neighbours on all eight sides.
    dc->SetNowIndex(4);
  }
  // This body runs before the members are destroyed, so the static list never points to freed
  // tiles.
  ~DiboTemplateTest() override { Script::ValueManager::SetTileControllers(std::nullopt); }

  // Neither the child nor its Sprite is checked, so a wrong path crashes instead of failing an
  // expectation.
  Engine::Sprite& SpriteOf(const char* path) const { return *dibo->FindChild(path)->GetComponent<Engine::Sprite>(); }

  std::unique_ptr<Script::Tile::TileController> tiles[9];
  Engine::RecordingAudioDevice audio;
  // Built without a store or HTTP client. It is declared after audio, so it goes away first.
  Engine::Runtime rt{Engine::Runtime::Services{nullptr, nullptr, &audio}};
  Engine::GameObject* dibo = nullptr;
  DiboController* dc = nullptr;
};

// One arrow direction: the object with the plain name, its counterpart ending in Active, the
// sprite's base name, and the sign of the expected offset on each axis.
struct ArrowPlace {
  const char* active;
  const char* select;
  const char* sprite;
  int dx, dy;
};

TEST_F(DiboTemplateTest, ArrowsSitJustOutsideTheTileEdgeAndPlainNamesHoldTheActiveLook) {
  const ArrowPlace arrows[] = {
      {"ArrowLeft", "ArrowLeftActive", "left", -1, 0},
      {"ArrowLeftDown", "ArrowLeftDownActive", "left_down", -1, -1},
      {"ArrowLeftUp", "ArrowLeftUpActive", "left_up", -1, 1},
      {"ArrowRight", "ArrowRightActive", "right", 1, 0},
      {"ArrowRightDown", "ArrowRightDownActive", "right_down", 1, -1},
      {"ArrowRightUp", "ArrowRightUpActive", "right_up", 1, 1},
      {"ArrowDown", "ArrowDownActive", "down", 0, -1},
      {"ArrowUp", "ArrowUpActive", "up", 0, 1},
  };
  for (const auto& a : arrows) {
    for (const char* name : {a.active, a.select}) {
      const Engine::Vec3 p = dibo->FindChild(name)->transform.localPosition;
      // Beyond the tile's half width (12) in each direction it points, centred where it does not.
      EXPECT_EQ(p.x > 12 ? 1 : p.x < -12 ? -1 : 0, a.dx) << name;
      EXPECT_EQ(p.y > 12 ? 1 : p.y < -12 ? -1 : 0, a.dy) << name;
      // A whole tile is 24 wide, so an arrow's centre may lie at most one tile away from Dibo's.
      EXPECT_LE(std::fabs(p.x), 24.0f) << name;
      EXPECT_LE(std::fabs(p.y), 24.0f) << name;
    }
    EXPECT_EQ(SpriteOf(a.active).image, Content::SpriteImage(std::string("dibo/arrow/") + a.sprite)) << a.active;
    EXPECT_EQ(SpriteOf(a.select).image, Content::SpriteImage(std::string("dibo/arrow/") + a.sprite + "_select"))
        << a.select;
  }
  EXPECT_TRUE(SpriteOf("ArrowUp").enabled) << "a fresh Dibo shows the active Up arrow";
  // The object named Active holds the _select image, so it stays hidden while the plain one is
  // shown.
  EXPECT_FALSE(SpriteOf("ArrowUpActive").enabled);
}

TEST_F(DiboTemplateTest, SparkSpritesLieOnTheNeighboursInTheRequiredOrder) {
  // Row by row from the upper left to the lower right, skipping the middle. Entry 0 is (-1, 1),
  // which must lie at (-24, 24).
  const int expected[8][2] = {{-1, 1}, {0, 1}, {1, 1}, {-1, 0}, {1, 0}, {-1, -1}, {0, -1}, {1, -1}};
  ASSERT_EQ(dc->sparkSpriteList.size(), 8u);
  for (size_t i = 0; i < 8; ++i) {
    Engine::Sprite* s = dc->sparkSpriteList[i];
    EXPECT_FALSE(s->enabled) << i;
    const Engine::Vec3 p = s->gameObject().transform.localPosition;
    EXPECT_EQ(p.x, 24.0f * static_cast<float>(expected[i][0])) << i;
    EXPECT_EQ(p.y, 24.0f * static_cast<float>(expected[i][1])) << i;
  }
  dc->SparkStart();
  // The sprites are checked after one frame, by which time all eight must be on together.
  rt.FrameOneStep();
  for (auto* s : dc->sparkSpriteList) EXPECT_TRUE(s->enabled);
  EXPECT_EQ(SpriteOf("Sprite").image, Content::SpriteImage("dibo/spark_0"));
}

TEST_F(DiboTemplateTest, ClipsFollowTheCharactersSoundOrder) {
  auto* ahc = dibo->GetComponent<Script::Common::AudioHolderComponent>();
  std::vector<std::string> names;
  for (auto* clip : ahc->audioClips) names.push_back(clip->name);
  // The comparison covers order as well as content, so a clip that is inserted or moved fails
  // here.
  EXPECT_EQ(names,
            (std::vector<std::string>{"dig", "set_ng", "unset_ng", "dibo_recover", "fall", "hungry", "spark", "move"}));
  // The left neighbour, tile 3, is dug, so this must play the move sound once and nothing else.
  dc->Left();
  rt.FrameOneStep();
  EXPECT_EQ(audio.Played(), std::vector<std::string>{"move"});
}

TEST_F(DiboTemplateTest, BodyBubbleAlertAndRecoveryShowWhatTheirValuesAsk) {
  auto& body = *dibo->FindChild("Sprite")->GetComponent<Engine::Animator>();
  // Only the presence of an image is required for these states, not which one.
  for (int state : {0, 5, 7, 8}) {
    body.SetInteger("StateType", state);
    EXPECT_NE(body.CurrentImage(), nullptr) << state;
  }
  EXPECT_FALSE(dibo->FindChild("Speech")->ActiveSelf());
  auto& num = *dibo->FindChild("Speech/Num")->GetComponent<Engine::Animator>();
  for (int n = 0; n <= 8; ++n) {
    num.SetInteger("StateType", n);
    // Each number must show the image named after it; eight is the most neighbours a tile can
    // have.
    EXPECT_EQ(num.CurrentImage(), Content::SpriteImage("dibo/speech_num/" + std::to_string(n))) << n;
  }
  EXPECT_EQ(SpriteOf("DsvAlert").image, Content::SpriteImage("dibo/dsv_alert"));

  auto& recover = *dc->recoverAnimator;
  EXPECT_EQ(recover.CurrentImage(), nullptr) << "nothing before a recovery";
  dc->RecoverStart();
  // No frame is stepped in between: the first image must be there as soon as RecoverStart returns.
  EXPECT_EQ(recover.CurrentImage(), Content::SpriteImage("dibo/recover_0"));
  for (int i = 0; i < 100; ++i) rt.FrameOneStep();
  EXPECT_EQ(recover.CurrentImage(), nullptr) << "the sparkle plays once";
}

TEST_F(DiboTemplateTest, EveryPartDrawsAboveTheTiles) {
  // Compared strictly, so a part with order 2 already fails; the message names the part.
  for (auto* s : dibo->GetComponentsInChildren<Engine::Sprite>()) EXPECT_GT(s->order, 2) << s->gameObject().name;
}

}  // namespace
