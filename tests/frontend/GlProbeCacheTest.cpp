#include "platform/sdl/GlProbeCache.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace fs = std::filesystem;
using Frontend::GlKind;
using Frontend::ReadGlProbe;
using Frontend::WriteGlProbe;

namespace {

fs::path TempFile(const std::string& name) {
  fs::path d = fs::temp_directory_path() / ("dibo-glprobe-" + std::to_string(getpid()));
  fs::remove_all(d);
  return d / "nested" / name;
}

}  // namespace

TEST(GlProbeCache, RemembersTheAnswerOnlyForTheSameKey) {
  fs::path f = TempFile("opengl");
  EXPECT_EQ(ReadGlProbe(f, "k"), GlKind::Unknown);  // nothing written yet
  for (GlKind kind : {GlKind::Software, GlKind::Hardware}) {
    ASSERT_TRUE(WriteGlProbe(f, "display=:1 x=1:2", kind));
    EXPECT_EQ(ReadGlProbe(f, "display=:1 x=1:2"), kind);
    EXPECT_EQ(ReadGlProbe(f, "display=:1 x=1:3"), GlKind::Unknown);
  }
  // An unknown answer is not worth remembering and leaves the last one in place.
  EXPECT_FALSE(WriteGlProbe(f, "display=:1 x=1:2", GlKind::Unknown));
  EXPECT_EQ(ReadGlProbe(f, "display=:1 x=1:2"), GlKind::Hardware);
  EXPECT_EQ(std::distance(fs::directory_iterator(f.parent_path()), fs::directory_iterator{}), 1)
      << "no temporary file is left behind";
}

TEST(GlProbeCache, DamagedOrForeignFilesAreUnknown) {
  fs::path f = TempFile("opengl");
  fs::create_directories(f.parent_path());
  for (const char* text : {"", "garbage\n", "dibo-opengl 1\nk\n", "dibo-opengl 1\nk\nmaybe\n",
                           "dibo-opengl 2\nk\nsoftware\n"}) {
    std::ofstream(f, std::ios::trunc) << text;
    EXPECT_EQ(ReadGlProbe(f, "k"), GlKind::Unknown) << text;
  }
  EXPECT_EQ(ReadGlProbe("", "k"), GlKind::Unknown);
}

TEST(GlProbeCache, KeyChangesWithTheDisplayAndItsServer) {
  const char* saved = std::getenv("DISPLAY");
  std::string keep = saved ? saved : "";
  fs::path sock = "/tmp/.X11-unix/X4242";
  std::error_code ec;
  fs::create_directories(sock.parent_path(), ec);
  ASSERT_FALSE(fs::exists(sock)) << "a server already runs on :4242";
  setenv("DISPLAY", ":4242", 1);
  std::string noServer = Frontend::GlProbeKey();
  EXPECT_EQ(Frontend::GlProbeKey(), noServer) << "the key is stable";
  setenv("DISPLAY", ":4243", 1);
  EXPECT_NE(Frontend::GlProbeKey(), noServer);
  // A local server that starts (or restarts) on the same display makes another key.
  setenv("DISPLAY", ":4242", 1);
  ASSERT_TRUE(std::ofstream(sock).good());
  std::string started = Frontend::GlProbeKey();
  EXPECT_NE(started, noServer);
  fs::remove(sock);
  ASSERT_TRUE(std::ofstream(sock).good());
  EXPECT_NE(Frontend::GlProbeKey(), started);
  fs::remove(sock);
  if (saved)
    setenv("DISPLAY", keep.c_str(), 1);
  else
    unsetenv("DISPLAY");
}
