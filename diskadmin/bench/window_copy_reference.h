#pragma once
// The reference of the disk views' repaint benchmarks: one copy of a 32-bit window's bytes.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace diskbench {

inline void copyWindowBytes(benchmark::State& state, int32_t width, int32_t height) {
  const size_t bytes = size_t(width) * size_t(height) * 4;
  std::vector<uint8_t> from(bytes, 0x5a), to(bytes);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), bytes);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
}

}  // namespace diskbench
