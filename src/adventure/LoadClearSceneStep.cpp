/*
 * Requests the clear scene and keeps isEnd false, so the executor stays on this step.
 */
#include "adventure/LoadClearSceneStep.h"

#include "core/GameDefine.h"
#include "platform/Runtime.h"

namespace Script::AdventureScene {

void LoadClearSceneStep::OnStart(EventContainer&) {
  Engine::Runtime::Current().Scenes().Load(GameDefine::SCENE_NAME_CLEAR);
  isEnd = false;
}

}  // namespace Script::AdventureScene
