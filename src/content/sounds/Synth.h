#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A small chiptune synthesiser: every sound of the game is a Piece, a few tracks of notes
// written as text, rendered once to 16-bit mono samples.
namespace Content::Sounds {

constexpr int SAMPLE_RATE = 22050;

enum class Wave : uint8_t {
  Square = 0,    // pulse with `duty`
  Triangle = 1,
  Noise = 2,     // random levels held for one period of the note's pitch: higher notes hiss brighter
};

// Times in seconds. Decay falls towards `sustain` with `decay` as its time constant, so a
// sustain of 0 gives a plucked note; release fades linearly to silence after the note is let go.
struct Envelope {
  float attack = 0.004f;
  float decay = 0.1f;
  float sustain = 0.7f;
  float release = 0.04f;
};

struct Instrument {
  Wave wave = Wave::Square;
  float duty = 0.5f;
  Envelope env;
  float volume = 0.5f;
  float gate = 0.9f;           // share of the written length the note is held
  float vibratoDepth = 0.0f;   // semitones
  float vibratoRate = 5.0f;    // Hz
  float vibratoDelay = 0.12f;  // seconds into the note before it wavers
  float lowpass = 0.0f;        // Hz; 0 keeps the wave bright
  float echo = 0.0f;           // how much goes into the piece's echo
};

struct Track {
  Instrument instrument;
  std::string notes;  // see ParseNotes
};

struct Piece {
  float bpm = 120.0f;
  // Loop length in beats; 0 for a one-shot, which lasts until its last note and echo die away.
  // In a loop a shorter track repeats to fill it, and sound ringing past the end carries on
  // from the start, so the loop has no seam.
  float loopBeats = 0.0f;
  float echoBeats = 0.75f;
  float echoFeedback = 0.3f;
  float peakDb = -3.0f;  // the loudest sample after normalising
  std::vector<Track> tracks;
};

struct Note {
  float start = 0.0f;  // beats
  float length = 0.0f;  // beats
  float freq = 0.0f;    // Hz
  float freqEnd = 0.0f;  // Hz; differs from `freq` when the note slides
};

// Text notes: pairs of pitch and length, separated by spaces or "|" bar lines.
// Pitch: a letter A-G, an optional "#" or "b", an octave 0-9 ("A4" is 440 Hz), optionally
// "> pitch" to slide there over the note ("C6>C4"); "R" is a rest. Length: the note value as
// a divisor of a whole note ("4" a quarter, "8" an eighth, "16"...), an optional "." for a
// dotted note, and "+" to tie values ("2+8"). A quarter note is one beat.
// Rests are not returned; `totalBeats` receives the whole length.
// Throws std::invalid_argument on a malformed token.
std::vector<Note> ParseNotes(std::string_view text, float* totalBeats = nullptr);
float PitchFrequency(std::string_view pitch);  // "A4" -> 440; throws like ParseNotes

std::vector<int16_t> Render(const Piece& piece);

}  // namespace Content::Sounds
