#include "content/sounds/Synth.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>
#include <tuple>

namespace Content::Sounds {
namespace {

constexpr float PI = 3.14159265f;

[[noreturn]] void Malformed(std::string_view what, std::string_view token) {
  throw std::invalid_argument(std::string(what) + " \"" + std::string(token) + "\"");
}

float ParseLength(std::string_view token) {
  float beats = 0.0f;
  std::string_view rest = token;
  while (true) {
    size_t plus = rest.find('+');
    std::string_view part = rest.substr(0, plus);
    bool dotted = !part.empty() && part.back() == '.';
    if (dotted) part.remove_suffix(1);
    if (part.empty() || part.size() > 3) Malformed("bad note length", token);
    int divisor = 0;
    for (char c : part) {
      if (c < '0' || c > '9') Malformed("bad note length", token);
      divisor = divisor * 10 + (c - '0');
    }
    if (divisor == 0) Malformed("bad note length", token);
    beats += (dotted ? 6.0f : 4.0f) / static_cast<float>(divisor);
    if (plus == std::string_view::npos) break;
    rest = rest.substr(plus + 1);
  }
  return beats;
}

// Square with the steps smoothed over one sample (polyBLEP), so high notes do not fold back
// into harsh low tones; the offset of a narrow pulse is removed so it stays centred on zero.
inline float Blep(float t, float dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0f;
  }
  if (t > 1.0f - dt) {
    t = (t - 1.0f) / dt;
    return t * t + t + t + 1.0f;
  }
  return 0.0f;
}

inline float Square(float phase, float dt, float duty) {
  float v = phase < duty ? 1.0f : -1.0f;
  v += Blep(phase, dt);
  float fall = phase - duty;
  if (fall < 0.0f) fall += 1.0f;
  v -= Blep(fall, dt);
  return v - (2.0f * duty - 1.0f);
}

struct Random {
  uint32_t state;
  float Next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<float>(state >> 8) * (2.0f / 16777216.0f) - 1.0f;
  }
};

enum class Stage : uint8_t {
  Attack = 0,   // rises in a straight line to full level
  Decay = 1,    // falls towards the sustain level
  Release = 2,  // falls in a straight line to silence from wherever the note was let go
};

// One stretch of a note with one envelope stage; the pitch is multiplied by `slide` each sample.
struct Segment {
  long length;
  Stage stage;
  float slide;
  bool vibrato;
};

struct VoiceState {
  float phase = 0.0f;
  float inc = 0.0f;
  float env = 0.0f;
  float decay = 1.0f;  // how far the decay still has to fall, 1 down to 0
  float releaseStep = -1.0f;  // set when the release begins
  float lfo = 0.0f;
  float filtered = 0.0f;
  float held = 0.0f;
};

struct VoiceParams {
  float attackStep, sustain, fall, decayMul, releaseN;  // fall: from the full level to sustain
  float lfoInc, vibratoAmount;
  float filterA;  // one-pole low-pass: y += a * (x - y)
  float duty;
};

// The note in one pass per stretch, so oscillator, envelope and filter run side by side; each
// keeps its own short chain of arithmetic from one sample to the next.
template <Wave W, bool Filter>
void RenderSegment(const Segment& seg, const VoiceParams& vp, VoiceState& st, Random& random,
                   float* __restrict out) {
  float phase = st.phase, inc = st.inc, env = st.env, decay = st.decay, lfo = st.lfo;
  float y = st.filtered, held = st.held;
  const float slide = seg.slide, duty = vp.duty, lfoInc = vp.lfoInc, amount = vp.vibratoAmount;
  const float keep = 1.0f - vp.filterA, take = vp.filterA;
  const bool vibrato = seg.vibrato;
  const Stage stage = seg.stage;
  float envStep = vp.attackStep;
  if (stage == Stage::Release) {
    if (st.releaseStep < 0.0f) st.releaseStep = env / vp.releaseN;
    envStep = -st.releaseStep;
  }
  const float sustain = vp.sustain, fall = vp.fall, decayMul = vp.decayMul;
  const long n = seg.length;
  for (long k = 0; k < n; ++k) {
    inc *= slide;
    float dt = inc;
    if (vibrato) {
      lfo += lfoInc;
      lfo -= lfo >= 1.0f ? 1.0f : 0.0f;
      dt *= 1.0f + amount * (4.0f * std::fabs(lfo - 0.5f) - 1.0f);
    }
    dt = std::min(dt, 0.5f);
    float v;
    if constexpr (W == Wave::Square) {
      v = Square(phase, dt, duty);
    } else if constexpr (W == Wave::Triangle) {
      v = 4.0f * std::fabs(phase - 0.5f) - 1.0f;
    } else {
      v = held;
    }
    phase += dt;
    if (phase >= 1.0f) {
      phase -= 1.0f;
      if constexpr (W == Wave::Noise) held = random.Next();
    }
    if (stage == Stage::Decay) {
      decay *= decayMul;
      env = sustain + fall * decay;
    } else {
      env += envStep;
    }
    v *= env;
    if constexpr (Filter) y = keep * y + take * v;
    out[k] = Filter ? y : v;
  }
  st.phase = phase;
  st.inc = inc;
  st.env = env;
  st.decay = decay;
  st.lfo = lfo;
  st.filtered = y;
  st.held = held;
}

