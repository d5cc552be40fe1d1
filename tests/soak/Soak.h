#pragma once
// An automatic player of the whole game: it drives Engine::Runtime with the game's own content
// through the game's own inputs (taps on the buttons it finds in the scene, keys, controller
// buttons and axes), at random from a seed, and with `route` set it walks the hidden mine-free
// route in the adventure (through the scene's auto triggers) so that runs reach the deeper
// floors and the clear screen. After every fixed step it checks what must always hold.
#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace Soak {

struct Report {
  uint64_t steps = 0;
  uint64_t floors = 0;     // floors reached beyond the first of a run
  uint64_t clears = 0;     // arrivals at the clear screen
  uint64_t gameOvers = 0;  // falls and collapses
  uint64_t retires = 0;    // adventures left for the menu
  uint64_t taps = 0, keys = 0, buttons = 0, routeSteps = 0;
  uint32_t deepestFloor = 0;
  std::map<std::string, uint64_t> stepsInScene;  // every scene visited, with its fixed steps
  std::set<std::string> levelsPlayed;
  std::vector<std::string> failures;  // invariant breaks and errors, the first few
  uint64_t failureCount = 0;

  std::string Summary() const;
};

class Player {
 public:
  Player(uint64_t seed, bool route);
  ~Player();
  Player(const Player&) = delete;
  Player& operator=(const Player&) = delete;

  // Plays this many more fixed steps (one fixed step per rendered frame).
  void Run(uint64_t steps);
  const Report& Result() const { return report_; }

 private:
  struct World;
  void Act();
  void ActInAdventure();
  void Tap();
  void Check();
  void Fail(const std::string& what);

  std::unique_ptr<World> world_;
  std::mt19937_64 rng_;
  bool route_;
  Report report_;
};

}  // namespace Soak
