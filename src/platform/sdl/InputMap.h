#pragma once
#include <SDL.h>

#include "platform/Input.h"

namespace Frontend {

// The engine key for an SDL key (Unknown for keys the game has no name for).
Engine::Key KeyFromSdl(SDL_Keycode key);

// The game's controller button number 0..13 for an SDL game-controller button, or -1. The order
// is the four face buttons square, cross, circle, triangle (SDL's X, A, B, Y), L1, R1, L2, R2,
// share (back), option (start), L3, R3, the system button (guide) and the touch pad.
int ButtonFromSdl(SDL_GameControllerButton button);

// Controller button numbers of the analog triggers, which SDL reports as axes.
constexpr int BUTTON_L2 = 6;
constexpr int BUTTON_R2 = 7;
// A trigger counts as pressed beyond half its travel.
constexpr Sint16 TRIGGER_THRESHOLD = 16384;

}  // namespace Frontend
