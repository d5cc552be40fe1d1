#pragma once

namespace Script::AdventureScene {

// When tracing: one "floor" line for the floor just generated, with its size, stairs, mines
// and recovery items, so a scripted or recorded run can be followed tile by tile.
void TraceFloor();

}  // namespace Script::AdventureScene
