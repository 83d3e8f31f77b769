#pragma once
// What the benchmarks over one prepared scene share: the scene itself, made at first use and kept
// to the end of the program, and the plain-vector reference for filling a control with its texts.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

// The program's one `Scene`, made by the first benchmark that asks (not timed) and dropped by the
// program before the application under it closes.
template <class Scene>
class SharedScene {
 public:
  static Scene& get() {
    if (!made) made = std::make_unique<Scene>();
    return *made;
  }
  static void drop() { made.reset(); }

 private:
  static inline std::unique_ptr<Scene> made;
};

// Copies `texts` into a fresh std::vector each iteration; freeing the copies is not timed.
template <class Text>
void CopyTextsIntoVector(benchmark::State& state, const std::vector<Text>& texts) {
  for (auto _ : state) {
    std::vector<Text> copy;
    for (const Text& text : texts) copy.push_back(text);
    benchmark::DoNotOptimize(copy.data());
    state.PauseTiming();
    copy.clear();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * int64_t(texts.size()));
}
