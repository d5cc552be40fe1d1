/*
 * Translates SDL key codes and controller buttons into the engine's numbering by pure lookup, with
 * no state. Inputs without a counterpart give Unknown or -1, which a caller must sort out before
 * using the result as a button number.
 */
#include "platform/sdl/InputMap.h"

namespace Frontend {

Engine::Key KeyFromSdl(SDL_Keycode key) {
  using K = Engine::Key;
  // Relies on the engine's A to Z, and Digit0 to Digit9 below, being consecutive and in order:
  // SDLK_c is SDLK_a + 2 and gives K::A + 2.
  if (key >= SDLK_a && key <= SDLK_z) return static_cast<K>(static_cast<int>(K::A) + (key - SDLK_a));
  if (key >= SDLK_0 && key <= SDLK_9) return static_cast<K>(static_cast<int>(K::Digit0) + (key - SDLK_0));
  switch (key) {
    case SDLK_LEFT:
      return K::Left;
    case SDLK_RIGHT:
      return K::Right;
    case SDLK_UP:
      return K::Up;
    case SDLK_DOWN:
      return K::Down;
    case SDLK_LSHIFT:
      return K::LeftShift;
    case SDLK_RSHIFT:
      return K::RightShift;
    case SDLK_ESCAPE:
      return K::Escape;
    case SDLK_SPACE:
      return K::Space;
    case SDLK_RETURN:
      return K::Return;
    case SDLK_BACKSPACE:
      return K::Backspace;
    case SDLK_TAB:
      return K::Tab;
    case SDLK_F11:
      return K::F11;
    default:
      return K::Unknown;
  }
}

int ButtonFromSdl(SDL_GameControllerButton button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_X:
      return 0;  // square
    case SDL_CONTROLLER_BUTTON_A:
      return 1;  // cross
    case SDL_CONTROLLER_BUTTON_B:
      return 2;  // circle
    case SDL_CONTROLLER_BUTTON_Y:
      return 3;  // triangle
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
      return 4;  // L1
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
      return 5;  // R1
    // 6 and 7 are left out above because they belong to the triggers, BUTTON_L2 and BUTTON_R2.
    case SDL_CONTROLLER_BUTTON_BACK:
      return 8;  // share
    case SDL_CONTROLLER_BUTTON_START:
      return 9;  // option
    case SDL_CONTROLLER_BUTTON_LEFTSTICK:
      return 10;  // L3
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
      return 11;  // R3
    case SDL_CONTROLLER_BUTTON_GUIDE:
      return 12;  // system button
    case SDL_CONTROLLER_BUTTON_TOUCHPAD:
      return 13;
    case SDL_CONTROLLER_BUTTON_MISC1:
      return 13;  // controllers whose extra button stands for the pad
    // The directional pad's buttons also end here.
    default:
      return -1;
  }
}

}  // namespace Frontend
