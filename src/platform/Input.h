#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace Engine {

enum class Key : int32_t {
  Unknown = 0,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
  Left, Right, Up, Down,
  LeftShift, RightShift, Escape, Space, Return, Backspace, Tab, F11,
  Count
};

// SDL key names ("Left", "A", "Space", "Escape", "1", "Left Shift", "Return"), case-insensitive.
Key KeyFromName(std::string_view name);
const char* KeyName(Key key);

// Keys and controller buttons 0..13: held, gone down this frame, released this frame;
// axes "Horizontal" and "Vertical" (the D-pad: exactly -1, 0 or 1).
class Input {
 public:
  static constexpr int BUTTON_COUNT = 14;

  static bool GetKey(Key k);
  static bool GetKeyDown(Key k);
  static bool GetKeyUp(Key k);
  static bool GetButton(int button);
  static bool GetButtonDown(int button);
  static bool GetButtonUp(int button);
  static float GetAxis(std::string_view name);

  // --- used by the front end and scripts ---
  static Input& State();
  void BeginFrame();  // clears this frame's edges
  void SetKey(Key k, bool down);
  void SetButton(int button, bool down);
  void SetAxis(std::string_view name, float value);
  void ReleaseAll();  // a controller or the window went away: nothing stays held

 private:
  struct Edge {
    bool held = false, down = false, up = false;
  };
  std::array<Edge, static_cast<int>(Key::Count)> keys_{};
  std::array<Edge, BUTTON_COUNT> buttons_{};
  std::map<std::string, float, std::less<>> axes_;
};

}  // namespace Engine
