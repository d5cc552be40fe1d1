// dibo: reads the flags, starts the front end and runs the frame loop.
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "content/Content.h"
#include "core/ModeSelect.h"
#include "core/ValueManager.h"
#include "platform/Application.h"
#include "platform/Random.h"
#include "platform/sdl/App.h"
#include "platform/sdl/Script.h"

namespace {

// Kept apart from 1, which main returns for startup and runtime errors, so a calling script can
// tell a bad command line from a failed run.
constexpr int EXIT_USAGE = 2;

const char* const USAGE = R"(usage: dibo [options]
  --version            print the version and exit
  --help               print this help and exit
  --scene NAME         start in this scene instead of Title
                       (Title, Menu, Tutorial, Adventure, Clear, Sandbox, Board)
  --level N            the chosen level before the scene loads: 1 Easy, 2 Normal, 3 Hard, 4 Ex
  --seed N             make every random choice follow from N
  --data-dir DIR       where the game keeps store.json (also $DIBO_DATA_DIR)
  --records-url URL    records service base URL, http:// or https:// (also $DIBO_RECORDS_URL)
  --screen WxH         window or offscreen screen size in pixels (default 540x960)
  --offscreen          no window, no sound: one fixed step per frame, for scripts and tests
  --script FILE        scripted input; lines are `<step> <command> [args]`:
                       tap X Y, press X Y, release X Y (content pixels 0-134, 0-239),
                       keydown NAME, keyup NAME, buttondown N, buttonup N (0-13),
                       axis Horizontal|Vertical V (-1, 0, 1), screenshot FILE [SCALE], quit
  --max-steps N        stop after N fixed steps
  --trace              JSON lines of game events on stdout
)";

// The optional members tell "not given" from a given value: without --level the store keeps its
// own starting level, and without --seed no seeding call is made.
struct Flags {
  Frontend::AppConfig app;
  std::string scene = "Title";
  std::optional<int> level;
  std::optional<uint64_t> seed;
  std::optional<std::string> recordsUrl;
  bool trace = false;
};

// Thrown while parsing and caught in main. showUsage is false for script file errors, where the
// option list would only bury the message.
struct UsageError {
  std::string message;
  bool showUsage = true;
};

// Accepts the text only if from_chars consumes all of it and the result lies within min and max.
// "12x", "+5", " 5" and an empty text are refused, and so is a number too large for T, which
// from_chars reports through ec.
template <class T>
T Number(std::string_view flag, const std::string& text, T min, T max) {
  T v{};
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || p != text.data() + text.size() || v < min || v > max)
    throw UsageError{std::string(flag) + " needs a whole number from " + std::to_string(min) + " to " +
                     std::to_string(max) + ", not '" + text + "'"};
  return v;
}

std::string RecordsUrl(std::string url, std::string_view from) {
  if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0)
    throw UsageError{std::string(from) + " must start with http:// or https://, not '" + url + "'"};
  // The requests append their paths to the base.
  if (url.back() != '/') url += '/';
  return url;
}

