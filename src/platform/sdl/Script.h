#pragma once
// Input scripts for offscreen and automated runs: one command a line, `<step> <command> [args]`.
// Portable on purpose (no SDL), so the format is tested without a front end.
#include <cstdint>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Input.h"

namespace Frontend {

struct ScriptCommand {
  enum class Kind : int32_t {
    Tap = 0,
    Press = 1,
    Release = 2,
    KeyDown = 3,
    KeyUp = 4,
    ButtonDown = 5,
    ButtonUp = 6,
    Axis = 7,
    Screenshot = 8,
    Quit = 9,
  };

  // Content pixels a script may touch: x 0..134, y 0..239.
  static constexpr int CONTENT_WIDTH = 135;
  static constexpr int CONTENT_HEIGHT = 240;
  static constexpr int DEFAULT_SCREENSHOT_SCALE = 2;
  static constexpr int MAX_SCREENSHOT_SCALE = 16;

  int line = 0;  // 1-based line in the script
  uint64_t step = 0;
  Kind kind = Kind::Quit;
  int x = 0, y = 0;                        // Tap, Press, Release
  Engine::Key key = Engine::Key::Unknown;  // KeyDown, KeyUp
  int button = 0;                          // ButtonDown, ButtonUp
  std::string axis;                        // Axis: "Horizontal" or "Vertical"
  float value = 0;                         // Axis: -1, 0 or 1
  std::string file;                        // Screenshot
  int scale = DEFAULT_SCREENSHOT_SCALE;    // Screenshot: times the render target
};

// A malformed script; the message names the line ("script line 3: ...").
class ScriptError : public std::runtime_error {
 public:
  ScriptError(int line, const std::string& what);
  int Line() const { return line_; }

 private:
  int line_;
};

// Parses a whole script. Blank lines and `#` comments are skipped; steps must not decrease.
std::vector<ScriptCommand> ParseScript(std::string_view text);
// Reads and parses a file (a file that cannot be read is a ScriptError on line 0).
std::vector<ScriptCommand> LoadScript(const std::filesystem::path& file);

// Hands out the commands due at each step. A tap becomes a press at its step and a release one
// step later. Everything due at step N happens once N fixed steps have run, before the next one.
class ScriptPlayer {
 public:
  explicit ScriptPlayer(const std::vector<ScriptCommand>& commands);

  std::vector<ScriptCommand> Take(uint64_t step);
  // The step at which the run ends: the first quit's, else one past the last command.
  uint64_t EndStep() const { return endStep_; }

 private:
  std::multimap<uint64_t, ScriptCommand> due_;
  uint64_t endStep_ = 0;
};

}  // namespace Frontend
