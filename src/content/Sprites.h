#pragma once
#include <string_view>
#include <vector>

#include "platform/Sprite.h"

namespace Content {

// The game's pixel art by name (see docs/sprites.md for the names). An unknown name gives a
// loud magenta placeholder, so a missing picture shows instead of crashing.
const Engine::Image* SpriteImage(std::string_view name);
bool HasSprite(std::string_view name);
std::vector<std::string_view> SpriteNames();

}  // namespace Content
