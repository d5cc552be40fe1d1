/*
 * Starts the sound and marks itself ended at once, without waiting for playback to finish.
 */
#include "adventure/PlayGameOverFellStep.h"

#include "adventure/AudioName.h"
#include "presentation/AudioHolderComponent.h"

namespace Script::AdventureScene {

void PlayGameOverFellStep::OnStart(EventContainer& ec) {
  ec.ahc->Play(static_cast<uint32_t>(AudioName::GameOverFell));
  isEnd = true;
}

}  // namespace Script::AdventureScene
