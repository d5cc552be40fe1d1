#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "content/Sounds.h"
#include "content/sounds/Synth.h"

namespace {

using Content::Sounds::Instrument;
using Content::Sounds::Piece;
using Content::Sounds::Wave;

int PeakOf(const std::vector<int16_t>& s, size_t from, size_t to) {
  int peak = 0;
  for (size_t i = from; i < to && i < s.size(); ++i) peak = std::max(peak, std::abs(int{s[i]}));
  return peak;
}

int MedianStep(const std::vector<int16_t>& s) {
  std::vector<int> steps;
  for (size_t i = 1; i < s.size(); ++i) steps.push_back(std::abs(int{s[i]} - int{s[i - 1]}));
  std::nth_element(steps.begin(), steps.begin() + static_cast<long>(steps.size() / 2), steps.end());
  return steps[steps.size() / 2];
}

// Every name in docs/sounds.md, and whether it loops.
struct Documented {
  const char* name;
  bool loop;
};
const Documented DOCUMENTED[] = {
    {"decide", false},   {"bgm_menu", true},        {"bgm_tutorial", true}, {"bgm_dig", true},
    {"to_next", false},  {"game_over_fell", false}, {"recover", false},     {"clear", false},
    {"dig", false},      {"set_ng", false},         {"unset_ng", false},    {"dibo_recover", false},
    {"fall", false},     {"hungry", false},         {"spark", false},       {"move", false},
};

TEST(Sounds, EveryDocumentedNameIsAnAudibleUnclippedClipThatStartsAndEndsQuietly) {
  std::vector<std::string_view> names = Content::SoundNames();
  ASSERT_EQ(names.size(), std::size(DOCUMENTED));
  for (const Documented& d : DOCUMENTED) {
    SCOPED_TRACE(d.name);
    EXPECT_NE(std::find(names.begin(), names.end(), d.name), names.end());
    const Engine::AudioClip* clip = Content::SoundClip(d.name);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name, d.name);
    EXPECT_EQ(clip->sampleRate, 22050);
    const std::vector<int16_t>& s = clip->samples;
    ASSERT_FALSE(s.empty());
    const double seconds = static_cast<double>(s.size()) / 22050.0;
    const int peak = PeakOf(s, 0, s.size());
    // Normalised well below full scale (no clipping), yet clearly audible.
    EXPECT_LT(peak, 32000);
    EXPECT_GT(peak, 3000);
    if (d.loop) {
      EXPECT_GE(seconds, 8.0);
      EXPECT_LE(seconds, 20.0);
      // Ends meet: the wrap from the last sample to the first is a smaller step than the
      // music takes from one sample to the next half the time, and both ends are quiet.
      EXPECT_LT(std::abs(int{s.front()}), 1000);
      EXPECT_LT(std::abs(int{s.back()}), 1000);
      EXPECT_LE(std::abs(int{s.front()} - int{s.back()}), MedianStep(s));
    } else {
      EXPECT_GE(seconds, 0.03);
      EXPECT_LE(seconds, 4.0);
      EXPECT_LT(PeakOf(s, 0, 3), 200);
      EXPECT_LT(PeakOf(s, s.size() - 3, s.size()), 200);
    }
  }
  // A step plays all the time, so it is short and much quieter than a dig.
  const Engine::AudioClip* move = Content::SoundClip("move");
  const Engine::AudioClip* dig = Content::SoundClip("dig");
  EXPECT_LT(move->samples.size(), 22050u / 10);
  EXPECT_LT(PeakOf(move->samples, 0, move->samples.size()) * 3,
            PeakOf(dig->samples, 0, dig->samples.size()));
}

TEST(Sounds, ClipsAreMadeOnceAndUnknownNamesAreSilent) {
  const Engine::AudioClip* first = Content::SoundClip("bgm_dig");
  EXPECT_EQ(Content::SoundClip("bgm_dig"), first);
  EXPECT_EQ(Content::SoundClip(std::string("bgm_") + "dig"), first);

  for (const char* unknown : {"", "no_such_sound", "BGM_DIG"}) {
    SCOPED_TRACE(unknown);
    const Engine::AudioClip* clip = Content::SoundClip(unknown);
    ASSERT_NE(clip, nullptr);
    ASSERT_FALSE(clip->samples.empty());
    EXPECT_LT(clip->samples.size(), 22050u);
    EXPECT_EQ(PeakOf(clip->samples, 0, clip->samples.size()), 0);
  }

  EXPECT_EQ(Content::MusicGroup()->name, "Music");
  EXPECT_EQ(Content::EffectsGroup()->name, "Effects");
  EXPECT_LT(Content::MusicGroup()->volume, Content::EffectsGroup()->volume);
  EXPECT_FLOAT_EQ(Content::EffectsGroup()->volume, 1.0f);
  EXPECT_EQ(Content::MusicGroup(), Content::MusicGroup());
}

