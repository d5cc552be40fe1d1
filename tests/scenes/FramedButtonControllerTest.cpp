/*
 * Checks how a framed level button blinks and how it finds its parts. The fixture builds the child
 * objects by name and activates the scene only afterwards, because activation is when missing
 * parts are reported. Steps then calls the controller directly, without a runtime, so the step
 * count is exact.
 */
#include <gtest/gtest.h>

#include "platform/Collider.h"
#include "platform/Scene.h"
#include "scenes/FramedButtonController.h"

namespace {

using Script::MenuScene::SelectButtonController;

struct FramedButtonTest : testing::Test {
  // Must stay ahead of root, which is created from it during member initialisation.
  Engine::Scene scene{"Test"};
  Engine::GameObject& root = scene.CreateObject("Level");
  SelectButtonController* button = nullptr;
  Engine::Sprite* fill = nullptr;
  Engine::BoxCollider2D* collider = nullptr;

  void SetUp() override {
    root.CreateChild("Text").AddComponent<Engine::TextLabel>("かんたん");
    auto& area = root.CreateChild("Area");
    for (const char* piece : {"FrameLeft", "FrameCenter", "FrameRight"}) area.CreateChild(piece).AddComponent<Engine::Sprite>();
    fill = &area.CreateChild("Fill").AddComponent<Engine::Sprite>();
    collider = &root.CreateChild("Collider").AddComponent<Engine::BoxCollider2D>();
    button = &root.AddComponent<SelectButtonController>();
    scene.Activate();
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) button->OnFixedStep();
  }
};

// Look and collider change together on every fourth step: off at 4, on at 8, off at 12. In between
// they hold.
TEST_F(FramedButtonTest, BlinkAlternatesLooksAndColliderEveryFourSteps) {
  button->StartBlinking();
  Steps(3);
  EXPECT_TRUE(collider->enabled);
  Steps(1);  // step 4
  EXPECT_EQ(fill->color.a, 0.5f);
  EXPECT_FALSE(collider->enabled);
  Steps(3);  // steps 5-7: untouchable
  EXPECT_FALSE(collider->enabled);
  Steps(1);  // step 8
  EXPECT_EQ(fill->color.a, 1.0f);
  EXPECT_TRUE(collider->enabled);
  Steps(4);  // step 12
  EXPECT_FALSE(collider->enabled);
}

TEST_F(FramedButtonTest, StopKeepsCountAndLook) {
  button->StartBlinking();
  Steps(4);
  button->StopBlinking();
  Steps(8);
  EXPECT_EQ(fill->color.a, 0.5f);
  // The label is dimmed along with the fill.
  EXPECT_EQ(root.FindChild("Text")->GetComponent<Engine::TextLabel>()->color.a, 0.5f);
}

TEST(FramedButtonWiringTest, MissingPieceIsAWiringError) {
  Engine::Scene scene{"Test"};
  auto& root = scene.CreateObject("Broken");
  root.AddComponent<SelectButtonController>();
  // The button has none of its children, and the error comes from activation, not from adding the
  // component.
  EXPECT_THROW(scene.Activate(), std::logic_error);
}

}  // namespace
