#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "platform/Application.h"
#include "platform/sdl/SdlAudioDevice.h"

using Frontend::Mixer;
using Frontend::SdlAudioDevice;

namespace {

using Buffer = std::vector<int16_t>;

Mixer::Samples Clip(Buffer samples) { return std::make_shared<const Buffer>(std::move(samples)); }

Buffer MixFrames(Mixer& mixer, size_t frames) {
  Buffer out(frames, 12345);  // stale data the mixer must overwrite
  mixer.Mix(out.data(), frames);
  return out;
}

constexpr int16_t MAX = std::numeric_limits<int16_t>::max();
constexpr int16_t MIN = std::numeric_limits<int16_t>::min();

}  // namespace

TEST(Mixer, SumsVoicesScalesByVolumeAndClampsToSixteenBits) {
  struct Source {
    Buffer samples;
    float volume;
  };
  struct Case {
    const char* what;
    std::vector<Source> voices;
    Buffer expected;
  };
  const Case cases[] = {
      {"nothing playing is silence", {}, {0, 0, 0}},
      {"two voices sum", {{{100, -200, 300}, 1.0f}, {{10, 20, -30}, 1.0f}}, {110, -180, 270}},
      {"sums clamp at the top and the bottom instead of wrapping",
       {{{30000, -30000, MAX}, 1.0f}, {{10000, -10000, MAX}, 1.0f}},
       {MAX, MIN, MAX}},
      {"the extremes pass unchanged at full volume", {{{MAX, MIN, 0}, 1.0f}}, {MAX, MIN, 0}},
      {"half volume halves", {{{1000, -1000, MIN}, 0.5f}}, {500, -500, MIN / 2}},
      {"volume zero is silent", {{{1000, -1000, MAX}, 0.0f}}, {0, 0, 0}},
      {"volume above one plays at one", {{{1000, -1000, 7}, 4.0f}}, {1000, -1000, 7}},
      {"negative or undefined volume is silent",
       {{{1000, 1000, 1000}, -1.0f}, {{1000, 1000, 1000}, std::nanf("")}},
       {0, 0, 0}},
      {"a quiet voice and a loud one", {{{4000, 4000, 4000}, 0.25f}, {{100, 200, 300}, 1.0f}}, {1100, 1200, 1300}},
  };
  for (const Case& c : cases) {
    Mixer mixer(1000);
    uint64_t voice = 0;
    for (const Source& s : c.voices) mixer.Play(++voice, Clip(s.samples), false, s.volume);
    EXPECT_EQ(MixFrames(mixer, c.expected.size()), c.expected) << c.what;
  }
}

TEST(Mixer, OneShotEndsMidBufferAndStopsPlaying) {
  Mixer mixer(1000);
  mixer.Play(1, Clip({1, 2, 3, 4, 5}), false, 1.0f);
  EXPECT_EQ(MixFrames(mixer, 3), (Buffer{1, 2, 3}));
  EXPECT_TRUE(mixer.IsPlaying(1));
  EXPECT_EQ(MixFrames(mixer, 4), (Buffer{4, 5, 0, 0}));
  EXPECT_FALSE(mixer.IsPlaying(1));
  EXPECT_EQ(MixFrames(mixer, 2), (Buffer{0, 0}));
  // An ended voice plays again from the start.
  mixer.Play(1, Clip({7, 8}), false, 1.0f);
  EXPECT_TRUE(mixer.IsPlaying(1));
  EXPECT_EQ(MixFrames(mixer, 3), (Buffer{7, 8, 0}));
}

TEST(Mixer, LoopContinuesSampleBySampleAcrossBufferBoundaries) {
  const Buffer clip{1, 2, 3, 4, 5};
  // Buffers shorter than, equal to and longer than the clip (several times over), and longer than
  // the mixer's own working chunk.
  for (size_t split : {1u, 2u, 5u, 7u, 13u, 600u}) {
    Mixer mixer(1000);
    mixer.Play(9, Clip(clip), true, 1.0f);
    Buffer heard;
    while (heard.size() < 1300) {
      Buffer b = MixFrames(mixer, split);
      heard.insert(heard.end(), b.begin(), b.end());
    }
    for (size_t i = 0; i < heard.size(); ++i) ASSERT_EQ(heard[i], clip[i % clip.size()]) << "buffers of " << split;
    EXPECT_TRUE(mixer.IsPlaying(9));
  }
}