template <Wave W>
void RenderSegments(const std::vector<Segment>& segs, const VoiceParams& vp, VoiceState& st,
                    Random& random, float* out) {
  for (const Segment& seg : segs) {
    if (vp.filterA < 1.0f) {
      RenderSegment<W, true>(seg, vp, st, random, out);
    } else {
      RenderSegment<W, false>(seg, vp, st, random, out);
    }
    out += seg.length;
  }
}

// One note as samples, from its start until its release has died away.
std::vector<float> RenderVoice(const Instrument& ins, const Note& note, double samplesPerBeat,
                               Random& random) {
  const float sr = static_cast<float>(SAMPLE_RATE);
  const long gateN = std::max(1L, std::lround(note.length * ins.gate * samplesPerBeat));
  const long releaseN = std::max(1L, std::lround(ins.env.release * sr));
  const long attackN = std::min(gateN, std::max(1L, std::lround(ins.env.attack * sr)));
  const long total = gateN + releaseN;
  const float slide =
      note.freqEnd != note.freq
          ? std::pow(note.freqEnd / note.freq, 1.0f / static_cast<float>(gateN))
          : 1.0f;

  const bool vibrato = ins.vibratoDepth != 0.0f;
  const long vibratoFrom = vibrato ? std::lround(ins.vibratoDelay * sr) : total;
  std::vector<Segment> segs;
  long at = 0;
  auto add = [&](long length, Stage stage, float segSlide) {
    if (length <= 0) return;
    if (vibratoFrom > at && vibratoFrom < at + length) {
      segs.push_back({vibratoFrom - at, stage, segSlide, false});
      segs.push_back({at + length - vibratoFrom, stage, segSlide, true});
    } else {
      segs.push_back({length, stage, segSlide, at >= vibratoFrom});
    }
    at += length;
  };
  add(attackN, Stage::Attack, slide);
  add(gateN - attackN, Stage::Decay, slide);
  add(releaseN, Stage::Release, 1.0f);

  VoiceParams vp;
  // The volume rides on the envelope, which rises to it and decays to a share of it.
  vp.attackStep = ins.volume / static_cast<float>(attackN);
  vp.sustain = ins.env.sustain * ins.volume;
  vp.fall = ins.volume - vp.sustain;
  vp.decayMul = ins.env.decay > 0.0f ? std::exp(-1.0f / (ins.env.decay * sr)) : 0.0f;
  vp.releaseN = static_cast<float>(releaseN);
  vp.lfoInc = ins.vibratoRate / sr;
  vp.vibratoAmount = ins.vibratoDepth * 0.05776f;  // semitones to a ratio, near 1
  vp.filterA = ins.lowpass > 0.0f ? 1.0f - std::exp(-2.0f * PI * ins.lowpass / sr) : 1.0f;
  vp.duty = ins.duty;
  VoiceState st;
  st.inc = note.freq / sr;
  // A triangle starts at its zero crossing, so its attack does not rise from a corner.
  if (ins.wave == Wave::Triangle) st.phase = 0.25f;
  st.held = random.Next();
  // Decay falls from the full level: sustain + fall * decay with decay starting at 1.
  st.decay = 1.0f;

  std::vector<float> v(static_cast<size_t>(total));
  switch (ins.wave) {
    case Wave::Square:
      RenderSegments<Wave::Square>(segs, vp, st, random, v.data());
      break;
    case Wave::Triangle:
      RenderSegments<Wave::Triangle>(segs, vp, st, random, v.data());
      break;
    default:
      RenderSegments<Wave::Noise>(segs, vp, st, random, v.data());
      break;
  }
  return v;
}

// to[k] += from[k] * gain, four at a time so the compiler can use vector instructions.
void AddScaled(float* __restrict to, const float* __restrict from, size_t n, float gain) {
  size_t k = 0;
  for (; k + 4 <= n; k += 4) {
    to[k] += from[k] * gain;
    to[k + 1] += from[k + 1] * gain;
    to[k + 2] += from[k + 2] * gain;
    to[k + 3] += from[k + 3] * gain;
  }
  for (; k < n; ++k) to[k] += from[k] * gain;
}

