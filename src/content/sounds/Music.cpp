// The three loops. Each is eight whole bars; every voice lets its last note die away before the
// bar line, so the loop comes round without a seam.
#include "content/sounds/Instruments.h"
#include "content/sounds/Pieces.h"

namespace Content::Sounds {

using namespace Instruments;

// Menu: a warm, unhurried tune in F over broken chords, like a music box by the fire.
Piece BgmMenu() {
  Piece p;
  p.bpm = 100.0f;
  // Thirty-two quarter-note beats last 19.2 seconds at this tempo. Render throws unless a track's
  // length goes into this a whole number of times, so a note added to a track must be paid for
  // with a shorter note or rest elsewhere in it.
  p.loopBeats = 32.0f;
  p.echoBeats = 0.75f;
  p.echoFeedback = 0.3f;
  p.peakDb = -5.0f;  // the fullest of the loops, so a little lower to sit level with the others
  // The vibrato waits 0.18 seconds, so notes start steady. A quarter is held for 0.6 * 0.92 = 0.55
  // seconds and wavers for the last two thirds of that; an eighth, held for 0.28, only for the
  // last third.
  Instrument flute{.wave = Wave::Square, .duty = 0.5f, .env = {0.025f, 0.35f, 0.65f, 0.12f},
                   .volume = 0.3f, .gate = 0.92f, .vibratoDepth = 0.18f, .vibratoRate = 5.0f,
                   .vibratoDelay = 0.18f, .lowpass = 1900.0f, .echo = 0.3f};
  // ParseNotes skips bar lines like spaces, so a miscounted bar is not caught where it stands: it
  // shifts the notes after it against the other tracks. The closing rest counts towards the 32
  // beats.
  p.tracks.push_back({flute,
                      "C5 4 F5 4 A5 4. G5 8 | E5 2 C5 4 E5 4 | D5 4. F5 8 Bb5 4 A5 4 |"
                      "A5 4 G5 4 F5 2 | A4 4 D5 4 F5 4. E5 8 | D5 2 Bb4 4 D5 4 |"
                      "C5 4. D5 8 F5 4 D5 4 | G5 4. F5 8 E5 4 R 4"});
  p.tracks.push_back({Pluck(0.25f, 0.14f, 0.25f, 2800.0f, 0.35f),
                      "F3 8 C4 8 A4 8 C4 8 F3 8 C4 8 A4 8 C4 8 |"
                      "A3 8 E4 8 C5 8 E4 8 A3 8 E4 8 C5 8 E4 8 |"
                      "Bb3 8 F4 8 D5 8 F4 8 Bb3 8 F4 8 D5 8 F4 8 |"
                      "F3 8 C4 8 A4 8 C4 8 F3 8 C4 8 A4 8 C4 8 |"
                      "D3 8 A3 8 F4 8 A3 8 D3 8 A3 8 F4 8 A3 8 |"
                      "G3 8 D4 8 Bb4 8 D4 8 G3 8 D4 8 Bb4 8 D4 8 |"
                      "Bb3 8 F4 8 D5 8 F4 8 Bb3 8 F4 8 D5 8 F4 8 |"
                      "C4 8 G4 8 E5 8 G4 8 C4 4 R 4"});
  Instrument bass{.wave = Wave::Triangle, .env = {0.01f, 0.5f, 0.5f, 0.1f}, .volume = 0.5f,
                  .gate = 0.9f};
  p.tracks.push_back({bass,
                      "F2 2 C3 2 | A2 2 E2 2 | Bb2 2 F2 2 | F2 2 C3 2 |"
                      "D3 2 A2 2 | G2 2 D3 2 | Bb2 2 F2 2 | C3 2 G2 4 R 4"});
  // One bar of 4 beats, which Render plays 32 / 4 = 8 times. For noise the pitch sets how often a
  // new random value is drawn, about 3136 times a second at G7, so a lower note gives a coarser
  // sound.
  p.tracks.push_back({Brush(0.07f), "R 4 G7 4 R 4 G7 4"});
  return p;
}

// Tutorial: a bouncy, patient tune in G, easy to talk over.
Piece BgmTutorial() {
  Piece p;
  p.bpm = 112.0f;
  p.loopBeats = 32.0f;
  p.echoBeats = 0.5f;
  p.echoFeedback = 0.25f;
  // Render scales the finished mix until its loudest sample reaches this level, here about 0.71 of
  // full scale. The track volumes therefore set only the balance between voices, not the loudness
  // of the piece.
  p.peakDb = -3.0f;
  Instrument lead{.wave = Wave::Square, .duty = 0.25f, .env = {0.004f, 0.2f, 0.4f, 0.06f},
                  .volume = 0.3f, .gate = 0.7f, .vibratoDepth = 0.1f, .lowpass = 2800.0f,
                  .echo = 0.25f};
  p.tracks.push_back({lead,
                      "G4 8 B4 8 D5 4 B4 8 D5 8 G5 4 | E5 4 D5 8 B4 8 G4 4 R 4 |"
                      "E5 8 E5 8 G5 8 E5 8 D5 4 C5 4 | D5 4. A4 8 F#4 4 R 4 |"
                      "G4 8 B4 8 D5 8 G5 8 F#5 8 G5 8 A5 4 | B5 4 G5 8 E5 8 D5 4 B4 4 |"
                      "C5 8 E5 8 A5 8 G5 8 E5 8 D5 8 C5 8 A4 8 | F#4 4 A4 4 D5 4 R 4"});
  p.tracks.push_back({Bass(0.5f, 0.5f),
                      "G2 4 D3 4 G2 4 D3 4 | E2 4 B2 4 E2 4 B2 4 | C3 4 G2 4 C3 4 G2 4 |"
                      "D3 4 A2 4 D3 4 A2 4 | G2 4 D3 4 G2 4 D3 4 | E2 4 B2 4 E2 4 B2 4 |"
                      "A2 4 E3 4 A2 4 E3 4 | D3 4 A2 4 D3 4 R 4"});
  // With no echo level these chords stay out of the echo send. The shorter gate replaces Pluck's
  // 0.9, so an eighth is held for a quarter of a beat, about 0.13 seconds, before its release.
  Instrument pah = Pluck(0.5f, 0.1f, 0.12f, 1600.0f, 0.0f);
  pah.gate = 0.5f;
  // A track plays one note at a time, so the off-beat chord is split over two tracks with the same
  // rhythm. This is the lower note; change the rhythm in both or the chord comes apart.
  p.tracks.push_back({pah,
                      "R 8 B3 8 R 8 B3 8 R 8 B3 8 R 8 B3 8 | R 8 B3 8 R 8 B3 8 R 8 B3 8 R 8 B3 8 |"
                      "R 8 C4 8 R 8 C4 8 R 8 C4 8 R 8 C4 8 | R 8 A3 8 R 8 A3 8 R 8 A3 8 R 8 A3 8 |"
                      "R 8 B3 8 R 8 B3 8 R 8 B3 8 R 8 B3 8 | R 8 B3 8 R 8 B3 8 R 8 B3 8 R 8 B3 8 |"
                      "R 8 C4 8 R 8 C4 8 R 8 C4 8 R 8 C4 8 | R 8 A3 8 R 8 A3 8 R 8 A3 8 R 4"});
  p.tracks.push_back({pah,
                      "R 8 D4 8 R 8 D4 8 R 8 D4 8 R 8 D4 8 | R 8 E4 8 R 8 E4 8 R 8 E4 8 R 8 E4 8 |"
                      "R 8 E4 8 R 8 E4 8 R 8 E4 8 R 8 E4 8 | R 8 F#4 8 R 8 F#4 8 R 8 F#4 8 R 8 F#4 8 |"
                      "R 8 D4 8 R 8 D4 8 R 8 D4 8 R 8 D4 8 | R 8 E4 8 R 8 E4 8 R 8 E4 8 R 8 E4 8 |"
                      "R 8 E4 8 R 8 E4 8 R 8 E4 8 R 8 E4 8 | R 8 F#4 8 R 8 F#4 8 R 8 F#4 8 R 4"});
  p.tracks.push_back({Hat(0.07f), "R 8 C9 8 R 8 C9 8 R 8 C9 8 R 8 C9 8"});
  // The glide spans only the held part of the note: half of a sixteenth, about 67 ms, from 220 Hz
  // down to 55 Hz, where the release stays. The rests fill each hit up to two beats.
  p.tracks.push_back({Kick(0.35f), "A3>A1 16 R 8. R 4 A3>A1 16 R 8. R 4"});
  return p;
}

// Digging: a light, curious groove in D dorian, tiptoeing bass, stabs on the off-beat and the
// odd drip from the cave roof.
Piece BgmDig() {
  Piece p;
  p.bpm = 120.0f;
  p.loopBeats = 32.0f;
  p.echoBeats = 0.75f;
  p.echoFeedback = 0.3f;
  p.peakDb = -3.0f;
  Instrument lead{.wave = Wave::Square, .duty = 0.25f, .env = {0.005f, 0.15f, 0.5f, 0.06f},
                  .volume = 0.26f, .gate = 0.75f, .vibratoDepth = 0.12f, .lowpass = 3200.0f,
                  .echo = 0.35f};
  // The C# in the last bar, shared with the upper stab, turns the A minor of bar four into A
  // major, which pulls back to the D minor where the loop starts again.
  p.tracks.push_back({lead,
                      "A4 8 D5 8 E5 8 F5 8 E5 8 D5 8 R 4 | B4 8 D5 8 E5 8 G5 8 F5 8 E5 8 R 4 |"
                      "A4 8 D5 8 E5 8 F5 8 A5 8 G5 8 F5 8 E5 8 | E5 4. C5 8 A4 4 R 4 |"
                      "F5 8 D5 8 Bb4 8 D5 8 F5 8 G5 8 F5 8 D5 8 | E5 8 C5 8 G4 8 C5 8 E5 8 F5 8 E5 8 C5 8 |"
                      "D5 8 F5 8 A5 8 F5 8 E5 8 D5 8 C5 8 A4 8 | C#5 4 E5 8 C#5 8 A4 4 R 4"});
  // Each bar has the same shape, root and fifth with rests between, and ends on an eighth rest.
  p.tracks.push_back({Bass(0.55f, 0.55f),
                      "D3 8 R 8 A3 8 D3 8 R 8 D3 8 A3 8 R 8 | G2 8 R 8 D3 8 G2 8 R 8 G2 8 D3 8 R 8 |"
                      "D3 8 R 8 A3 8 D3 8 R 8 D3 8 A3 8 R 8 | A2 8 R 8 E3 8 A2 8 R 8 A2 8 E3 8 R 8 |"
                      "Bb2 8 R 8 F3 8 Bb2 8 R 8 Bb2 8 F3 8 R 8 | C3 8 R 8 G3 8 C3 8 R 8 C3 8 G3 8 R 8 |"
                      "D3 8 R 8 A3 8 D3 8 R 8 D3 8 A3 8 R 8 | A2 8 R 8 E3 8 A2 8 R 8 A2 8 E3 8 R 8"});
  Instrument stab = Pluck(0.5f, 0.1f, 0.1f, 1800.0f, 0.15f);
  stab.gate = 0.4f;
  p.tracks.push_back({stab,
                      "R 4 F4 4 R 4 F4 4 | R 4 G4 4 R 4 G4 4 | R 4 F4 4 R 4 F4 4 | R 4 E4 4 R 4 E4 4 |"
                      "R 4 F4 4 R 4 F4 4 | R 4 E4 4 R 4 E4 4 | R 4 F4 4 R 4 F4 4 | R 4 E4 4 R 4 E4 4"});
  p.tracks.push_back({stab,
                      "R 4 A4 4 R 4 A4 4 | R 4 B4 4 R 4 B4 4 | R 4 A4 4 R 4 A4 4 | R 4 C5 4 R 4 C5 4 |"
                      "R 4 Bb4 4 R 4 Bb4 4 | R 4 G4 4 R 4 G4 4 | R 4 A4 4 R 4 A4 4 | R 4 C#5 4 R 4 C#5 4"});
  Instrument drip{.wave = Wave::Triangle, .env = {0.002f, 0.06f, 0.0f, 0.05f}, .volume = 0.16f,
                  .gate = 0.8f, .echo = 0.6f};
  // The empty bars at the end are needed: without the last two the track would be 24 beats long,
  // which does not divide 32, and Render would throw.
  p.tracks.push_back({drip,
                      "R 4. E6>B6 16 R 16 R 2 | R 1 | R 2 R 8 A6>E7 16 R 16 R 4 | R 1 |"
                      "R 1 | R 4 D6>A6 16 R 16 R 8 R 2 | R 1 | R 1"});
  p.tracks.push_back({Hat(0.08f), "R 8 C9 8 R 8 C9 8 R 8 C9 8 R 8 C9 8"});
  p.tracks.push_back({Brush(0.12f), "R 4 C7 4 R 4 C7 4"});
  p.tracks.push_back({Kick(0.4f), "A3>A1 16 R 8. R 4 A3>A1 16 R 8. R 4"});
  return p;
}

}  // namespace Content::Sounds
