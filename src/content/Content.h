#pragma once
#include "platform/Scene.h"

namespace Content {

// Registers every scene layout by name: "Title", "Menu", "Tutorial", "Adventure", "Clear",
// and the "Sandbox" and "Board" scenes for looking at the engine and the tiles.
void RegisterScenes(Engine::SceneManager& scenes);

// One layout function per scene, each in scenes/<Name>Scene.cpp.
void LayoutTitle(Engine::Scene& scene);
void LayoutMenu(Engine::Scene& scene);
void LayoutTutorial(Engine::Scene& scene);
void LayoutAdventure(Engine::Scene& scene);
void LayoutClear(Engine::Scene& scene);
void LayoutSandbox(Engine::Scene& scene);
void LayoutBoard(Engine::Scene& scene);

}  // namespace Content
