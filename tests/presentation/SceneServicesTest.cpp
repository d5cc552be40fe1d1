/*
 * Scene-level components are set up on small scenes and checked for what they do on activation and
 * afterwards: fitting a camera to the screen, creating audio sources for a list of clips, handing
 * out templates and creating or destroying objects at run time. Components read their public
 * fields when the scene is activated, so each test fills those in first. Wiring mistakes and bad
 * indexes are expected to surface as exceptions. The sound and dynamic object tests also need a
 * runtime, which supplies the device or the running scene.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/Camera.h"
#include "platform/Runtime.h"
#include "platform/Scene.h"
#include "presentation/CameraFitController.h"
#include "presentation/AudioHolderComponent.h"
#include "presentation/DynamicObjectManager.h"
#include "presentation/TemplateHolderComponent.h"

namespace {

using Script::AdjustAspectCameraController;
using Script::Common::AudioHolderComponent;
using Script::Common::DynamicObjectManager;
using Script::Common::TemplateHolderComponent;

// --- camera ---

class CameraFitTest : public testing::Test {
 protected:
  // The screen size is process-wide, so it is set back for whichever test runs next.
  void TearDown() override { Engine::Screen::Set(540, 960); }
  // Activates a camera object on a screen of w x h pixels.
  Engine::Camera& Fit(int w, int h) {
    // The size has to be set before activation, because the controller fits the camera at that
    // point.
    Engine::Screen::Set(w, h);
    auto& object = scene.CreateObject("Camera");
    auto& camera = object.AddComponent<Engine::Camera>();
    object.AddComponent<AdjustAspectCameraController>();
    scene.Activate();
    return camera;
  }
  Engine::Scene scene{"Camera"};
};

// 1080 by 1920 is a 9:16 shape, the same as 540 by 960. The orthographic size is half the visible
// height, so 120 shows 240 world units from top to bottom.
TEST_F(CameraFitTest, ScreenOfTheContentsShapeUsesTheWholeScreen) {
  auto& camera = Fit(1080, 1920);
  EXPECT_FLOAT_EQ(camera.orthographicSize, 120.0f);
  EXPECT_EQ(camera.viewport, (Engine::Rect{0, 0, 1, 1}));
}

// The visible width stays at 240 * 9 / 16 = 135 units. At 1080 by 2400 the height becomes 135 *
// 2400 / 1080 = 300, half of which is 150.
TEST_F(CameraFitTest, TallerScreenShowsMoreWorldAboveAndBelow) {
  auto& camera = Fit(1080, 2400);
  EXPECT_NEAR(camera.orthographicSize, 150.0f, 1e-3);
  EXPECT_EQ(camera.viewport, (Engine::Rect{0, 0, 1, 1}));
}

// A 9:16 picture 1920 pixels high is 1080 wide, which is 0.75 of 1440. The remaining 0.25 is split
// into two bars of 0.125, and the world height stays as it was.
TEST_F(CameraFitTest, WiderScreenGetsBarsLeftAndRight) {
  auto& camera = Fit(1440, 1920);
  EXPECT_FLOAT_EQ(camera.orthographicSize, 120.0f);
  EXPECT_FLOAT_EQ(camera.viewport.x, 0.125f);
  EXPECT_FLOAT_EQ(camera.viewport.y, 0.0f);
  EXPECT_FLOAT_EQ(camera.viewport.width, 0.75f);
  EXPECT_FLOAT_EQ(camera.viewport.height, 1.0f);
}

// The helper activates the scene straight away, so this test builds the camera itself to set
// pixelPerUnit first. Half a pixel per unit doubles the visible world, from 120 to 240.
TEST_F(CameraFitTest, PixelPerUnitScalesTheVisibleWorld) {
  Engine::Screen::Set(540, 960);
  auto& object = scene.CreateObject("Camera");
  auto& camera = object.AddComponent<Engine::Camera>();
  object.AddComponent<AdjustAspectCameraController>().pixelPerUnit = 0.5f;
  scene.Activate();
  EXPECT_FLOAT_EQ(camera.orthographicSize, 240.0f);
}

TEST(CameraFitWiringTest, NeedsACameraOnItsObject) {
  Engine::Scene scene("Camera");
  scene.CreateObject("Camera").AddComponent<AdjustAspectCameraController>();
  EXPECT_THROW(scene.Activate(), std::logic_error);
}

// --- sounds ---

class AudioHolderTest : public testing::Test {
 protected:
  // The runtime receives a pointer to the device, so the device must stay declared above it to be
  // built first and destroyed last.
  AudioHolderTest() : runtime(Engine::Runtime::Services{nullptr, nullptr, &device}) {
    clips[0].name = "decide";
    clips[1].name = "dig";
    clips[0].samples.assign(100, 1);
    clips[1].samples.assign(100, 1);
  }
  // Call this before activating the scene. Groups alternate, with effects at even indexes and
  // music at odd ones, so a source paired with the wrong group is noticed.
  AudioHolderComponent& Holder(size_t groupCount) {
    auto& object = scene.CreateObject("Holder");
    auto& holder = object.AddComponent<AudioHolderComponent>();
    holder.audioClips = {&clips[0], &clips[1]};
    for (size_t i = 0; i < groupCount; ++i) holder.audioMixerGroups.push_back(i % 2 ? &music : &effects);
    return holder;
  }
  Engine::RecordingAudioDevice device;
  Engine::Runtime runtime;
  Engine::Scene scene{"Sounds"};
  Engine::AudioClip clips[2];
  Engine::MixerGroup effects{"Effects", 1.0f};
  Engine::MixerGroup music{"Music", 1.0f};
};

TEST_F(AudioHolderTest, ActivationMakesOneSourcePerClipWithItsGroup) {
  auto& holder = Holder(2);
  scene.Activate();
  ASSERT_EQ(holder._audioSources.size(), 2u);
  EXPECT_EQ(holder._audioSources[0]->clip, &clips[0]);
  EXPECT_EQ(holder._audioSources[0]->mixerGroup, &effects);
  EXPECT_EQ(holder._audioSources[1]->clip, &clips[1]);
  EXPECT_EQ(holder._audioSources[1]->mixerGroup, &music);
  // The sources sit on the holder's own object, so they are shown and hidden together with it.
  EXPECT_EQ(&holder._audioSources[1]->gameObject(), &holder.gameObject());
}

TEST_F(AudioHolderTest, PlaysAndStopsByIndexAndLoopsWhenAsked) {
  auto& holder = Holder(2);
  scene.Activate();
  // Looping is switched on before playing, because the device records the flag as it is when the
  // voice starts.
  holder.EnableLoop(1);
  holder.Play(1);
  holder.Play(0);
  ASSERT_EQ(device.events.size(), 2u);
  // Events are in the order of the calls, not of the clips, so the first one belongs to clip 1.
  EXPECT_EQ(device.events[0].clip, "dig");
  EXPECT_TRUE(device.events[0].loop);
  EXPECT_EQ(device.events[1].clip, "decide");
  EXPECT_FALSE(device.events[1].loop);
  EXPECT_NE(device.events[0].voice, device.events[1].voice);
  EXPECT_TRUE(holder._audioSources[1]->IsPlaying());
  holder.Stop(1);
  EXPECT_FALSE(holder._audioSources[1]->IsPlaying());
  EXPECT_TRUE(holder._audioSources[0]->IsPlaying());
  // Source 1 is already stopped here, so StopAll must also cope with sources that are not playing.
  holder.StopAll();
  EXPECT_FALSE(holder._audioSources[0]->IsPlaying());
  holder.DisableLoop(1);
  holder.Play(1);
  EXPECT_FALSE(device.events.back().loop);
}

// Each clip takes the group at its own index. With two clips and one group the second lookup
// fails, and the error leaves through Activate.
TEST_F(AudioHolderTest, FewerGroupsThanClipsIsRejectedOnActivation) {
  Holder(1);
  EXPECT_THROW(scene.Activate(), std::out_of_range);
}

// A third group does not widen the range: valid indexes are 0 and 1, as given by the two clips.
TEST_F(AudioHolderTest, IndexOutsideTheClipsIsOutOfRange) {
  auto& holder = Holder(3);
  scene.Activate();
  EXPECT_THROW(holder.Play(2), std::out_of_range);
  EXPECT_THROW(holder.Stop(7), std::out_of_range);
  EXPECT_THROW(holder.EnableLoop(2), std::out_of_range);
}

// Sources are created once. If showing the object repeated that work, there would be four of them
// instead of two.
TEST_F(AudioHolderTest, ShowingTheObjectAgainKeepsItsSources) {
  auto& holder = Holder(2);
  scene.Activate();
  holder.gameObject().SetActive(false);
  holder.gameObject().SetActive(true);
  EXPECT_EQ(holder._audioSources.size(), 2u);
  EXPECT_EQ(holder.gameObject().GetComponentsInChildren<Engine::AudioSource>().size(), 2u);
}

// --- templates and dynamic objects ---

const Engine::Template MARKER{"Marker", [](Engine::GameObject& root) { root.CreateChild("Inside"); }};

TEST(TemplateHolderTest, GetsTheTemplateByIndex) {
  Engine::Scene scene("Templates");
  auto& holder = scene.CreateObject("Holder").AddComponent<TemplateHolderComponent>();
  holder.templates = {&MARKER, nullptr};
  EXPECT_EQ(&holder.Get(0), &MARKER);
  // An empty slot and an index past the end are different errors. Note that std::out_of_range
  // derives from std::logic_error, so this check alone would accept either.
  EXPECT_THROW(holder.Get(1), std::logic_error);
  EXPECT_THROW(holder.Get(2), std::out_of_range);
}

class DynamicObjectTest : public testing::Test {
 protected:
  // Dynamic objects go into the runtime's active scene, so an empty one is registered and loaded
  // before each test.
  DynamicObjectTest() : runtime(Engine::Runtime::Services{}) {
    runtime.Scenes().Register("Play", [](Engine::Scene&) {});
    runtime.Scenes().Load("Play");
  }
  Engine::Scene& Active() { return *runtime.Scenes().Active(); }
  Engine::Runtime runtime;
};

TEST_F(DynamicObjectTest, InstantiatesInTheRunningSceneAndDestroys) {
  auto& made = DynamicObjectManager::DynamicInstantiate(MARKER);
  EXPECT_EQ(&made.GetScene(), &Active());
  EXPECT_NE(made.FindChild("Inside"), nullptr);
  auto& placed = DynamicObjectManager::DynamicInstantiate(MARKER, Engine::Vec3{24, -48, 0}, 0.0f);
  EXPECT_EQ(placed.transform.localPosition, (Engine::Vec3{24, -48, 0}));
  // Only an unrotated placement is supported. The root count at the end also shows that the
  // rejected call left no object behind.
  EXPECT_THROW(DynamicObjectManager::DynamicInstantiate(MARKER, Engine::Vec3{}, 90.0f), std::logic_error);

  DynamicObjectManager::DynamicDestroy(made);
  // Destruction takes effect at once: the search by name now reaches the child of the second
  // object, and only that object remains as a root.
  EXPECT_EQ(Active().Find("Inside"), placed.FindChild("Inside"));
  EXPECT_EQ(Active().Roots().size(), 1u);
}

// The same call with a component removes just that component, and its object stays in the scene.
TEST_F(DynamicObjectTest, DestroyingAComponentKeepsItsObject) {
  auto& made = DynamicObjectManager::DynamicInstantiate(MARKER);
  auto& holder = made.AddComponent<TemplateHolderComponent>();
  DynamicObjectManager::DynamicDestroy(holder);
  EXPECT_EQ(made.GetComponent<TemplateHolderComponent>(), nullptr);
  EXPECT_EQ(Active().Roots().size(), 1u);
}

}  // namespace
