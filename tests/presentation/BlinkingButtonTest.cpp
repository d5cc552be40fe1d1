/*
 * These tests step a button controller and a drifting title background by hand and check opacity,
 * collider state and position at exact step counts. The button's sprite and label sit on child
 * objects while the controller and optional collider sit on the root, so the controller has to
 * reach down to its children. Build must run before the first step, since it adds the controller
 * and activates the scene.
 */
#include <gtest/gtest.h>

#include "platform/Collider.h"
#include "platform/Scene.h"
#include "presentation/ButtonController.h"
#include "presentation/TitleBackgroundController.h"

namespace {

struct ButtonFixture : testing::Test {
  Engine::Scene scene{"Test"};
  Engine::GameObject& root = scene.CreateObject("Button");
  Engine::Sprite& sprite = root.CreateChild("Face").AddComponent<Engine::Sprite>();
  Engine::TextLabel& text = root.CreateChild("Label").AddComponent<Engine::TextLabel>("Start");
  Script::ButtonController* button = nullptr;

  // The collider is added first and activation comes last, so the controller finds everything it
  // may look up when it starts.
  void Build(bool withCollider) {
    if (withCollider) root.AddComponent<Engine::BoxCollider2D>();
    button = &root.AddComponent<Script::ButtonController>();
    scene.Activate();
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) button->OnFixedStep();
  }
};

// The look follows the step count divided by 8: odd results hide, even ones show. Steps 8 to 15
// are hidden and step 16 restores each part to its own opacity, 0.5 for the sprite and 1 for the
// label.
TEST_F(ButtonFixture, BlinkHidesOnOddMultiplesOfEightAndRestoresRecordedOpacity) {
  Build(true);
  sprite.color.a = 0.5f;
  button->StartBlinking();
  Steps(7);
  EXPECT_EQ(sprite.color.a, 0.5f);
  Steps(1);  // step 8
  EXPECT_EQ(sprite.color.a, 0.0f);
  EXPECT_EQ(text.color.a, 0.0f);
  Steps(7);  // step 15
  EXPECT_EQ(sprite.color.a, 0.0f);
  Steps(1);  // step 16
  EXPECT_EQ(sprite.color.a, 0.5f);
  EXPECT_EQ(text.color.a, 1.0f);
  // Blinking leaves the collider alone.
  EXPECT_TRUE(root.GetComponent<Engine::BoxCollider2D>()->enabled);
}

// Step 10 falls in the hidden span of 8 to 15, so stopping there leaves the button invisible, and
// further steps do not bring it back.
TEST_F(ButtonFixture, StopBlinkingKeepsTheLookOfThatMoment) {
  Build(true);
  button->StartBlinking();
  Steps(10);
  button->StopBlinking();
  Steps(20);
  EXPECT_EQ(sprite.color.a, 0.0f);
  EXPECT_FALSE(button->IsBlinking());
}

TEST_F(ButtonFixture, DisableWithoutColliderOnlyHalvesOpacity) {
  Build(false);
  button->SetDisable();
  EXPECT_EQ(sprite.color.a, 0.5f);
  EXPECT_EQ(text.color.a, 0.5f);
}

TEST_F(ButtonFixture, DisableAndEnableSwitchTheCollider) {
  Build(true);
  auto* collider = root.GetComponent<Engine::BoxCollider2D>();
  // SetEnable brings back the recorded opacity, so a recording has to exist before the button is
  // dimmed.
  button->StartBlinking();  // records opacity 1
  button->StopBlinking();
  button->SetDisable();
  EXPECT_FALSE(collider->enabled);
  button->SetEnable();
  EXPECT_TRUE(collider->enabled);
  EXPECT_EQ(sprite.color.a, 1.0f);
}

TEST(TitleBackgroundTest, DriftsTwentyThreeUnitsThenJumpsBackOnStep48) {
  Engine::Scene scene{"Test"};
  auto& bg = scene.CreateObject("Background");
  auto& drift = bg.AddComponent<Script::TitleBackgroundController>();
  scene.Activate();
  // The background moves one unit left and up on every second step. Step 46 makes the 23rd move,
  // and step 48 returns to the start instead of making a 24th.
  struct {
    int step;
    float x, y;
  } expected[] = {{1, 0, 0}, {2, -1, 1}, {46, -23, 23}, {47, -23, 23}, {48, 0, 0}, {50, -1, 1}};
  // The count carries over between rows, so the rows must stay in ascending step order.
  int done = 0;
  for (auto e : expected) {
    for (; done < e.step; ++done) drift.OnFixedStep();
    EXPECT_EQ(bg.transform.localPosition.x, e.x) << "step " << e.step;
    EXPECT_EQ(bg.transform.localPosition.y, e.y) << "step " << e.step;
  }
}

}  // namespace
