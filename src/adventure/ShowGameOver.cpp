/*
 * Swaps the play buttons for the game-over text and ends on the next check.
 */
#include "adventure/ShowGameOver.h"

#include "platform/GameObject.h"

namespace Script::AdventureScene {

void ShowGameOver::OnStart(EventContainer& ec) {
  ec.gameOverText->SetActive(true);
  ec.buttons->SetActive(false);
  isEnd = true;
}

}  // namespace Script::AdventureScene
