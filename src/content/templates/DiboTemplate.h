#pragma once
#include "platform/Scene.h"

namespace Content {

// The character Dibo: DiboController and its clip player on the root; the body "Sprite" with
// its animations (StateType 0 waiting, 5 falling, 7 hungry, 8 sparking); the sixteen arrows just
// outside the tile edge (plain names: active arrows, "...Active" names: select arrows); the
// number bubble "Speech" with "Num"; the stamina mark "DsvAlert"; the recovery sparkle wired to
// recoverAnimator; the eight spark flashes, one on each neighbouring tile, wired to
// sparkSpriteList in the order left-up, up, right-up, left, right, left-down, down, right-down.
const Engine::Template& DiboTemplate();

}  // namespace Content
