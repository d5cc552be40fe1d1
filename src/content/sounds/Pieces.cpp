/*
 * Maps each piece's name to the function that builds it. Callers look through one shared table and
 * call an entry's make to get a fresh Piece, which Render turns into samples.
 */
#include "content/sounds/Pieces.h"

namespace Content::Sounds {

const std::vector<PieceEntry>& AllPieces() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid; no piece is composed here.
  static const std::vector<PieceEntry> pieces = {
      {"decide", Decide},
      {"bgm_menu", BgmMenu},
      {"bgm_tutorial", BgmTutorial},
      {"bgm_dig", BgmDig},
      {"to_next", ToNext},
      {"game_over_fell", GameOverFell},
      {"recover", Recover},
      {"clear", Clear},
      {"dig", Dig},
      {"set_ng", SetNg},
      {"unset_ng", UnsetNg},
      {"dibo_recover", DiboRecover},
      {"fall", Fall},
      {"hungry", Hungry},
      {"spark", Spark},
      {"move", Move},
  };
  return pieces;
}

}  // namespace Content::Sounds