// Parses the flags; exits for --version and --help.
Flags Parse(int argc, char** argv) {
  Flags f;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    std::optional<std::string> inlineValue;
    // Splits "--seed=5" into "--seed" and "5". Only the first '=' counts, so a URL value may
    // contain more of them. The short form -h is not split.
    if (auto eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
      inlineValue = arg.substr(eq + 1);
      arg.resize(eq);
    }
    // Without an inline value this takes the next argument and advances i, so an option must call
    // it only once. The next argument is taken as it is, even when it begins with "--".
    auto value = [&]() -> std::string {
      if (inlineValue) return *inlineValue;
      if (i + 1 >= argc) throw UsageError{arg + " needs a value"};
      return argv[++i];
    };
    auto noValue = [&] {
      if (inlineValue) throw UsageError{arg + " takes no value"};
    };
    if (arg == "--version") {
      noValue();
      std::printf("Dibo %s\n", Engine::Application::Version().c_str());
      std::exit(0);
    } else if (arg == "--help" || arg == "-h") {
      noValue();
      std::fputs(USAGE, stdout);
      std::exit(0);
    } else if (arg == "--offscreen") {
      noValue();
      f.app.offscreen = true;
    } else if (arg == "--trace") {
      noValue();
      f.trace = true;
    } else if (arg == "--scene") {
      f.scene = value();
    } else if (arg == "--level") {
      f.level = Number<int>(arg, value(), 1, 4);
    } else if (arg == "--seed") {
      f.seed = Number<uint64_t>(arg, value(), 0, UINT64_MAX);
    } else if (arg == "--data-dir") {
      f.app.dataDir = value();
      if (f.app.dataDir.empty()) throw UsageError{"--data-dir needs a folder"};
    } else if (arg == "--records-url") {
      f.recordsUrl = RecordsUrl(value(), "--records-url");
    } else if (arg == "--script") {
      std::string file = value();
      try {
        // Loaded during parsing, so a bad script is reported before the app is created.
        f.app.script = Frontend::LoadScript(file);
      } catch (const Frontend::ScriptError& e) {
        throw UsageError{file + ": " + e.what(), false};
      }
      f.app.hasScript = true;
    } else if (arg == "--max-steps") {
      f.app.maxSteps = Number<uint64_t>(arg, value(), 1, UINT64_MAX);
    } else if (arg == "--screen") {
      std::string v = value();
      auto x = v.find('x');
      if (x == std::string::npos) throw UsageError{"--screen needs WIDTHxHEIGHT, not '" + v + "'"};
      // "540x960" is cut at the first 'x' into "540" and "960". "540x960x2" fails, because Number
      // refuses the leftover "960x2".
      f.app.screenWidth = Number<int>("--screen width", v.substr(0, x), 1, 16384);
      f.app.screenHeight = Number<int>("--screen height", v.substr(x + 1), 1, 16384);
      f.app.fitToDisplay = false;
    } else {
      // Quotes argv[i] rather than arg, so the message shows any "=value" part that was cut off
      // above.
      throw UsageError{"unknown option '" + std::string(argv[i]) + "'"};
    }
  }
  // The flag wins over the environment, and a variable set to an empty text counts as not set.
  if (!f.recordsUrl) {
    if (const char* env = std::getenv("DIBO_RECORDS_URL"); env && *env)
      f.recordsUrl = RecordsUrl(env, "DIBO_RECORDS_URL");
  }
  // Checked before anything starts, so a typo leaves no window and no files behind.
  Engine::SceneManager names;
  // This manager exists only to look up the name; Run registers the scenes again on the app's own
  // manager.
  Content::RegisterScenes(names);
  if (!names.IsRegistered(f.scene)) throw UsageError{"no scene named '" + f.scene + "'"};
  return f;
}

// The order matters: trace, seed and records URL are set before the app exists, so its
// construction and the first scene already run under them. The level must be chosen and the scenes
// registered before Load.
int Run(const Flags& flags) {
  if (flags.trace)
    Engine::Application::EnableTrace([](std::string_view line) {
      std::fwrite(line.data(), 1, line.size(), stdout);
      std::fputc('\n', stdout);
      // Flushed per line so that a program reading through a pipe gets each event at once, and
      // lines already written are not lost from the buffer if the process dies.
      std::fflush(stdout);
    });
  if (flags.seed) Engine::Random::SeedProcess(*flags.seed);
  if (flags.recordsUrl) Engine::Application::SetRecordsBaseUrl(*flags.recordsUrl);

  auto app = std::make_unique<Frontend::App>(flags.app);
  // The cast always hits a named value, since Parse limits the number to 1 to 4.
  if (flags.level) Script::ValueManager::SetModeSelect(static_cast<Script::ModeSelect>(*flags.level));
  Content::RegisterScenes(app->Runtime().Scenes());
  app->Runtime().Scenes().Load(flags.scene);
  return Frontend::RunMainLoop(std::move(app));
}

}  // namespace

// Parsing and running have separate try blocks: UsageError is a plain struct, not a
// std::exception, and is handled only around Parse.
int main(int argc, char** argv) {
  Flags flags;
  try {
    flags = Parse(argc, argv);
  } catch (const UsageError& e) {
    std::fprintf(stderr, "dibo: %s\n%s", e.message.c_str(), e.showUsage ? USAGE : "");
    return EXIT_USAGE;
  }
  try {
    return Run(flags);
  } catch (const Frontend::StartupError& e) {
    std::fprintf(stderr, "dibo: %s\n", e.what());
    return 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "dibo: stopped by an error: %s\n", e.what());
    return 1;
  }
}
