#include "content/Sprites.h"

#include <algorithm>
#include <iterator>

namespace Content {
namespace {

// The art is drawn by tools/art/make_sprites.py, which also writes this table sorted by name.
#include "sprites/SpriteTable.inc"

// A loud magenta and black checker, so a missing picture is noticed at once.
// clang-format off
static const char* placeholder_xpm[] = {
    "8 8 2 1",
    "m c #ff00ff",
    "k c #000000",
    "mmmmkkkk",
    "mmmmkkkk",
    "mmmmkkkk",
    "mmmmkkkk",
    "kkkkmmmm",
    "kkkkmmmm",
    "kkkkmmmm",
    "kkkkmmmm",
};
// clang-format on
const Engine::Image kPlaceholder{"placeholder", placeholder_xpm};

const Engine::Image* Find(std::string_view name) {
  auto end = std::end(kSpriteImages);
  auto before = [](const Engine::Image& img, std::string_view n) { return std::string_view(img.name) < n; };
  auto it = std::lower_bound(std::begin(kSpriteImages), end, name, before);
  return it != end && it->name == name ? &*it : nullptr;
}

}  // namespace

const Engine::Image* SpriteImage(std::string_view name) {
  const Engine::Image* img = Find(name);
  return img ? img : &kPlaceholder;
}

bool HasSprite(std::string_view name) {
  return Find(name) != nullptr;
}

std::vector<std::string_view> SpriteNames() {
  std::vector<std::string_view> names;
  names.reserve(std::size(kSpriteImages));
  for (const Engine::Image& img : kSpriteImages) names.emplace_back(img.name);
  return names;
}

}  // namespace Content
