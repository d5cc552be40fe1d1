#pragma once
#include <string_view>
#include <vector>

#include "content/sounds/Synth.h"

// Every sound and piece of music of the game, written as notes (docs/sounds.md).
namespace Content::Sounds {

struct PieceEntry {
  std::string_view name;
  Piece (*make)();
};

// The table of every piece by name, in the order of docs/sounds.md.
const std::vector<PieceEntry>& AllPieces();

// Music (Music.cpp).
Piece BgmMenu();
Piece BgmTutorial();
Piece BgmDig();

// Effects and jingles (Effects.cpp).
Piece Decide();
Piece ToNext();
Piece GameOverFell();
Piece Recover();
Piece Clear();
Piece Dig();
Piece SetNg();
Piece UnsetNg();
Piece DiboRecover();
Piece Fall();
Piece Hungry();
Piece Spark();
Piece Move();

}  // namespace Content::Sounds
