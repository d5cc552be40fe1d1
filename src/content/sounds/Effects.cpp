// The one-shot sounds and jingles. Lengths are written as notes at the piece's tempo; a fast
// tempo makes the short values ("32", "64") the few tens of milliseconds an effect needs.
#include "content/sounds/Instruments.h"
#include "content/sounds/Pieces.h"

namespace Content::Sounds {

using namespace Instruments;

namespace {

Piece OneShot(float bpm, float peakDb) {
  Piece p;
  p.bpm = bpm;
  p.peakDb = peakDb;
  return p;
}

// A short bright blip, the voice of most effects.
Instrument Blip(float duty, float volume, float decay, float lowpass) {
  return {.wave = Wave::Square, .duty = duty, .env = {0.002f, decay, 0.0f, 0.04f},
          .volume = volume, .gate = 1.0f, .lowpass = lowpass};
}

}  // namespace

// A touch confirmed: two quick rising notes, friendly rather than loud.
Piece Decide() {
  Piece p = OneShot(240.0f, -6.0f);
  p.tracks.push_back({Blip(0.25f, 0.5f, 0.07f, 5000.0f), "A5 32 E6 8"});
  p.tracks.push_back({Blip(0.5f, 0.25f, 0.06f, 2000.0f), "A4 32 E5 8"});
  return p;
}

// The iris closes on the way to the next floor: steps down a broken chord, then one up.
Piece ToNext() {
  Piece p = OneShot(160.0f, -4.0f);
  p.echoBeats = 0.5f;
  p.echoFeedback = 0.25f;
  Instrument step = Blip(0.5f, 0.45f, 0.12f, 3000.0f);
  step.echo = 0.3f;
  p.tracks.push_back({step, "G5 16 E5 16 C5 16 G4 16 C5 8"});
  p.tracks.push_back({Bass(0.35f, 0.8f), "G4 16 E4 16 C4 16 G3 16 C4 8"});
  Instrument whoosh{.wave = Wave::Noise, .env = {0.05f, 0.3f, 0.3f, 0.1f}, .volume = 0.12f,
                    .gate = 0.9f, .lowpass = 2500.0f};
  p.tracks.push_back({whoosh, "C8>C6 4."});
  return p;
}

// Game over after a fall: a quick tumble down the scale, then a sad cadence in A minor.
Piece GameOverFell() {
  Piece p = OneShot(120.0f, -3.0f);
  p.echoBeats = 0.75f;
  p.echoFeedback = 0.3f;
  Instrument lead{.wave = Wave::Square, .duty = 0.25f, .env = {0.004f, 0.3f, 0.55f, 0.25f},
                  .volume = 0.4f, .gate = 0.9f, .vibratoDepth = 0.25f, .vibratoRate = 5.5f,
                  .vibratoDelay = 0.15f, .lowpass = 2400.0f, .echo = 0.3f};
  p.tracks.push_back({lead,
                      "A5 32 G5 32 F5 32 E5 32 D5 32 C5 32 B4 32 A4 32 | R 8 C5 8 B4 8 G#4 8 |"
                      "A4 2"});
  Instrument bass{.wave = Wave::Triangle, .env = {0.01f, 0.6f, 0.5f, 0.3f}, .volume = 0.5f,
                  .gate = 0.95f};
  p.tracks.push_back({bass, "R 4 | F3 4 E3 4 | A2 2"});
  return p;
}

// A recovery item picked up: a happy rising major third and fifth with a sparkle on top.
Piece Recover() {
  Piece p = OneShot(180.0f, -4.0f);
  p.echoBeats = 0.5f;
  p.echoFeedback = 0.25f;
  Instrument lead = Blip(0.25f, 0.45f, 0.15f, 4000.0f);
  lead.echo = 0.25f;
  p.tracks.push_back({lead, "E5 16 G5 16 C6 8"});
  p.tracks.push_back({{.wave = Wave::Triangle, .env = {0.003f, 0.2f, 0.0f, 0.06f},
                       .volume = 0.4f, .gate = 1.0f},
                      "C5 16 E5 16 G5 8"});
  p.tracks.push_back({Blip(0.125f, 0.12f, 0.05f, 7000.0f), "R 8 E7 32 G7 32 C8 16"});
  return p;
}

// The clear jingle: a bright fanfare in C, up the chord, through F and G, home to a held C.
Piece Clear() {
  Piece p = OneShot(140.0f, -3.0f);
  p.echoBeats = 0.5f;
  p.echoFeedback = 0.25f;
  Instrument lead{.wave = Wave::Square, .duty = 0.25f, .env = {0.004f, 0.25f, 0.6f, 0.3f},
                  .volume = 0.4f, .gate = 0.92f, .vibratoDepth = 0.2f, .vibratoRate = 6.0f,
                  .vibratoDelay = 0.12f, .lowpass = 4500.0f, .echo = 0.25f};
  p.tracks.push_back({lead, "G4 16 C5 16 E5 16 G5 16 | C6 8. A5 16 B5 8 D6 8 | E6 2"});
  Instrument second{.wave = Wave::Square, .duty = 0.5f, .env = {0.004f, 0.25f, 0.5f, 0.3f},
                    .volume = 0.22f, .gate = 0.92f, .lowpass = 2200.0f};
  p.tracks.push_back({second, "E4 16 G4 16 C5 16 E5 16 | A5 8. F5 16 D5 8 G5 8 | G5 2"});
  Instrument bass{.wave = Wave::Triangle, .env = {0.004f, 0.4f, 0.6f, 0.3f}, .volume = 0.5f,
                  .gate = 0.9f};
  p.tracks.push_back({bass, "C3 4 | F2 8. F2 16 G2 8 G2 8 | C3 2"});
  p.tracks.push_back({Brush(0.2f), "R 4 | C7 8. C7 16 C7 8 C7 8 | R 2"});
  Instrument cymbal{.wave = Wave::Noise, .env = {0.002f, 0.35f, 0.0f, 0.2f}, .volume = 0.1f,
                    .gate = 1.0f, .lowpass = 8000.0f};
  p.tracks.push_back({cymbal, "R 4 | R 2 | C9 2"});
  return p;
}

// Dibo digs: a crunchy burst of noise falling in pitch, over a low thud, with a crumble after.
Piece Dig() {
  Piece p = OneShot(240.0f, -3.0f);
  Instrument crunch{.wave = Wave::Noise, .env = {0.002f, 0.07f, 0.15f, 0.05f}, .volume = 0.7f,
                    .gate = 0.9f, .lowpass = 6000.0f};
  p.tracks.push_back({crunch, "C8>C6 8"});
  p.tracks.push_back({{.wave = Wave::Noise, .env = {0.002f, 0.03f, 0.0f, 0.03f}, .volume = 0.35f,
                       .gate = 1.0f, .lowpass = 4000.0f},
                      "R 16 G7>C6 16"});
  p.tracks.push_back({Kick(0.7f), "E4>E2 16"});
  p.tracks.push_back({Blip(0.5f, 0.2f, 0.04f, 1200.0f), "G3>C3 16"});
  return p;
}

// An Ng mark set: a little pop upwards.
Piece SetNg() {
  Piece p = OneShot(240.0f, -5.0f);
  p.tracks.push_back({Blip(0.25f, 0.5f, 0.05f, 5000.0f), "D5>A5 32 D6 32"});
  p.tracks.push_back({{.wave = Wave::Triangle, .env = {0.002f, 0.05f, 0.0f, 0.04f},
                       .volume = 0.4f, .gate = 1.0f},
                      "D4>A4 32 D5 32"});
  return p;
}

// An Ng mark removed: the same pop, downwards.
Piece UnsetNg() {
  Piece p = OneShot(240.0f, -5.0f);
  p.tracks.push_back({Blip(0.25f, 0.5f, 0.05f, 5000.0f), "D6 32 A5>D5 32"});
  p.tracks.push_back({{.wave = Wave::Triangle, .env = {0.002f, 0.05f, 0.0f, 0.04f},
                       .volume = 0.4f, .gate = 1.0f},
                      "D5 32 A4>D4 32"});
  return p;
}

// The character's own recovery: a soft twinkle.
Piece DiboRecover() {
  Piece p = OneShot(200.0f, -5.0f);
  p.echoBeats = 0.5f;
  p.echoFeedback = 0.3f;
  Instrument twinkle{.wave = Wave::Triangle, .env = {0.002f, 0.12f, 0.0f, 0.05f},
                     .volume = 0.5f, .gate = 1.0f, .echo = 0.4f};
  p.tracks.push_back({twinkle, "C6 32 G6 32 E6 32 C7 16"});
  p.tracks.push_back({Blip(0.125f, 0.12f, 0.08f, 6000.0f), "R 32 C7 32 G7 32 E7 16"});
  return p;
}

// Dibo falls into a hole: a wobbling whistle down three octaves and a soft landing.
Piece Fall() {
  Piece p = OneShot(160.0f, -3.0f);
  Instrument whistle{.wave = Wave::Square, .duty = 0.5f, .env = {0.01f, 0.5f, 0.6f, 0.05f},
                     .volume = 0.4f, .gate = 1.0f, .vibratoDepth = 0.6f, .vibratoRate = 11.0f,
                     .vibratoDelay = 0.0f, .lowpass = 2200.0f};
  p.tracks.push_back({whistle, "C6>C3 2"});
  p.tracks.push_back({{.wave = Wave::Noise, .env = {0.002f, 0.06f, 0.0f, 0.05f}, .volume = 0.4f,
                       .gate = 1.0f, .lowpass = 2500.0f},
                      "R 2 C6>C4 8"});
  p.tracks.push_back({Kick(0.6f), "R 2 E3>E1 8"});
  return p;
}

// Dibo collapses from hunger: three drooping sighs and a tummy rumble.
Piece Hungry() {
  Piece p = OneShot(150.0f, -4.0f);
  Instrument sigh{.wave = Wave::Square, .duty = 0.5f, .env = {0.01f, 0.3f, 0.6f, 0.08f},
                  .volume = 0.35f, .gate = 0.9f, .vibratoDepth = 0.3f, .vibratoRate = 6.0f,
                  .vibratoDelay = 0.05f, .lowpass = 1400.0f};
  p.tracks.push_back({sigh, "A4>G4 8 G4>E4 8 E4>A3 4"});
  p.tracks.push_back({{.wave = Wave::Triangle, .env = {0.01f, 0.3f, 0.6f, 0.08f},
                       .volume = 0.3f, .gate = 0.9f},
                      "A3>G3 8 G3>E3 8 E3>A2 4"});
  Instrument rumble{.wave = Wave::Noise, .env = {0.05f, 0.3f, 0.5f, 0.15f}, .volume = 0.5f,
                    .gate = 0.9f, .lowpass = 350.0f};
  p.tracks.push_back({rumble, "R 4 G2>C2 4"});
  return p;
}

// A spark: a bright sparkle running up two octaves with a fizz behind it.
Piece Spark() {
  Piece p = OneShot(150.0f, -4.0f);
  p.echoBeats = 0.25f;
  p.echoFeedback = 0.35f;
  Instrument sparkle = Blip(0.25f, 0.4f, 0.08f, 6000.0f);
  sparkle.echo = 0.4f;
  p.tracks.push_back({sparkle, "C6 64 E6 64 G6 64 C7 64 E7 64 G7 64 C8 16"});
  p.tracks.push_back({{.wave = Wave::Triangle, .env = {0.003f, 0.15f, 0.2f, 0.05f},
                       .volume = 0.35f, .gate = 1.0f},
                      "C5>C6 8"});
  p.tracks.push_back({{.wave = Wave::Noise, .env = {0.005f, 0.1f, 0.0f, 0.06f}, .volume = 0.12f,
                       .gate = 1.0f, .lowpass = 9000.0f},
                      "C9 8"});
  return p;
}

// A step: a soft, short tick, quiet because it plays on every move.
Piece Move() {
  Piece p = OneShot(240.0f, -14.0f);
  p.tracks.push_back({{.wave = Wave::Triangle, .env = {0.001f, 0.015f, 0.0f, 0.012f},
                       .volume = 0.6f, .gate = 1.0f},
                      "G6>D6 32"});
  p.tracks.push_back({{.wave = Wave::Noise, .env = {0.001f, 0.004f, 0.0f, 0.005f},
                       .volume = 0.2f, .gate = 1.0f, .lowpass = 5000.0f},
                      "C8 32"});
  return p;
}

}  // namespace Content::Sounds
