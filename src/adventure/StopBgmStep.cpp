/*
 * Stops the BgmDig sound and ends at once, so its successor starts one fixed step later.
 */
#include "adventure/StopBgmStep.h"

#include "adventure/AudioName.h"
#include "presentation/AudioHolderComponent.h"

namespace Script::AdventureScene {

void StopBgmStep::OnStart(EventContainer& ec) {
  ec.ahc->Stop(static_cast<uint32_t>(AudioName::BgmDig));
  isEnd = true;
}

}  // namespace Script::AdventureScene
