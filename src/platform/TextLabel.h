#pragma once
#include <string>

#include "platform/GameObject.h"

namespace Engine {

enum class TextAlign : int32_t { Left = 0, Center = 1, Right = 2 };

// UTF-8 text in the 8 px pixel font. The object's position is the anchor: horizontally by
// `align` (left edge, centre, right edge), vertically the centre of the block of lines.
class TextLabel : public Component {
 public:
  TextLabel() = default;
  explicit TextLabel(std::string t, TextAlign a = TextAlign::Center, Color c = Color{1, 1, 1, 1}, int sortingOrder = 0)
      : text(std::move(t)), color(c), align(a), order(sortingOrder) {}

  std::string text;
  Color color{1, 1, 1, 1};
  TextAlign align = TextAlign::Center;
  int order = 0;
  // Wrap lines longer than this many pixels (0: only explicit "\n" breaks).
  int wrapWidth = 0;
  // Draw a 1 px dark outline so the text reads over any background.
  bool outline = false;
  Color outlineColor = Color::Hex(0x14101e);
  // Integer scale of the glyphs (1 = 8 px font).
  int scale = 1;
};

}  // namespace Engine
