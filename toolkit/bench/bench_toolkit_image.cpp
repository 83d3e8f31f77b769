// Resampling a 1024 x 768 RGBA image to 640 x 480 beside pixman scaling the same pixels. The
// image's filter averages every source pixel into the result (an area-averaging box), so it is
// set beside pixman's bilinear filter, the common quick reference that reads 4 source pixels a
// result pixel, and beside pixman's separable box convolution, which does the same work as ours.

#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cstdint>
#include <optional>
#include <random>
#include <vector>

#include "toolkit/app/app.h"
#include "toolkit/core/memory.h"
#include "toolkit/draw/image.h"

namespace {

constexpr int kSourceWidth = 1024;
constexpr int kSourceHeight = 768;
constexpr int kTargetWidth = 640;
constexpr int kTargetHeight = 480;

// Random RGBA pixels, as 32-bit words for pixman and as bytes for the image.
std::vector<uint32_t> samplePixels() {
  std::vector<uint32_t> words(size_t(kSourceWidth) * kSourceHeight);
  std::mt19937 random(7);
  for (uint32_t& word : words) word = random();
  return words;
}

void BM_ImageResample(benchmark::State& state) {
  const std::vector<uint32_t> source = samplePixels();
  const size_t bytes = source.size() * 4;
  FXApp app;
  std::optional<FXImage> image;
  for (auto _ : state) {
    // A fresh source image each round, made outside the timing.
    state.PauseTiming();
    uint8_t* pixels = nullptr;
    fxmemdup(&pixels, bytes, source.data());
    image.emplace(&app, pixels, ImageAlpha | ImageOwned, kSourceWidth, kSourceHeight);
    state.ResumeTiming();
    image->resample(kTargetWidth, kTargetHeight);
    benchmark::DoNotOptimize(image->getData());
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * kTargetWidth * kTargetHeight);
}
BENCHMARK(BM_ImageResample)->Unit(benchmark::kMicrosecond);

// pixman's SRC composite of the whole source onto the whole target through a scaling transform.
void PixmanScale(benchmark::State& state, pixman_filter_t filter, bool boxKernel) {
  std::vector<uint32_t> source = samplePixels();
  std::vector<uint32_t> target(size_t(kTargetWidth) * kTargetHeight);
  pixman_image_t* from = pixman_image_create_bits(PIXMAN_a8r8g8b8, kSourceWidth, kSourceHeight,
                                                  source.data(), kSourceWidth * 4);
  pixman_image_t* to = pixman_image_create_bits(PIXMAN_a8r8g8b8, kTargetWidth, kTargetHeight,
                                                target.data(), kTargetWidth * 4);
  const pixman_fixed_t scaleX = pixman_double_to_fixed(double(kSourceWidth) / kTargetWidth);
  const pixman_fixed_t scaleY = pixman_double_to_fixed(double(kSourceHeight) / kTargetHeight);
  pixman_transform_t transform;
  pixman_transform_init_scale(&transform, scaleX, scaleY);
  pixman_image_set_transform(from, &transform);
  pixman_fixed_t* parameters = nullptr;
  int count = 0;
  if (boxKernel) {
    // Impulse reconstruction and a box as wide as the scale: each result pixel averages the
    // source pixels it covers, with 16 sub-pixel phases.
    parameters = pixman_filter_create_separable_convolution(
        &count, scaleX, scaleY, PIXMAN_KERNEL_IMPULSE, PIXMAN_KERNEL_IMPULSE, PIXMAN_KERNEL_BOX,
        PIXMAN_KERNEL_BOX, 4, 4);
  }
  pixman_image_set_filter(from, filter, parameters, count);
  for (auto _ : state) {
    // The same pause as the image's round, so that both sides carry its cost.
    state.PauseTiming();
    state.ResumeTiming();
    pixman_image_composite32(PIXMAN_OP_SRC, from, nullptr, to, 0, 0, 0, 0, 0, 0, kTargetWidth,
                             kTargetHeight);
    benchmark::ClobberMemory();
  }
  free(parameters);
  pixman_image_unref(from);
  pixman_image_unref(to);
  state.SetItemsProcessed(int64_t(state.iterations()) * kTargetWidth * kTargetHeight);
}

void BM_PixmanScaleBilinear(benchmark::State& state) {
  PixmanScale(state, PIXMAN_FILTER_BILINEAR, false);
}
BENCHMARK(BM_PixmanScaleBilinear)->Unit(benchmark::kMicrosecond);

void BM_PixmanScaleBox(benchmark::State& state) {
  PixmanScale(state, PIXMAN_FILTER_SEPARABLE_CONVOLUTION, true);
}
BENCHMARK(BM_PixmanScaleBox)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
