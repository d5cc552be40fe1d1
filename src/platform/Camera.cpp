#include "platform/Camera.h"

namespace Engine {

namespace {
int screenWidth = 540;
int screenHeight = 960;
}  // namespace

int Screen::width() { return screenWidth; }
int Screen::height() { return screenHeight; }

void Screen::Set(int w, int h) {
  // A minimised window can report 0: keep at least one pixel so the maths never divides by 0.
  screenWidth = w > 0 ? w : 1;
  screenHeight = h > 0 ? h : 1;
}

}  // namespace Engine
