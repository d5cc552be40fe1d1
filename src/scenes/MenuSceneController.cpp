/*
 * Notes where each display stands and hands the displays their navigation callbacks on activation,
 * then turns each callback into a slide routine on the root. The display coming into view is
 * activated before the slide, and the one being left is deactivated only on arrival, so both stay
 * active while the root moves. A count of running slides decides when the shield is taken down.
 */
#include "scenes/MenuSceneController.h"

#include <cmath>
#include <stdexcept>

#include "core/ValueManager.h"
#include "scenes/MainDisplayController.h"
#include "scenes/PlayDisplayController.h"
#include "scenes/RecordDisplayController.h"
#include "scenes/SettingDisplayController.h"

namespace Script::MenuScene {

namespace {

// Stops activation with a named error if a display is unset or lacks its controller, which also
// lets OnActivate dereference the display afterwards.
template <class T>
T& Controller(Engine::GameObject* display, const char* what) {
  T* c = display ? display->GetComponent<T>() : nullptr;
  if (!c) throw std::logic_error(std::string("menu display lacks its controller: ") + what);
  return *c;
}

Engine::Vec2 PositionOf(const Engine::GameObject& o) {
  const Engine::Vec3 p = o.transform.WorldPosition();
  return Engine::Vec2{p.x, p.y};
}

}  // namespace

void MenuSceneController::OnActivate() {
  ValueManager::Init();

  auto& main = Controller<MainDisplayController>(mainDisplay, "main");
  main.SetPlayButtonCallback([this] { MainDisplayPlayButtonCallback(); });
  main.SetRecordButtonCallback([this] { MainDisplayRecordButtonCallback(); });
  main.SetSettingButtonCallback([this] { MainDisplaySettingButtonCallback(); });
  // These are world positions, so they have to be read before the root first slides; later
  // readings would include the root's own offset.
  _mainDisplayPosition = PositionOf(*mainDisplay);

  Controller<PlayDisplayController>(playDisplay, "play").SetReturnButtonCallback([this] {
    PlayDisplayReturnButtonCallback();
  });
  _playDisplayPosition = PositionOf(*playDisplay);
  Controller<RecordDisplayController>(recordDisplay, "records").SetReturnButtonCallback([this] {
    RecordDisplayReturnButtonCallback();
  });
  _recordDisplayPosition = PositionOf(*recordDisplay);
  Controller<SettingDisplayController>(settingDisplay, "settings").SetReturnButtonCallback([this] {
    SettingDisplayReturnButtonCallback();
  });
  _settingDisplayPosition = PositionOf(*settingDisplay);
  if (slideShield) slideShield->SetActive(false);
}

void MenuSceneController::OnFirstFrame() {
  ahc->EnableLoop(static_cast<uint32_t>(AudioName::Bgm));
  ahc->Play(static_cast<uint32_t>(AudioName::Bgm));
}

// The root moves opposite to the display: with the root starting at the origin, a display at (640,
// 0) comes into view when the root reaches (-640, 0).
void MenuSceneController::Open(Engine::GameObject* display, Engine::Vec2 position) {
  display->SetActive(true);
  StartRoutine(ChangeDisplay(-position.x, -position.y, mainDisplay));
}

void MenuSceneController::Return(Engine::GameObject* leftDisplay) {
  mainDisplay->SetActive(true);
  StartRoutine(ChangeDisplay(_mainDisplayPosition.x, _mainDisplayPosition.y, leftDisplay));
}

void MenuSceneController::MainDisplayPlayButtonCallback() {
  Open(playDisplay, _playDisplayPosition);
}
void MenuSceneController::MainDisplayRecordButtonCallback() {
  Open(recordDisplay, _recordDisplayPosition);
}
void MenuSceneController::MainDisplaySettingButtonCallback() {
  Open(settingDisplay, _settingDisplayPosition);
}
void MenuSceneController::PlayDisplayReturnButtonCallback() {
  Return(playDisplay);
}
void MenuSceneController::RecordDisplayReturnButtonCallback() {
  Return(recordDisplay);
}
void MenuSceneController::SettingDisplayReturnButtonCallback() {
  Return(settingDisplay);
}

// Caps a step at AMOUNT but never exceeds the distance left, so a slide cannot overshoot: 25 units
// are covered in steps of 10, 10 and 5.
float MenuSceneController::GetChangePositionAmount(float positionA, float positionB) {
  const float distance = std::fabs(positionA - positionB);
  return distance < static_cast<float>(AMOUNT) ? distance : static_cast<float>(AMOUNT);
}

Engine::Routine MenuSceneController::ChangeDisplay(float targetPositionX, float targetPositionY,
                                                   Engine::GameObject* deactivateObject) {
  // A count instead of a flag, so that if slides overlap, the first to finish does not lift the
  // shield from the other.
  ++_changingCount;
  if (slideShield) slideShield->SetActive(true);
  for (;;) {
    Engine::Vec3 p = transform().localPosition;
    // Only whole parts are compared, so a leftover fraction does not keep the slide running.
    // Arrival is noticed on the pass after the last step.
    if (std::trunc(p.x) == std::trunc(targetPositionX) && std::trunc(p.y) == std::trunc(targetPositionY)) {
      deactivateObject->SetActive(false);
      break;
    }
    if (p.x < targetPositionX)
      p.x += GetChangePositionAmount(p.x, targetPositionX);
    else if (p.x > targetPositionX)
      p.x -= GetChangePositionAmount(p.x, targetPositionX);
    // The axes move independently, so on a diagonal path the shorter one finishes first and then
    // stands still.
    if (p.y < targetPositionY)
      p.y += GetChangePositionAmount(p.y, targetPositionY);
    else if (p.y > targetPositionY)
      p.y -= GetChangePositionAmount(p.y, targetPositionY);
    transform().localPosition = p;
    co_await Engine::NextFrame{};
  }
  if (--_changingCount == 0 && slideShield) slideShield->SetActive(false);
}

}  // namespace Script::MenuScene