TEST(Mixer, RestartingAVoiceStartsItOverAndLeavesTheOthers) {
  Mixer mixer(1000);
  mixer.Play(1, Clip({10, 20, 30, 40, 50}), false, 1.0f);
  mixer.Play(2, Clip({1, 2, 3, 4, 5, 6}), true, 1.0f);
  EXPECT_EQ(MixFrames(mixer, 2), (Buffer{11, 22}));
  mixer.Play(1, Clip({10, 20, 30, 40, 50}), false, 0.5f);  // restart, and the new volume counts
  EXPECT_EQ(MixFrames(mixer, 3), (Buffer{5 + 3, 10 + 4, 15 + 5}));
  mixer.Play(2, Clip({100}), false, 1.0f);  // another clip on the same voice replaces the loop
  EXPECT_EQ(MixFrames(mixer, 3), (Buffer{20 + 100, 25, 0}));
  EXPECT_FALSE(mixer.IsPlaying(1));
  EXPECT_FALSE(mixer.IsPlaying(2));
}

TEST(Mixer, StopSilencesOnlyThatVoice) {
  Mixer mixer(1000);
  mixer.Play(1, Clip({100, 100, 100, 100}), true, 1.0f);
  mixer.Play(2, Clip({1, 2, 3, 4}), true, 1.0f);
  EXPECT_EQ(MixFrames(mixer, 1), (Buffer{101}));
  mixer.Stop(1);
  mixer.Stop(77);  // never played: nothing happens
  EXPECT_FALSE(mixer.IsPlaying(1));
  EXPECT_TRUE(mixer.IsPlaying(2));
  EXPECT_EQ(MixFrames(mixer, 3), (Buffer{2, 3, 4}));
  // Playing nothing on a voice stops it too.
  mixer.Play(2, Clip({}), false, 1.0f);
  mixer.Play(3, nullptr, false, 1.0f);
  EXPECT_FALSE(mixer.IsPlaying(2));
  EXPECT_FALSE(mixer.IsPlaying(3));
  EXPECT_EQ(MixFrames(mixer, 2), (Buffer{0, 0}));
}

TEST(Mixer, ManyVoicesPlayAtOnceWithNoneDropped) {
  Mixer mixer(1000);
  constexpr int VOICES = 200;
  for (int v = 1; v <= VOICES; ++v) mixer.Play(static_cast<uint64_t>(v), Clip({1, 1}), false, 1.0f);
  EXPECT_EQ(MixFrames(mixer, 3), (Buffer{VOICES, VOICES, 0}));
}

TEST(Mixer, ReportsIdleOnlyAfterTheGivenSilenceAndWakesOnPlay) {
  Mixer mixer(10);
  Buffer out(4);
  EXPECT_TRUE(mixer.Mix(out.data(), 4));
  EXPECT_TRUE(mixer.Mix(out.data(), 4));   // 8 silent frames
  EXPECT_FALSE(mixer.Mix(out.data(), 4));  // 12
  mixer.Play(1, Clip({5, 5, 5, 5, 5, 5}), false, 1.0f);
  EXPECT_TRUE(mixer.Mix(out.data(), 4));
  EXPECT_TRUE(mixer.Mix(out.data(), 4));  // the clip ends in this buffer: the silence starts counting
  EXPECT_TRUE(mixer.Mix(out.data(), 4));
  EXPECT_TRUE(mixer.Mix(out.data(), 4));
  EXPECT_FALSE(mixer.Mix(out.data(), 4));
  // A loop keeps the mixer awake however quiet it is.
  mixer.Play(2, Clip({1}), true, 0.0f);
  for (int i = 0; i < 10; ++i) EXPECT_TRUE(mixer.Mix(out.data(), 4));
}

TEST(Mixer, ResampleKeepsTheDurationAndInterpolatesLinearly) {
  struct Case {
    size_t count;
    int from, to;
    size_t length;
  };
  const Case cases[] = {
      {100, 22050, 22050, 100}, {100, 11025, 22050, 200}, {100, 44100, 22050, 50},
      {441, 44100, 22050, 221}, {1000, 48000, 22050, 459}, {3, 8000, 22050, 8},
      {1, 48000, 22050, 1},  // never shorter than one sample
  };
  for (const Case& c : cases) {
    Buffer in(c.count, 100);
    Buffer out = Mixer::Resample(in, c.from, c.to);
    EXPECT_EQ(out.size(), c.length) << c.count << " samples at " << c.from << " to " << c.to;
    for (int16_t s : out) ASSERT_EQ(s, 100) << "a constant stays constant";
  }
  EXPECT_EQ(Mixer::Resample({0, 100, -100, MAX}, 11025, 22050), (Buffer{0, 50, 100, 0, -100, 16333, MAX, MAX}));
  EXPECT_EQ(Mixer::Resample({0, 10, 20, 30, 40, 50}, 44100, 22050), (Buffer{0, 20, 40}));
  EXPECT_TRUE(Mixer::Resample({}, 11025, 22050).empty());
  EXPECT_THROW(Mixer::Resample({1, 2}, 0, 22050), std::logic_error);
  EXPECT_THROW(Mixer::Resample({1, 2}, 22050, -1), std::logic_error);
}

