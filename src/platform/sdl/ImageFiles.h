#pragma once
#include <SDL.h>

#include <filesystem>
#include <string>

namespace Frontend {

// The game's pictures are XPM arrays compiled into the program; screenshots are written as PNG.
// Both are small enough formats to read and write here, which keeps image libraries (and the
// dozen decoders they bring along) out of the game.

// An ARGB8888 surface of the picture (the caller frees it), or null with `error` saying what is
// wrong. Colours are "#RGB", "#RRGGBB", "#RRRRGGGGBBBB" or "None" (transparent).
SDL_Surface* DecodeXpm(const char* const* xpm, std::string& error);

// Writes an ARGB8888 surface as an 8-bit RGB PNG (the screen is opaque); false with `error` when
// the file cannot be written. The pixel data is stored, not compressed: screenshots are for tests
// and people, and the writer stays a page long.
bool WritePng(SDL_Surface* surface, const std::filesystem::path& file, std::string& error);

}  // namespace Frontend
