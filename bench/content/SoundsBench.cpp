// Synthesis time of the game's sounds: each piece alone, and all of them as at a cold start.
#include <benchmark/benchmark.h>

#include "content/sounds/Pieces.h"

namespace {

using Content::Sounds::AllPieces;
using Content::Sounds::Render;

void BM_RenderPiece(benchmark::State& state) {
  const auto& entry = AllPieces()[static_cast<size_t>(state.range(0))];
  state.SetLabel(std::string(entry.name));
  const Content::Sounds::Piece piece = entry.make();
  size_t samples = 0;
  for (auto _ : state) {
    auto out = Render(piece);
    samples = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["seconds"] = static_cast<double>(samples) / Content::Sounds::SAMPLE_RATE;
}
BENCHMARK(BM_RenderPiece)->DenseRange(0, 15)->Unit(benchmark::kMillisecond);

void BM_RenderAll(benchmark::State& state) {
  for (auto _ : state) {
    for (const auto& entry : AllPieces()) {
      auto out = Render(entry.make());
      benchmark::DoNotOptimize(out.data());
    }
  }
}
BENCHMARK(BM_RenderAll)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