TEST(Synth, NoteTextGivesPitchesTimesAndLengths) {
  float total = 0.0f;
  auto notes = Content::Sounds::ParseNotes("A4 4 | R 8 C#5 8. Bb3>Bb4 2+8 |E5 16", &total);
  ASSERT_EQ(notes.size(), 4u);
  EXPECT_FLOAT_EQ(notes[0].freq, 440.0f);
  EXPECT_FLOAT_EQ(notes[0].length, 1.0f);
  EXPECT_FLOAT_EQ(notes[1].start, 1.5f);  // after the eighth rest
  EXPECT_NEAR(notes[1].freq, 554.37f, 0.01f);
  EXPECT_FLOAT_EQ(notes[1].length, 0.75f);  // dotted eighth
  EXPECT_NEAR(notes[2].freq, 233.08f, 0.01f);
  EXPECT_NEAR(notes[2].freqEnd, 466.16f, 0.01f);
  EXPECT_FLOAT_EQ(notes[2].length, 2.5f);  // tied half and eighth
  EXPECT_FLOAT_EQ(notes[3].start, 4.75f);
  EXPECT_FLOAT_EQ(total, 5.0f);

  for (const char* bad : {"A4", "H4 4", "A 4", "A4 0", "A4 x", "A4 4 C5", "A10 4", "A4> 4"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(Content::Sounds::ParseNotes(bad), std::invalid_argument);
  }
}

int ZeroCrossingsUp(const std::vector<int16_t>& s, size_t from, size_t to) {
  int n = 0;
  for (size_t i = from + 1; i < to; ++i) n += s[i - 1] < 0 && s[i] >= 0;
  return n;
}

TEST(Synth, RendersThePitchSlideEnvelopeAndLoopWrapWritten) {
  Piece p;
  p.bpm = 60.0f;  // one beat a second
  Instrument tone{.wave = Wave::Triangle, .env = {0.01f, 0.1f, 1.0f, 0.05f}, .gate = 1.0f};
  p.tracks.push_back({tone, "A4 4 A4>A5 4"});
  std::vector<int16_t> s = Content::Sounds::Render(p);
  ASSERT_GT(s.size(), 2u * 22050u);
  EXPECT_NEAR(ZeroCrossingsUp(s, 0, 22050), 440, 3);
  // Sliding an octave up, the second half of the slide is higher than the first.
  int early = ZeroCrossingsUp(s, 22050, 22050 + 11025);
  int late = ZeroCrossingsUp(s, 22050 + 11025, 2 * 22050);
  // Cycles in each half of a one-second slide from 440 Hz up to 880 Hz.
  EXPECT_NEAR(early, 440 * (std::sqrt(2.0) - 1) / std::log(2.0), 4);
  EXPECT_NEAR(late, 440 * (2 - std::sqrt(2.0)) / std::log(2.0), 4);
  EXPECT_NEAR(PeakOf(s, 0, s.size()), 32767 * std::pow(10.0, -3.0 / 20.0), 2);

  // Attack to the full level, decay to the sustain share of it, release to silence.
  Piece adsr;
  adsr.bpm = 60.0f;
  Instrument shaped{.wave = Wave::Triangle, .env = {0.01f, 0.02f, 0.4f, 0.2f}, .volume = 0.3f,
                    .gate = 1.0f};
  adsr.tracks.push_back({shaped, "A4 4"});
  std::vector<int16_t> a = Content::Sounds::Render(adsr);
  const int full = PeakOf(a, 0, a.size());
  EXPECT_GT(PeakOf(a, 0, 22050 / 50), full * 9 / 10);                    // first 20 ms
  EXPECT_NEAR(PeakOf(a, 22050 / 2, 22050 / 2 + 441), full * 0.4, full * 0.02);  // held
  EXPECT_NEAR(PeakOf(a, 22050 + 2205 - 221, 22050 + 2205 + 221), full * 0.2, full * 0.03);
  EXPECT_NEAR(a.size(), 22050 + 22050 / 5, 22050 / 100);  // ends with its release

  // A loop whose one note rings past the end carries on at the start.
  Piece loop;
  loop.bpm = 60.0f;
  loop.loopBeats = 2.0f;
  Instrument ring{.wave = Wave::Triangle, .env = {0.01f, 0.1f, 1.0f, 0.5f}, .gate = 1.0f};
  loop.tracks.push_back({ring, "R 4 A4 4"});
  std::vector<int16_t> l = Content::Sounds::Render(loop);
  ASSERT_EQ(l.size(), 2u * 22050u);
  EXPECT_GT(PeakOf(l, 0, 2205), 5000);        // the release, wrapped round
  EXPECT_LT(PeakOf(l, 22050 - 2205, 22050), 500);  // silence before the note

  loop.tracks[0].notes = "A4 4 R 8";  // 1.5 beats cannot fill 2
  EXPECT_THROW(Content::Sounds::Render(loop), std::invalid_argument);
}

}  // namespace