// Adds a rendered note to `out` (and `send`, scaled, for the echo) from sample `start`;
// in a loop, samples past the end wrap to the beginning.
void MixIn(const std::vector<float>& voice, size_t start, std::vector<float>& out,
           std::vector<float>* send, float sendLevel) {
  const size_t size = out.size();
  size_t done = 0;
  size_t at = start;
  while (done < voice.size()) {
    const size_t run = std::min(voice.size() - done, size - at);
    AddScaled(out.data() + at, voice.data() + done, run, 1.0f);
    if (send) AddScaled(send->data() + at, voice.data() + done, run, sendLevel);
    done += run;
    at = 0;
  }
}

// Echo: the send runs through a feedback delay, w[i] = s[i] + feedback * w[i - d], in place,
// and is heard `d` later. In a loop the end feeds back into the start, so the echo of the last
// bar sounds over the first; that carry dies away after a few repeats.
void AddEcho(std::vector<float>& send, size_t delay, float feedback, bool loop,
             std::vector<float>& out) {
  const size_t n = send.size();
  if (delay == 0 || delay >= n) return;
  float* w = send.data();
  size_t i = delay;
  if (delay >= 4) {
    // Four at a time: with a delay of at least four, none of them feeds another.
    for (; i + 4 <= n; i += 4) {
      const float a = w[i - delay], b = w[i - delay + 1], c = w[i - delay + 2],
                  d = w[i - delay + 3];
      w[i] += feedback * a;
      w[i + 1] += feedback * b;
      w[i + 2] += feedback * c;
      w[i + 3] += feedback * d;
    }
  }
  for (; i < n; ++i) w[i] += feedback * w[i - delay];
  if (loop) {
    std::vector<float> carry(w + n - delay, w + n);
    for (size_t block = 0; block * delay < n; ++block) {
      float largest = 0.0f;
      for (size_t j = 0; j < delay && block * delay + j < n; ++j) {
        carry[j] *= feedback;
        w[block * delay + j] += carry[j];
        largest = std::max(largest, std::fabs(carry[j]));
      }
      if (largest < 1e-6f) break;
    }
    AddScaled(out.data(), w + n - delay, delay, 1.0f);
  }
  AddScaled(out.data() + delay, w, n - delay, 1.0f);
}

// The loudest sample, found with four running maxima side by side, which is several times faster
// than one.
float Peak(const std::vector<float>& mix) {
  float p[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  size_t i = 0;
  for (; i + 4 <= mix.size(); i += 4) {
    for (int j = 0; j < 4; ++j) {
      const float a = std::fabs(mix[i + static_cast<size_t>(j)]);
      p[j] = a > p[j] ? a : p[j];
    }
  }
  for (; i < mix.size(); ++i) p[0] = std::max(p[0], std::fabs(mix[i]));
  return std::max(std::max(p[0], p[1]), std::max(p[2], p[3]));
}

}  // namespace

