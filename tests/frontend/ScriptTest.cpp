/*
 * Checks the script language that drives a run without a player, from its text to the events
 * handed out at each step. ParseScript turns text into commands or throws a ScriptError that names
 * the line, and ScriptPlayer then gives those commands out by step number. The parser tests cover
 * each kind of command and each way a line can be wrong. The player tests cover timing: a tap
 * becoming two events, the step at which a script ends, and steps that were skipped.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sdl/Script.h"

using Frontend::ParseScript;
using Frontend::ScriptCommand;
using Frontend::ScriptError;
using Frontend::ScriptPlayer;
using Kind = ScriptCommand::Kind;

TEST(Script, ParsesEveryCommandWithItsArguments) {
  auto cmds = ParseScript(
      "# a comment line\n"
      "\n"
      "0 tap 67 120\n"
      "  3 press 0 0   # trailing comment\n"
      "3 release 134 239\n"
      "5 keydown Left Shift\n"
      "6 keyup d\n"
      "7 buttondown 13\n"
      "8 buttonup 0\n"
      "9 axis Vertical -1\n"
      "10 screenshot out/a.png\n"
      "10 screenshot b.png 4\n"
      "12 quit\n");
  ASSERT_EQ(cmds.size(), 11u);
  EXPECT_EQ(cmds[0].kind, Kind::Tap);
  EXPECT_EQ(cmds[0].line, 3);
  EXPECT_EQ(cmds[0].x, 67);
  EXPECT_EQ(cmds[0].y, 120);
  EXPECT_EQ(cmds[1].kind, Kind::Press);
  EXPECT_EQ(cmds[1].step, 3u);
  EXPECT_EQ(cmds[2].kind, Kind::Release);
  EXPECT_EQ(cmds[2].x, 134);
  EXPECT_EQ(cmds[2].y, 239);
  EXPECT_EQ(cmds[3].kind, Kind::KeyDown);
  // Key names may contain a space, so the name is more than the next word on the line.
  EXPECT_EQ(cmds[3].key, Engine::Key::LeftShift);
  EXPECT_EQ(cmds[4].kind, Kind::KeyUp);
  EXPECT_EQ(cmds[4].key, Engine::Key::D);
  EXPECT_EQ(cmds[5].button, 13);
  EXPECT_EQ(cmds[6].kind, Kind::ButtonUp);
  EXPECT_EQ(cmds[7].axis, "Vertical");
  EXPECT_EQ(cmds[7].value, -1.0f);
  EXPECT_EQ(cmds[8].file, "out/a.png");
  // The screenshot without a number gets the default scale, while the next one sets its own.
  EXPECT_EQ(cmds[8].scale, ScriptCommand::DEFAULT_SCREENSHOT_SCALE);
  EXPECT_EQ(cmds[9].scale, 4);
  EXPECT_EQ(cmds[10].kind, Kind::Quit);
  EXPECT_EQ(cmds[10].line, 13);
}

TEST(Script, MalformedLineIsRejectedNamingItsLine) {
  struct Case {
    const char* line;
    const char* mentions;
  };
  const std::vector<Case> cases = {
      {"x tap 1 1", "bad step"},
      {"-1 tap 1 1", "bad step"},
      {"3", "missing command"},
      {"3 jump", "unknown command"},
      {"3 tap 1", "tap X Y"},
      {"3 tap 1 2 3", "tap X Y"},
      {"3 press 135 0", "outside 0..134"},
      {"3 release 0 240", "outside 0..239"},
      {"3 tap 1.5 2", "bad x"},
      {"3 keydown", "keydown NAME"},
      {"3 keyup NoSuchKey", "unknown key"},
      {"3 buttondown 14", "not 0..13"},
      {"3 buttonup -1", "not 0..13"},
      {"3 axis Sideways 1", "unknown axis"},
      {"3 axis Horizontal 0.5", "not -1, 0 or 1"},
      {"3 axis Horizontal 2", "not -1, 0 or 1"},
      {"3 screenshot", "screenshot FILE"},
      {"3 screenshot a.png 0", "scale"},
      {"3 quit now", "expected `quit`"},
      {"1 quit", "comes before"},  // after a line at step 2
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    std::string text = "# header\n2 tap 1 1\n" + std::string(c.line) + "\n4 quit\n";
    try {
      ParseScript(text);
      // A non-fatal failure lets the remaining cases run even when one bad line is accepted.
      ADD_FAILURE() << "accepted";
    } catch (const ScriptError& e) {
      EXPECT_EQ(e.Line(), 3);
      EXPECT_NE(std::string(e.what()).find("script line 3:"), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << e.what();
    }
  }
}

TEST(Script, MissingFileIsAnError) {
  EXPECT_THROW(Frontend::LoadScript("/nonexistent/dibo/script.txt"), ScriptError);
}

TEST(ScriptPlayer, TapPressesAtItsStepAndReleasesOneStepLater) {
  // One tap line becomes a press at step 4 and a release at step 5, where it meets the keydown of
  // the next line.
  ScriptPlayer p(ParseScript("4 tap 10 20\n5 keydown A\n"));
  EXPECT_TRUE(p.Take(3).empty());
  auto at4 = p.Take(4);
  ASSERT_EQ(at4.size(), 1u);
  EXPECT_EQ(at4[0].kind, Kind::Press);
  auto at5 = p.Take(5);
  ASSERT_EQ(at5.size(), 2u);
  EXPECT_EQ(at5[0].kind, Kind::Release);  // the finger lifts before the next line acts
  EXPECT_EQ(at5[0].x, 10);
  EXPECT_EQ(at5[1].kind, Kind::KeyDown);
  EXPECT_TRUE(p.Take(6).empty());
}

TEST(ScriptPlayer, EndsAtQuitOrOneStepAfterTheLastCommand) {
  // The last command is at step 7, so the run ends at 8.
  EXPECT_EQ(ScriptPlayer(ParseScript("2 keydown A\n7 keyup A\n")).EndStep(), 8u);
  EXPECT_EQ(ScriptPlayer(ParseScript("9 tap 1 1\n")).EndStep(), 11u);  // its release is at 10
  // An explicit quit wins over anything scheduled after it: the keydown at step 9 does not
  // lengthen the run.
  EXPECT_EQ(ScriptPlayer(ParseScript("2 tap 1 1\n5 quit\n9 keydown A\n")).EndStep(), 5u);
  // An empty script has no last command to count from and ends at step 0.
  EXPECT_EQ(ScriptPlayer(ParseScript("")).EndStep(), 0u);
}

TEST(ScriptPlayer, TakingALaterStepHandsOverEverythingMissed) {
  ScriptPlayer p(ParseScript("1 keydown A\n2 keyup A\n"));
  // Both earlier commands come out together at step 5, and each is handed over once only, so step
  // 6 has nothing left.
  EXPECT_EQ(p.Take(5).size(), 2u);
  EXPECT_TRUE(p.Take(6).empty());
}
