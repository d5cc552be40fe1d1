/*
 * Starts a fade-out on entry and waits for it to finish before choosing the next state. The scene
 * behind the cover is rearranged in OnEnd, not in OnStart, because the suggestion is still visible
 * while the fade runs.
 */
#include "adventure/SuggestGoalFadeOut.h"

#include "adventure/AdventureStartFadeIn.h"
#include "adventure/AudioName.h"
#include "adventure/CameraController.h"
#include "character/DiboController.h"
#include "presentation/AudioHolderComponent.h"
#include "presentation/FadeController.h"

namespace Script::AdventureScene {

void SuggestGoalFadeOut::OnStart(EventContainer& c) {
  c.fc->StartFadeOut(FADE_AMOUNT);
}

std::unique_ptr<State> SuggestGoalFadeOut::OnChange(EventContainer& c) {
  if (c.fc->IsDuringFade()) return nullptr;
  return std::make_unique<AdventureStartFadeIn>();
}

void SuggestGoalFadeOut::OnEnd(EventContainer& c) {
  // The display goes off before the camera changes target and mode.
  c.suggestGoalDisplay->SetActive(false);
  c.cameraController->SetCenteringTarget(&c.dc->gameObject());
  c.cameraController->cameraMode = CameraMode::Centering;
  // The music starts behind the black screen and plays through every floor.
  c.ahc->EnableLoop(static_cast<uint32_t>(AudioName::BgmDig));
  c.ahc->Play(static_cast<uint32_t>(AudioName::BgmDig));
}

}  // namespace Script::AdventureScene
