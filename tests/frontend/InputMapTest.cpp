#include <gtest/gtest.h>

#include "platform/sdl/InputMap.h"

using Frontend::ButtonFromSdl;
using Frontend::KeyFromSdl;

// The game's button numbers are a contract with its input maps (Square 0 … TouchPad 13).
TEST(InputMap, ControllerButtonsGetTheGamesNumbers) {
  const std::pair<SDL_GameControllerButton, int> table[] = {
      {SDL_CONTROLLER_BUTTON_X, 0},
      {SDL_CONTROLLER_BUTTON_A, 1},
      {SDL_CONTROLLER_BUTTON_B, 2},
      {SDL_CONTROLLER_BUTTON_Y, 3},
      {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, 4},
      {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, 5},
      {SDL_CONTROLLER_BUTTON_BACK, 8},
      {SDL_CONTROLLER_BUTTON_START, 9},
      {SDL_CONTROLLER_BUTTON_LEFTSTICK, 10},
      {SDL_CONTROLLER_BUTTON_RIGHTSTICK, 11},
      {SDL_CONTROLLER_BUTTON_GUIDE, 12},
      {SDL_CONTROLLER_BUTTON_TOUCHPAD, 13},
      {SDL_CONTROLLER_BUTTON_DPAD_UP, -1},
      {SDL_CONTROLLER_BUTTON_DPAD_LEFT, -1},  // axes, not buttons
  };
  for (auto [sdl, game] : table) EXPECT_EQ(ButtonFromSdl(sdl), game) << SDL_GameControllerGetStringForButton(sdl);
  EXPECT_EQ(Frontend::BUTTON_L2, 6);  // the triggers, which SDL reports as axes
  EXPECT_EQ(Frontend::BUTTON_R2, 7);
}

TEST(InputMap, KeysTheGameReadsMapToTheirEngineKeys) {
  using K = Engine::Key;
  const std::pair<SDL_Keycode, K> table[] = {
      {SDLK_a, K::A},
      {SDLK_d, K::D},
      {SDLK_s, K::S},
      {SDLK_w, K::W},
      {SDLK_z, K::Z},
      {SDLK_0, K::Digit0},
      {SDLK_9, K::Digit9},
      {SDLK_LEFT, K::Left},
      {SDLK_RIGHT, K::Right},
      {SDLK_UP, K::Up},
      {SDLK_DOWN, K::Down},
      {SDLK_LSHIFT, K::LeftShift},
      {SDLK_RSHIFT, K::RightShift},
      {SDLK_ESCAPE, K::Escape},
      {SDLK_SPACE, K::Space},
      {SDLK_KP_0, K::Unknown},  // the keypad is not the number row
  };
  for (auto [sdl, key] : table) EXPECT_EQ(KeyFromSdl(sdl), key) << SDL_GetKeyName(sdl);
}
