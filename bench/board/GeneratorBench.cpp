// Floor generation: one floor of each level with its tile objects (what a floor change costs),
// the same floor without objects (the algorithm alone), and the objects alone as the baseline;
// then, over many seeded floors per level, how often the route has to be drawn again and how
// long routes get.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "board/TileController.h"
#include "board/TileGenerator.h"
#include "board/TileUtility.h"
#include "content/templates/TileTemplates.h"
#include "core/GameDefine.h"
#include "core/LevelConfigurator.h"
#include "core/ValueManager.h"
#include "platform/Random.h"
#include "platform/Scene.h"

namespace {

using Script::ModeSelect;
using Script::ValueManager;
using Script::AdventureScene::LevelConfigurator;
using Script::AdventureScene::TileGenerator;

// The last floor of a level: the most mines it asks for.
void GoToLastFloor(ModeSelect level) {
  ValueManager::SetModeSelect(level);
  ValueManager::Init();
  const uint32_t last = LevelConfigurator::GetClearFloorNum();
  for (uint32_t f = 1; f < last; ++f) ValueManager::IncreaseFloorNum();
}

ModeSelect Level(const benchmark::State& state) {
  return static_cast<ModeSelect>(state.range(0));
}

void BM_GenerateFloorWithObjects(benchmark::State& state) {
  GoToLastFloor(Level(state));
  Engine::Scene scene("Adventure");
  scene.Activate();
  auto& generator = scene.CreateObject("Generator").AddComponent<TileGenerator>();
  generator.tileTemplates = Content::TileTemplates();
  for (auto _ : state) {
    generator.Generate(LevelConfigurator::GetMineNum(), LevelConfigurator::GetRowTileNum(),
                       LevelConfigurator::GetColumnTileNum());
    benchmark::DoNotOptimize(ValueManager::GetTileControllers());
  }
  generator.DestroyTileObjects();
  ValueManager::Init();
}

void BM_GenerateFloorAlgorithmOnly(benchmark::State& state) {
  GoToLastFloor(Level(state));
  TileGenerator generator;
  for (auto _ : state) {
    generator.SetFloorSize(LevelConfigurator::GetMineNum(), LevelConfigurator::GetRowTileNum(),
                           LevelConfigurator::GetColumnTileNum());
    auto tiles = generator.CreateTileContainers();
    benchmark::DoNotOptimize(tiles.data());
  }
}

// Baseline: making and destroying the floor's tile objects, with no generation at all.
void BM_TileObjectsOnly(benchmark::State& state) {
  GoToLastFloor(Level(state));
  Engine::Scene scene("Adventure");
  scene.Activate();
  const auto& tileTemplate = *Content::TileTemplates()[static_cast<size_t>(LevelConfigurator::GetTileName())];
  const uint32_t r = LevelConfigurator::GetRowTileNum(), c = LevelConfigurator::GetColumnTileNum();
  std::vector<Engine::GameObject*> objects;
  for (auto _ : state) {
    for (auto* o : objects) scene.Destroy(*o);
    objects.clear();
    for (uint32_t i = 0; i < c; ++i)
      for (uint32_t j = 0; j < r; ++j)
        objects.push_back(&scene.Instantiate(tileTemplate, Engine::Vec3{j * 24.0f, -(i * 24.0f), 0}));
    benchmark::DoNotOptimize(objects.data());
  }
  for (auto* o : objects) scene.Destroy(*o);
}

// One GUID-keyed shuffle of a floor's worth of mine candidates: the share of the algorithm that
// goes into making GUIDs and sorting by them.
void BM_MineCandidateShuffle(benchmark::State& state) {
  std::vector<uint32_t> input(static_cast<size_t>(state.range(0)));
  for (uint32_t i = 0; i < input.size(); ++i) input[i] = i;
  for (auto _ : state) benchmark::DoNotOptimize(Script::Tile::TileUtility::Shuffle(input).data());
}

// Over 100,000 seeded floors of a level (its floors in turn): how many floors drew the route
// more than once, the most attempts one floor took, and the longest kept route (safety tiles
// included) and longest drawn walk.
void BM_RetryAndRouteStatistics(benchmark::State& state) {
  constexpr uint32_t FLOORS = 100000;
  const ModeSelect level = Level(state);
  uint64_t repeated = 0, attempts = 0, maxAttempts = 0, longestKept = 0, longestDrawn = 0;
  for (auto _ : state) {
    Engine::Random::SeedProcess(static_cast<uint64_t>(level) * 1000003u);
    ValueManager::SetModeSelect(level);
    ValueManager::Init();
    const uint32_t clearFloor = LevelConfigurator::GetClearFloorNum();
    TileGenerator generator;
    for (uint32_t n = 0; n < FLOORS; ++n) {
      if (ValueManager::GetFloorNum() > clearFloor) ValueManager::Init();
      generator.SetFloorSize(LevelConfigurator::GetMineNum(), LevelConfigurator::GetRowTileNum(),
                             LevelConfigurator::GetColumnTileNum());
      generator.CreateTileContainers();
      attempts += generator._attemptNum;
      if (generator._attemptNum > 1) ++repeated;
      maxAttempts = std::max<uint64_t>(maxAttempts, generator._attemptNum);
      longestKept = std::max<uint64_t>(longestKept, generator._routeLength);
      // A walk on its own, to see the longest any attempt draws.
      const auto walk = generator.CreateRootToGoal(generator.DecideStartIndex(), generator._indexGoal);
      longestDrawn = std::max<uint64_t>(longestDrawn, walk.size());
      ValueManager::IncreaseFloorNum();
    }
    Engine::Random::UnseedProcess();
  }
  state.counters["floors"] = FLOORS;
  state.counters["repeated_floors"] = static_cast<double>(repeated);
  state.counters["mean_attempts"] = static_cast<double>(attempts) / FLOORS;
  state.counters["max_attempts"] = static_cast<double>(maxAttempts);
  state.counters["longest_kept_route"] = static_cast<double>(longestKept);
  state.counters["longest_drawn_route"] = static_cast<double>(longestDrawn);
  ValueManager::Init();
}

#define DIBO_LEVELS ->Arg(1)->Arg(2)->Arg(3)->Arg(4)

BENCHMARK(BM_GenerateFloorWithObjects) DIBO_LEVELS->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GenerateFloorAlgorithmOnly) DIBO_LEVELS->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TileObjectsOnly) DIBO_LEVELS->Unit(benchmark::kMicrosecond);
// About the candidates of an Easy and an Ex floor.
BENCHMARK(BM_MineCandidateShuffle)->Arg(60)->Arg(190)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RetryAndRouteStatistics) DIBO_LEVELS->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
