// Runs the real program offscreen on the Sandbox scene with a script and checks its screenshots.
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "frontend/Pixels.h"
#include "platform/sdl/Renderer.h"

namespace fs = std::filesystem;

namespace {

constexpr uint32_t GOLD = 0xffd94a;  // the welcome title
constexpr uint32_t BONE = 0xe8e4f0;  // the message under the board

struct Outcome {
  // Stays -1 when the program could not be started or was ended by a signal, so no normal exit
  // code is mistaken for those.
  int exitCode = -1;
  std::string out;
};

// Runs the program through the shell and collects its output, with stderr merged into stdout so
// that messages from both can be searched. The caller quotes any paths inside args. The pipe is
// read to its end before pclose waits for the exit, since a child blocked on a full pipe would
// never finish.
Outcome Dibo(const std::string& args) {
  Outcome r;
  std::string cmd = std::string("\"") + DIBO_EXE + "\" " + args + " 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
  int status = pclose(p);
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

Frontend::SurfacePtr Load(const fs::path& png) {
  // A file that is missing or unreadable gives an empty pointer, which the test checks before it
  // counts any pixels.
  return Frontend::SurfacePtr(IMG_Load(png.string().c_str()));
}

// Pixels of a colour within rows [y0, y1) of a screenshot.
int Count(SDL_Surface* s, uint32_t rgb, int y0, int y1) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = 0; x < s->w; ++x) n += PixelRgb(s, x, y) == rgb;
  return n;
}

}  // namespace

TEST(SandboxOffscreen, ScreenshotShowsTheWelcomeTextAndATapChangesTheMessage) {
  fs::path shots = fs::path(DIBO_SCREENSHOT_DIR);
  fs::create_directories(shots);
  // The process id keeps runs that happen at the same time out of each other's data.
  fs::path data = fs::temp_directory_path() / ("dibo-sandbox-" + std::to_string(getpid()));
  fs::remove_all(data);
  fs::path script = data / "sandbox.script";
  fs::create_directories(data);
  fs::path before = shots / "sandbox.png", after = shots / "sandbox-tapped.png", big = shots / "sandbox-4x.png";
  // The screenshot directory outlives a run, so old shots have to go or they could pass for new
  // ones.
  fs::remove(before);
  fs::remove(after);
  {
    // The inner block closes the stream, which writes the script out before the program is started
    // to read it.
    std::ofstream f(script);
    f << "# the fade ends after 20 steps\n"
      << "30 screenshot " << before.string() << "\n"
      << "30 screenshot " << big.string() << " 4\n"
      << "30 tap 67 200\n"  // the round button, 80 px below the centre
      << "34 screenshot " << after.string() << "\n"
      << "35 quit\n";
  }
  Outcome r = Dibo("--offscreen --scene Sandbox --trace --data-dir \"" + data.string() + "\" --script \"" +
                   script.string() + "\"");
  ASSERT_EQ(r.exitCode, 0) << r.out;
  EXPECT_NE(r.out.find(R"({"step":0,"event":"scene","name":"Sandbox"})"), std::string::npos) << r.out;

  auto a = Load(before), b = Load(after), x4 = Load(big);
  ASSERT_TRUE(a && b && x4) << IMG_GetError();
  EXPECT_EQ(a->w, 270);  // twice the 135 x 240 render target
  EXPECT_EQ(a->h, 480);
  EXPECT_EQ(x4->w, 540);

  // The title sits 88 px above the centre: content rows 26..38, doubled in the shot.
  int titleGold = Count(a.get(), GOLD, 52, 76);
  EXPECT_GT(titleGold, 150) << "no welcome text in " << before;
  // A content pixel covers 4 x 4 pixels here and 2 x 2 in the smaller shot, so the count must be
  // exactly four times as large. Both shots are taken at step 30, before the tap acts.
  EXPECT_EQ(Count(x4.get(), GOLD, 104, 152), titleGold * 4);

  // The message sits 44 px below the centre (content rows 158..170) and changes with the tap.
  int messageBefore = Count(a.get(), BONE, 316, 340);
  int messageAfter = Count(b.get(), BONE, 316, 340);
  EXPECT_GT(messageBefore, 50);
  EXPECT_GT(messageAfter, 20);
  // The text is not read; a different number of lit pixels is what shows that the message changed
  // between steps 30 and 34.
  EXPECT_NE(messageBefore, messageAfter);
  fs::remove_all(data);
}

TEST(SandboxOffscreen, MalformedScriptStopsWithTheLineNumberAndExitTwo) {
  fs::path data = fs::temp_directory_path() / ("dibo-badscript-" + std::to_string(getpid()));
  fs::create_directories(data);
  fs::path script = data / "bad.script";
  // The temporary stream closes at the end of the statement, so the file is complete before the
  // run. The x of 200 lies outside the 135 wide target, and the blank second line still counts,
  // which makes the bad line number 3.
  std::ofstream(script) << "0 tap 1 1\n\n5 tap 200 1\n";
  Outcome r =
      Dibo("--offscreen --scene Sandbox --data-dir \"" + data.string() + "\" --script \"" + script.string() + "\"");
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.out.find("line 3"), std::string::npos) << r.out;
  fs::remove_all(data);
}

TEST(SandboxOffscreen, ScreenshotThatCannotBeWrittenFailsTheRun) {
  fs::path data = fs::temp_directory_path() / ("dibo-noshot-" + std::to_string(getpid()));
  fs::create_directories(data);
  fs::path script = data / "shot.script";
  // Nothing can be created under /proc, whatever rights the test runs with. The script itself is
  // well formed, so the exit code is 1 and not the 2 of a malformed script.
  std::ofstream(script) << "3 screenshot /proc/dibo/cannot.png\n";
  Outcome r =
      Dibo("--offscreen --scene Sandbox --data-dir \"" + data.string() + "\" --script \"" + script.string() + "\"");
  EXPECT_EQ(r.exitCode, 1) << r.out;
  EXPECT_NE(r.out.find("cannot"), std::string::npos) << r.out;
  fs::remove_all(data);
}
