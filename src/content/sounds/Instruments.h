#pragma once
#include "content/sounds/Synth.h"

// The few instruments the pieces share, so the music of every scene sounds of one band.
namespace Content::Sounds::Instruments {

// A soft thump: a triangle that drops two octaves at once.
inline Instrument Kick(float volume) {
  return {.wave = Wave::Triangle, .env = {0.002f, 0.05f, 0.0f, 0.03f}, .volume = volume,
          .gate = 0.5f};
}

// A closed hat: a short tick of bright noise.
inline Instrument Hat(float volume) {
  return {.wave = Wave::Noise, .env = {0.001f, 0.015f, 0.0f, 0.015f}, .volume = volume,
          .gate = 0.2f, .lowpass = 7000.0f};
}

// A brushed snare: duller noise that lasts a little longer.
inline Instrument Brush(float volume) {
  return {.wave = Wave::Noise, .env = {0.002f, 0.05f, 0.0f, 0.04f}, .volume = volume,
          .gate = 0.3f, .lowpass = 3500.0f};
}

// A round bass that stops short, leaving room for the groove.
inline Instrument Bass(float volume, float gate) {
  return {.wave = Wave::Triangle, .env = {0.004f, 0.3f, 0.6f, 0.04f}, .volume = volume,
          .gate = gate};
}

// A plucked pulse with a quick decay, for chords and broken chords.
inline Instrument Pluck(float duty, float volume, float decay, float lowpass, float echo) {
  return {.wave = Wave::Square, .duty = duty, .env = {0.003f, decay, 0.0f, 0.06f},
          .volume = volume, .gate = 0.9f, .lowpass = lowpass, .echo = echo};
}

}  // namespace Content::Sounds::Instruments
