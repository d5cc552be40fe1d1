/*
 * Turns the text of an input script into commands stamped with fixed steps, then hands them out as
 * those steps come due. ParseScript cuts the text into lines and words and lets LineParser check
 * and fill one command per line; the first bad line throws a ScriptError, so a caller gets a full
 * list or none. LoadScript feeds it a file's bytes. ScriptPlayer takes the finished list, splits
 * taps into press and release, and works out the step at which the script ends, while Take removes
 * commands from its queue as it returns them.
 */
#include "platform/sdl/Script.h"

#include <charconv>
#include <fstream>
#include <sstream>

namespace Frontend {

ScriptError::ScriptError(int line, const std::string& what)
    : std::runtime_error("script line " + std::to_string(line) + ": " + what), line_(line) {}

namespace {

using Kind = ScriptCommand::Kind;

// Words of one line up to a `#` that starts a word.
std::vector<std::string> Words(std::string_view line) {
  std::vector<std::string> words;
  std::istringstream in{std::string(line)};
  std::string w;
  while (in >> w) {
    // Only a leading `#` starts a comment: `shot#1.png` stays one word.
    if (w[0] == '#') break;
    words.push_back(w);
  }
  return words;
}

// The whole word must be a number that fits T: "12x", "+5" and an overflowing value fail, as does
// "-1" for an unsigned T.
template <class T>
bool ParseInt(const std::string& s, T& out) {
  const char* end = s.data() + s.size();
  auto [p, ec] = std::from_chars(s.data(), end, out);
  return ec == std::errc() && p == end;
}

// Holds a reference to the line's words, so it must not outlive them. Parse reads w[1] unchecked:
// the caller makes sure there are at least two words.
struct LineParser {
  int line;
  const std::vector<std::string>& w;

  [[noreturn]] void Fail(const std::string& what) const { throw ScriptError(line, what); }

  void Arity(size_t args, const char* usage) const {
    // The 2 covers the step and the command name, so `5 tap 10 20` has four words for two
    // arguments.
    if (w.size() != args + 2) Fail(std::string("expected `") + usage + "`");
  }

  int Coordinate(const std::string& s, int limit, const char* name) const {
    int v = 0;
    if (!ParseInt(s, v)) Fail(std::string("bad ") + name + " coordinate '" + s + "'");
    if (v < 0 || v >= limit)
      Fail(std::string(name) + " coordinate " + s + " is outside 0.." + std::to_string(limit - 1));
    return v;
  }