// The whole device on SDL's dummy driver, which runs the callback in real time without hardware.
class SdlAudioDeviceTest : public testing::Test {
 protected:
  void SetUp() override { SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE); }
  void TearDown() override {
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    Engine::Application::SetLogSink(nullptr);
  }
  // Waits (up to a generous limit) for the voice to end; false if it never does.
  static bool EndsSoon(const SdlAudioDevice& audio, uint64_t voice) {
    auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (audio.IsPlaying(voice)) {
      if (std::chrono::steady_clock::now() > limit) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
  }
};

TEST_F(SdlAudioDeviceTest, ClipsPlayToTheirEndEvenAfterTheDeviceWentIdle) {
  auto audio = SdlAudioDevice::Open();
  ASSERT_NE(audio, nullptr);
  // Played at once, while the device is most likely still being opened: it waits, then sounds.
  Engine::AudioClip blip{"blip", 22050, Buffer(200, 1000)};
  audio->Play(1, blip, false, 1.0f);
  EXPECT_TRUE(audio->IsPlaying(1));
  EXPECT_TRUE(EndsSoon(*audio, 1)) << "a clip played during the opening never sounded";
  EXPECT_FALSE(audio->Opening());
  EXPECT_TRUE(audio->FinishOpening());
  // Past the idle second the device pauses; the next Play must start it again.
  std::this_thread::sleep_for(std::chrono::milliseconds(1300));
  audio->Play(1, blip, false, 1.0f);
  EXPECT_TRUE(EndsSoon(*audio, 1)) << "the device stayed paused";

  Engine::AudioClip hum{"hum", 11025, Buffer(100, 500)};
  audio->Play(2, hum, true, 0.3f);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_TRUE(audio->IsPlaying(2)) << "a loop does not end";
  audio->Stop(2);
  EXPECT_FALSE(audio->IsPlaying(2));
}

TEST_F(SdlAudioDeviceTest, AClipThatChangedSizeIsReadAgain) {
  auto audio = SdlAudioDevice::Open();
  ASSERT_TRUE(audio->FinishOpening());
  Engine::AudioClip clip{"grows", 22050, Buffer(100, 1000)};
  audio->Play(1, clip, false, 1.0f);
  ASSERT_TRUE(EndsSoon(*audio, 1));
  clip.samples.assign(22050 * 10, 1000);  // ten seconds now, where the old copy lasts a few ms
  audio->Play(1, clip, false, 1.0f);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_TRUE(audio->IsPlaying(1));
  audio->Stop(1);
  clip.samples.clear();  // an emptied clip plays nothing
  audio->Play(1, clip, false, 1.0f);
  EXPECT_FALSE(audio->IsPlaying(1));
}

TEST_F(SdlAudioDeviceTest, NoAudioDriverMeansSilenceAndOneLogLine) {
  SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "no-such-driver", SDL_HINT_OVERRIDE);
  std::vector<std::string> log;
  Engine::Application::SetLogSink([&](std::string_view line) { log.emplace_back(line); });
  auto audio = SdlAudioDevice::Open();
  Engine::AudioClip blip{"blip", 22050, Buffer(200, 1000)};
  audio->Play(1, blip, false, 1.0f);  // before the failure is known
  EXPECT_FALSE(audio->FinishOpening());
  EXPECT_FALSE(audio->FinishOpening()) << "asked again, the answer stays";
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].rfind("no audio device, running silent: ", 0), 0u) << log[0];
  // As with no device at all: what was started counts as playing until it is stopped.
  audio->Play(2, blip, false, 1.0f);
  EXPECT_TRUE(audio->IsPlaying(1));
  audio->Stop(1);
  EXPECT_FALSE(audio->IsPlaying(1));
}