float PitchFrequency(std::string_view pitch) {
  static constexpr int SEMITONES[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (pitch.size() < 2 || pitch.size() > 3 || pitch[0] < 'A' || pitch[0] > 'G') {
    Malformed("bad pitch", pitch);
  }
  int semitone = SEMITONES[pitch[0] - 'A'];
  size_t at = 1;
  if (pitch[at] == '#') {
    ++semitone;
    ++at;
  } else if (pitch[at] == 'b') {
    --semitone;
    ++at;
  }
  if (at + 1 != pitch.size() || pitch[at] < '0' || pitch[at] > '9') Malformed("bad pitch", pitch);
  int midi = 12 * (pitch[at] - '0' + 1) + semitone;
  return 440.0f * std::pow(2.0f, static_cast<float>(midi - 69) / 12.0f);
}

std::vector<Note> ParseNotes(std::string_view text, float* totalBeats) {
  std::vector<Note> notes;
  float beat = 0.0f;
  std::string_view pitch;
  size_t at = 0;
  while (at < text.size()) {
    if (text[at] == ' ' || text[at] == '\n' || text[at] == '\t' || text[at] == '|') {
      ++at;
      continue;
    }
    size_t end = text.find_first_of(" \n\t|", at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view token = text.substr(at, end - at);
    at = end;
    if (pitch.empty()) {
      pitch = token;
      continue;
    }
    float length = ParseLength(token);
    if (pitch != "R") {
      size_t slide = pitch.find('>');
      Note note;
      note.start = beat;
      note.length = length;
      note.freq = PitchFrequency(pitch.substr(0, slide));
      note.freqEnd =
          slide == std::string_view::npos ? note.freq : PitchFrequency(pitch.substr(slide + 1));
      notes.push_back(note);
    }
    beat += length;
    pitch = {};
  }
  if (!pitch.empty()) Malformed("pitch without a length", pitch);
  if (totalBeats) *totalBeats = beat;
  return notes;
}

std::vector<int16_t> Render(const Piece& piece) {
  const double samplesPerBeat = SAMPLE_RATE * 60.0 / piece.bpm;
  const bool loop = piece.loopBeats > 0.0f;

  struct Parsed {
    std::vector<Note> notes;
    float beats = 0.0f;
    int repeats = 1;
  };
  std::vector<Parsed> parsed(piece.tracks.size());
  bool anyEcho = false;
  double lastSample = 0.0;
  for (size_t t = 0; t < piece.tracks.size(); ++t) {
    const Track& track = piece.tracks[t];
    Parsed& p = parsed[t];
    p.notes = ParseNotes(track.notes, &p.beats);
    anyEcho = anyEcho || track.instrument.echo > 0.0f;
    if (loop && p.beats > 0.0f) {
      float repeats = piece.loopBeats / p.beats;
      p.repeats = static_cast<int>(std::lround(repeats));
      if (p.repeats < 1 || std::fabs(repeats - static_cast<float>(p.repeats)) > 1e-3f) {
        throw std::invalid_argument("a track of " + std::to_string(p.beats) +
                                    " beats does not fill a loop of " +
                                    std::to_string(piece.loopBeats));
      }
    }
    for (const Note& n : p.notes) {
      double end = (n.start + n.length * track.instrument.gate) * samplesPerBeat +
                   (track.instrument.env.release + 0.001) * SAMPLE_RATE;
      lastSample = std::max(lastSample, end);
    }
  }

  const size_t delay = static_cast<size_t>(std::lround(piece.echoBeats * samplesPerBeat));
  size_t size;
  if (loop) {
    size = static_cast<size_t>(std::lround(piece.loopBeats * samplesPerBeat));
  } else {
    size = static_cast<size_t>(std::ceil(lastSample)) + 2;
    if (anyEcho) {
      int taps = piece.echoFeedback > 0.0f
                     ? static_cast<int>(std::ceil(std::log(0.02f) / std::log(piece.echoFeedback)))
                     : 1;
      size += delay * static_cast<size_t>(std::clamp(taps, 1, 20));
    }
  }
  if (size == 0) return {};

  std::vector<float> mix(size, 0.0f);
  std::vector<float> send(anyEcho ? size : 0, 0.0f);
  for (size_t t = 0; t < piece.tracks.size(); ++t) {
    const Instrument& ins = piece.tracks[t].instrument;
    Random random{0x9E3779B9u ^ static_cast<uint32_t>(t * 2654435761u)};
    // A note that comes again (a bass figure, a drum) is rendered once and mixed in each time.
    std::map<std::tuple<float, float, float>, std::vector<float>> rendered;
    for (int r = 0; r < parsed[t].repeats; ++r) {
      for (const Note& n : parsed[t].notes) {
        auto key = std::make_tuple(n.freq, n.freqEnd, n.length);
        auto found = rendered.find(key);
        if (found == rendered.end()) {
          found = rendered.emplace(key, RenderVoice(ins, n, samplesPerBeat, random)).first;
        }
        double beat = n.start + static_cast<double>(r) * parsed[t].beats;
        size_t start = static_cast<size_t>(std::lround(beat * samplesPerBeat)) % size;
        MixIn(found->second, start, mix, ins.echo > 0.0f ? &send : nullptr, ins.echo);
      }
    }
  }
  if (anyEcho) AddEcho(send, delay, piece.echoFeedback, loop, mix);

  const float peak = Peak(mix);
  if (peak < 1e-9f) return std::vector<int16_t>(size, 0);
  // A one-shot ends where its echo has fallen 50 dB below the peak, then fades out over a few
  // milliseconds (and in, at its start) so it never clicks.
  size_t fade = loop ? 0 : static_cast<size_t>(SAMPLE_RATE * 3 / 1000);
  if (!loop) {
    const float quiet = peak * 0.003f;
    size_t last = size;
    while (last > 1 && std::fabs(mix[last - 1]) < quiet) --last;
    size = std::min(size, last + fade);
    mix.resize(size);
  }
  fade = std::min(fade, size / 2);
  std::vector<int16_t> samples(size, 0);
  const float scale = 32767.0f * std::pow(10.0f, piece.peakDb / 20.0f) / peak;
  for (size_t i = 0; i < fade; ++i) {
    const float in = static_cast<float>(i) / static_cast<float>(fade);
    mix[i] *= in;
    mix[size - 1 - i] *= in;
  }
  // Branch-free rounding: audio changes sign too often for a branch to be guessed.
  for (size_t i = 0; i < size; ++i) {
    const float v = std::min(std::max(mix[i] * scale, -32767.0f), 32767.0f);
    samples[i] = static_cast<int16_t>(v + std::copysign(0.5f, v));
  }
  return samples;
}

}  // namespace Content::Sounds