  ScriptCommand Parse(uint64_t step) const {
    ScriptCommand c;
    c.line = line;
    c.step = step;
    const std::string& name = w[1];
    if (name == "tap" || name == "press" || name == "release") {
      c.kind = name == "tap" ? Kind::Tap : name == "press" ? Kind::Press : Kind::Release;
      Arity(2, (name + " X Y").c_str());
      c.x = Coordinate(w[2], ScriptCommand::CONTENT_WIDTH, "x");
      c.y = Coordinate(w[3], ScriptCommand::CONTENT_HEIGHT, "y");
    } else if (name == "keydown" || name == "keyup") {
      c.kind = name == "keydown" ? Kind::KeyDown : Kind::KeyUp;
      if (w.size() < 3) Fail("expected `" + name + " NAME`");
      // Key names may have spaces ("Left Shift").
      std::string key = w[2];
      // Rejoined with single spaces, so the spacing used in the script doesn't matter.
      for (size_t i = 3; i < w.size(); ++i) key += " " + w[i];
      c.key = Engine::KeyFromName(key);
      if (c.key == Engine::Key::Unknown) Fail("unknown key '" + key + "'");
    } else if (name == "buttondown" || name == "buttonup") {
      c.kind = name == "buttondown" ? Kind::ButtonDown : Kind::ButtonUp;
      Arity(1, (name + " N").c_str());
      if (!ParseInt(w[2], c.button) || c.button < 0 || c.button >= Engine::Input::BUTTON_COUNT)
        Fail("button '" + w[2] + "' is not 0.." + std::to_string(Engine::Input::BUTTON_COUNT - 1));
    } else if (name == "axis") {
      c.kind = Kind::Axis;
      Arity(2, "axis Horizontal|Vertical V");
      if (w[2] != "Horizontal" && w[2] != "Vertical") Fail("unknown axis '" + w[2] + "'");
      c.axis = w[2];
      // Parsed as an integer, so "0.5" is rejected rather than rounded.
      int v = 0;
      if (!ParseInt(w[3], v) || v < -1 || v > 1) Fail("axis value '" + w[3] + "' is not -1, 0 or 1");
      c.value = static_cast<float>(v);
    } else if (name == "screenshot") {
      c.kind = Kind::Screenshot;
      if (w.size() != 3 && w.size() != 4) Fail("expected `screenshot FILE [SCALE]`");
      c.file = w[2];
      if (w.size() == 4 && (!ParseInt(w[3], c.scale) || c.scale < 1 || c.scale > ScriptCommand::MAX_SCREENSHOT_SCALE))
        Fail("screenshot scale '" + w[3] + "' is not 1.." + std::to_string(ScriptCommand::MAX_SCREENSHOT_SCALE));
    } else if (name == "quit") {
      c.kind = Kind::Quit;
      Arity(0, "quit");
    } else {
      Fail("unknown command '" + name + "'");
    }
    return c;
  }
};

}  // namespace

std::vector<ScriptCommand> ParseScript(std::string_view text) {
  std::vector<ScriptCommand> out;
  uint64_t lastStep = 0;
  int lineNo = 0;
  size_t pos = 0;
  // With `<=`, empty text or a final newline yields one last empty line, which is skipped; pos
  // then passes the size and ends the loop.
  while (pos <= text.size()) {
    size_t nl = text.find('\n', pos);
    if (nl == std::string_view::npos) nl = text.size();
    std::string_view raw = text.substr(pos, nl - pos);
    pos = nl + 1;
    ++lineNo;
    auto words = Words(raw);
    if (words.empty()) continue;
    LineParser p{lineNo, words};
    uint64_t step = 0;
    if (!ParseInt(words[0], step)) p.Fail("bad step '" + words[0] + "' (a whole number of fixed steps)");
    if (words.size() < 2) p.Fail("missing command after the step");
    // Equal steps are allowed, so several commands can share one.
    if (step < lastStep)
      p.Fail("step " + std::to_string(step) + " comes before the previous line's step " + std::to_string(lastStep));
    lastStep = step;
    out.push_back(p.Parse(step));
  }
  return out;
}

std::vector<ScriptCommand> LoadScript(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw ScriptError(0, "cannot read " + file.string());
  std::ostringstream text;
  text << in.rdbuf();
  // Bytes are read unconverted, but a carriage return counts as whitespace when words are split,
  // so CRLF files parse too.
  return ParseScript(text.str());
}

// endStep_ is one past the last step needed: a tap at step 10 presses at 10, releases at 11 and
// gives 12. After the first quit, later commands are still queued but no longer move it.
ScriptPlayer::ScriptPlayer(const std::vector<ScriptCommand>& commands) {
  bool quit = false;
  for (const auto& c : commands) {
    if (c.kind == Kind::Tap) {
      ScriptCommand press = c, release = c;
      press.kind = Kind::Press;
      release.kind = Kind::Release;
      release.step = c.step + 1;
      due_.emplace(press.step, press);
      due_.emplace(release.step, release);
      if (!quit) endStep_ = std::max(endStep_, release.step + 1);
      continue;
    }
    due_.emplace(c.step, c);
    if (quit) continue;
    if (c.kind == Kind::Quit) {
      quit = true;
      // Assigned without max, so quit can pull the end back: a tap at 20 gives 22, then a quit at
      // 20 makes it 20.
      endStep_ = c.step;
    } else {
      endStep_ = std::max(endStep_, c.step + 1);
    }
  }
}

// Returns everything due up to and including `step`, so commands of skipped steps arrive late
// rather than getting lost.
std::vector<ScriptCommand> ScriptPlayer::Take(uint64_t step) {
  std::vector<ScriptCommand> out;
  auto end = due_.upper_bound(step);
  for (auto it = due_.begin(); it != end; ++it) out.push_back(it->second);
  due_.erase(due_.begin(), end);
  return out;
}

}  // namespace Frontend
