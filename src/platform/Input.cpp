/*
 * Turns raw key, button and axis changes into state that game code polls once per frame. The
 * setters feed Apply, which updates what is held and records down and up edges in arrays on one
 * shared instance; the static getters read those same arrays. Edges pile up until BeginFrame wipes
 * them, so input must be fed in before the frame that should see it, and BeginFrame must run after
 * that frame.
 */
#include "platform/Input.h"

#include <cctype>

namespace Engine {

namespace {
struct Named {
  Key key;
  const char* name;
};
// SDL's key names.
constexpr Named KEY_NAMES[] = {
    {Key::A, "A"}, {Key::B, "B"}, {Key::C, "C"}, {Key::D, "D"}, {Key::E, "E"}, {Key::F, "F"}, {Key::G, "G"},
    {Key::H, "H"}, {Key::I, "I"}, {Key::J, "J"}, {Key::K, "K"}, {Key::L, "L"}, {Key::M, "M"}, {Key::N, "N"},
    {Key::O, "O"}, {Key::P, "P"}, {Key::Q, "Q"}, {Key::R, "R"}, {Key::S, "S"}, {Key::T, "T"}, {Key::U, "U"},
    {Key::V, "V"}, {Key::W, "W"}, {Key::X, "X"}, {Key::Y, "Y"}, {Key::Z, "Z"},
    {Key::Digit0, "0"}, {Key::Digit1, "1"}, {Key::Digit2, "2"}, {Key::Digit3, "3"}, {Key::Digit4, "4"},
    {Key::Digit5, "5"}, {Key::Digit6, "6"}, {Key::Digit7, "7"}, {Key::Digit8, "8"}, {Key::Digit9, "9"},
    {Key::Left, "Left"}, {Key::Right, "Right"}, {Key::Up, "Up"}, {Key::Down, "Down"},
    {Key::LeftShift, "Left Shift"}, {Key::RightShift, "Right Shift"}, {Key::Escape, "Escape"},
    {Key::Space, "Space"}, {Key::Return, "Return"}, {Key::Backspace, "Backspace"}, {Key::Tab, "Tab"},
    {Key::F11, "F11"},
};

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  // Checked first so the loop can index b with a's length.
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// Both ends are excluded. Count is also the size of keys_, so a key that passes here is a valid
// index.
bool ValidKey(Key k) { return k > Key::Unknown && k < Key::Count; }
bool ValidButton(int b) { return b >= 0 && b < Input::BUTTON_COUNT; }
}  // namespace

// An unmatched name gives Key::Unknown, which ValidKey rejects, so it can be passed on to the
// getters or SetKey without effect.
Key KeyFromName(std::string_view name) {
  for (auto& n : KEY_NAMES)
    if (SameIgnoringCase(name, n.name)) return n.key;
  return Key::Unknown;
}

// Returns a string literal, so the caller must not free it; a key outside the table gives ""
// rather than null.
const char* KeyName(Key key) {
  for (auto& n : KEY_NAMES)
    if (n.key == key) return n.name;
  return "";
}

Input& Input::State() {
  static Input state;
  return state;
}

bool Input::GetKey(Key k) { return ValidKey(k) && State().keys_[static_cast<size_t>(k)].held; }
bool Input::GetKeyDown(Key k) { return ValidKey(k) && State().keys_[static_cast<size_t>(k)].down; }
bool Input::GetKeyUp(Key k) { return ValidKey(k) && State().keys_[static_cast<size_t>(k)].up; }
bool Input::GetButton(int b) { return ValidButton(b) && State().buttons_[static_cast<size_t>(b)].held; }
bool Input::GetButtonDown(int b) { return ValidButton(b) && State().buttons_[static_cast<size_t>(b)].down; }
bool Input::GetButtonUp(int b) { return ValidButton(b) && State().buttons_[static_cast<size_t>(b)].up; }

float Input::GetAxis(std::string_view name) {
  auto& axes = State().axes_;
  // Looking up with find, not operator[], keeps a query for an unset axis from adding an entry.
  auto it = axes.find(name);
  return it == axes.end() ? 0.0f : it->second;
}

// Leaves held alone, so a key kept down still reads as held next frame but no longer as newly
// pressed.
void Input::BeginFrame() {
  for (auto& e : keys_) e.down = e.up = false;
  for (auto& e : buttons_) e.down = e.up = false;
}

namespace {
// A press and release inside one frame leave both edges set, so a quick tap is never lost.
void Apply(bool& held, bool& down, bool& up, bool now) {
  // Edges come only from a change: a repeated press while held sets nothing. A press then a
  // release from rest ends with down and up true and held false.
  if (now && !held) down = true;
  if (!now && held) up = true;
  held = now;
}
}  // namespace

void Input::SetKey(Key k, bool down) {
  if (!ValidKey(k)) return;
  Edge& e = keys_[static_cast<size_t>(k)];
  Apply(e.held, e.down, e.up, down);
}

void Input::SetButton(int button, bool down) {
  if (!ValidButton(button)) return;
  Edge& e = buttons_[static_cast<size_t>(button)];
  Apply(e.held, e.down, e.up, down);
}

void Input::SetAxis(std::string_view name, float value) {
  // Must precede the clamp: both comparisons there are false for NaN, which would pass straight
  // through.
  if (!(value == value)) value = 0;  // NaN
  value = value < -1 ? -1 : (value > 1 ? 1 : value);
  auto it = axes_.find(name);
  if (it == axes_.end())
    axes_.emplace(std::string(name), value);
  else
    it->second = value;
}

void Input::ReleaseAll() {
  // Going through Apply gives whatever was held an up edge, so code waiting for a release still
  // sees one.
  for (auto& e : keys_) Apply(e.held, e.down, e.up, false);
  for (auto& e : buttons_) Apply(e.held, e.down, e.up, false);
  for (auto& a : axes_) a.second = 0;
}

}  // namespace Engine
