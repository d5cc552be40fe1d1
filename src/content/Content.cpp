/*
 * Hands the scene manager one layout function per scene name without calling it, so a new scene
 * needs its own line here.
 */
#include "content/Content.h"

namespace Content {

void RegisterScenes(Engine::SceneManager& scenes) {
  scenes.Register("Title", LayoutTitle);
  scenes.Register("Menu", LayoutMenu);
  scenes.Register("Tutorial", LayoutTutorial);
  scenes.Register("Adventure", LayoutAdventure);
  scenes.Register("Clear", LayoutClear);
  scenes.Register("Sandbox", LayoutSandbox);
  scenes.Register("Board", LayoutBoard);
}

}  // namespace Content
