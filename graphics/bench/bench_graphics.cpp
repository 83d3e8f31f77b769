// Fills, same-format copies, alpha blending and region operations of the image contexts, each
// beside memset/memcpy of the same bytes and beside pixman doing the same job.

#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "graphics/image_context.h"

namespace {

// An image of the given bits per pixel (8: cube indexes, 16: 5-6-5, 32: 24-bit colour in 4 bytes)
// with its buffer in 32-bit words, as pixman wants it.
struct Surface {
  Surface(int width, int height, int bitsPerPixel, uint32_t flags = 0)
      : words(size_t(width) * height * (bitsPerPixel / 8) / 4 + 1) {
    image.depth = bitsPerPixel == 32 ? 24 : bitsPerPixel;
    image.bytesPerPixel = bitsPerPixel / 8;
    image.wrap(width, height, reinterpret_cast<uint8_t*>(words.data()), nullptr, flags);
  }
  size_t bytes() const { return size_t(image.width) * image.height * image.bytesPerPixel; }
  int strideWords() const { return image.width * image.bytesPerPixel / 4; }

  std::vector<uint32_t> words;
  GrImage image;
};

void Sizes(benchmark::internal::Benchmark* bench) {
  for (int bpp : {8, 16, 32}) {
    bench->Args({640, 480, bpp});
    bench->Args({1920, 1080, bpp});
  }
}

void BM_FillRegion(benchmark::State& state) {
  Surface surface(int(state.range(0)), int(state.range(1)), int(state.range(2)));
  auto context = GrNewImageContext(surface.image);
  context->setForeground(0x336699);
  GrRegion all;
  all.setRect(0, 0, surface.image.width, surface.image.height);
  for (auto _ : state) {
    context->fillRegion(all);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(surface.bytes()));
}
BENCHMARK(BM_FillRegion)->Apply(Sizes);

void BM_Memset(benchmark::State& state) {
  Surface surface(int(state.range(0)), int(state.range(1)), int(state.range(2)));
  for (auto _ : state) {
    std::memset(surface.image.pixels, 0x5A, surface.bytes());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(surface.bytes()));
}
BENCHMARK(BM_Memset)->Apply(Sizes);

void BM_PixmanFill(benchmark::State& state) {
  Surface surface(int(state.range(0)), int(state.range(1)), int(state.range(2)));
  for (auto _ : state) {
    // A depth pixman has no fill for returns at once: timing that would compare with nothing.
    if (!pixman_fill(surface.words.data(), surface.strideWords(), int(state.range(2)), 0, 0,
                     surface.image.width, surface.image.height, 0x5A5A5A5A)) {
      state.SkipWithError("pixman does not fill at this depth");
      return;
    }
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(surface.bytes()));
}
BENCHMARK(BM_PixmanFill)->Apply(Sizes);

void BM_DrawImage(benchmark::State& state) {
  Surface surface(int(state.range(0)), int(state.range(1)), int(state.range(2)));
  Surface source(int(state.range(0)), int(state.range(1)), int(state.range(2)));
  auto context = GrNewImageContext(surface.image);
  const GrRect all{0, 0, surface.image.width, surface.image.height};
  for (auto _ : state) {
    context->drawImage(all, source.image, 0, 0);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(surface.bytes()));
}
BENCHMARK(BM_DrawImage)->Apply(Sizes);

void BM_DrawImageDirect(benchmark::State& state) {
  Surface surface(int(state.range(0)), int(state.range(1)), int(state.range(2)));
  Surface source(int(state.range(0)), int(state.range(1)), int(state.range(2)));
  auto context = GrNewImageContext(surface.image);
  const GrRect all{0, 0, surface.image.width, surface.image.height};
  for (auto _ : state) {
    context->drawImageDirect(all, source.image, 0, 0);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(surface.bytes()));
}
BENCHMARK(BM_DrawImageDirect)->Apply(Sizes);

void BM_Memcpy(benchmark::State& state) {
  Surface surface(int(state.range(0)), int(state.range(1)), int(state.range(2)));
  Surface source(int(state.range(0)), int(state.range(1)), int(state.range(2)));
  for (auto _ : state) {
    std::memcpy(surface.image.pixels, source.image.pixels, surface.bytes());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(surface.bytes()));
}
BENCHMARK(BM_Memcpy)->Apply(Sizes);

// pixman's blt copies 16 and 32 bpp only and returns at once, having copied nothing, at 8 bpp; an
// 8-bit copy goes through the source operator between two 8-bit images instead, which copies the
// same bytes row by row.
class PixmanCopy {
 public:
  PixmanCopy(Surface& source, Surface& target) : source_(source), target_(target) {
    if (source.image.bytesPerPixel != 1) return;
    const int stride = source.strideWords() * 4;
    sourceImage_ = pixman_image_create_bits(PIXMAN_a8, source.image.width, source.image.height,
                                            source.words.data(), stride);
    targetImage_ = pixman_image_create_bits(PIXMAN_a8, target.image.width, target.image.height,
                                            target.words.data(), stride);
  }
  ~PixmanCopy() {
    if (sourceImage_) pixman_image_unref(sourceImage_);
    if (targetImage_) pixman_image_unref(targetImage_);
  }
  PixmanCopy(const PixmanCopy&) = delete;
  PixmanCopy& operator=(const PixmanCopy&) = delete;

  // False when pixman refused the copy.
  bool operator()() {
    const int width = target_.image.width, height = target_.image.height;
    if (sourceImage_) {
      pixman_image_composite32(PIXMAN_OP_SRC, sourceImage_, nullptr, targetImage_, 0, 0, 0, 0, 0,
                               0, width, height);
      return true;
    }
    const int bpp = target_.image.bytesPerPixel * 8;
    return pixman_blt(source_.words.data(), target_.words.data(), source_.strideWords(),
                      target_.strideWords(), bpp, bpp, 0, 0, 0, 0, width, height);
  }

 private:
  Surface& source_;
  Surface& target_;
  pixman_image_t* sourceImage_ = nullptr;
  pixman_image_t* targetImage_ = nullptr;
};

void BM_PixmanBlt(benchmark::State& state) {
  Surface surface(int(state.range(0)), int(state.range(1)), int(state.range(2)));
  Surface source(int(state.range(0)), int(state.range(1)), int(state.range(2)));
  std::memset(source.words.data(), 0x5A, source.words.size() * 4);
  PixmanCopy copy(source, surface);
  for (auto _ : state) {
    if (!copy()) {
      state.SkipWithError("pixman does not copy at this depth");
      return;
    }
    benchmark::ClobberMemory();
  }
  // The copy did the work timed: the target holds the source's bytes.
  if (std::memcmp(surface.image.pixels, source.image.pixels, surface.bytes()) != 0)
    state.SkipWithError("pixman's copy left other bytes");
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(surface.bytes()));
}
BENCHMARK(BM_PixmanBlt)->Apply(Sizes);

// A premultiplied RGBA picture with a varied alpha plane.
struct AlphaPicture {
  AlphaPicture(int width, int height) : source(width, height, 32) {
    alpha.resize(size_t(width) * height);
    source.image.wrap(width, height, source.image.pixels, alpha.data(), GrImageHasAlpha);
    for (size_t i = 0; i < alpha.size(); ++i) {
      const uint32_t a = (i * 7) & 0xFF;
      alpha[i] = static_cast<uint8_t>(a);
      const uint32_t c = (i * 2654435761u) >> 8;
      const uint32_t r = (c & 0xFF) * a / 256, g = ((c >> 8) & 0xFF) * a / 256,
                     b = ((c >> 16) & 0xFF) * a / 256;
      // Red in the low byte for the graphics layer; pixman reads the same word as a8r8g8b8, so
      // it sees the channels exchanged, which costs it nothing.
      source.words[i] = r | g << 8 | b << 16 | a << 24;
    }
  }
  Surface source;
  std::vector<uint8_t> alpha;
};

void AlphaSizes(benchmark::internal::Benchmark* bench) {
  bench->Args({640, 480});
  bench->Args({1920, 1080});
}

void BlendBench(benchmark::State& state, int bitsPerPixel, GrBlendFlags flags) {
  const int width = int(state.range(0)), height = int(state.range(1));
  Surface surface(width, height, bitsPerPixel);
  AlphaPicture picture(width, height);
  auto context = GrNewImageContext(surface.image);
  const GrRect all{0, 0, width, height};
  for (auto _ : state) {
    context->drawImageAlpha(all, &picture.source.image, 0, 0, flags);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * width * height);
}

void BM_DrawImageAlpha32(benchmark::State& state) {
  BlendBench(state, 32, GrBlendFlags{1, 0, 0, 0});
}
BENCHMARK(BM_DrawImageAlpha32)->Apply(AlphaSizes);

void BM_DrawImageAlpha16Dithered(benchmark::State& state) {
  BlendBench(state, 16, GrBlendFlags{1, 1, 0, 0});
}
BENCHMARK(BM_DrawImageAlpha16Dithered)->Apply(AlphaSizes);

void PixmanOver(benchmark::State& state, pixman_format_code_t format, int bitsPerPixel) {
  const int width = int(state.range(0)), height = int(state.range(1));
  Surface surface(width, height, bitsPerPixel);
  AlphaPicture picture(width, height);
  pixman_image_t* source = pixman_image_create_bits(PIXMAN_a8r8g8b8, width, height,
                                                    picture.source.words.data(), width * 4);
  pixman_image_t* target = pixman_image_create_bits(format, width, height, surface.words.data(),
                                                    width * bitsPerPixel / 8);
  for (auto _ : state) {
    pixman_image_composite32(PIXMAN_OP_OVER, source, nullptr, target, 0, 0, 0, 0, 0, 0, width,
                             height);
    benchmark::ClobberMemory();
  }
  pixman_image_unref(source);
  pixman_image_unref(target);
  state.SetItemsProcessed(int64_t(state.iterations()) * width * height);
}

void BM_PixmanOver32(benchmark::State& state) { PixmanOver(state, PIXMAN_x8r8g8b8, 32); }
BENCHMARK(BM_PixmanOver32)->Apply(AlphaSizes);

void BM_PixmanOver16(benchmark::State& state) { PixmanOver(state, PIXMAN_r5g6b5, 16); }
BENCHMARK(BM_PixmanOver16)->Apply(AlphaSizes);

// Window-like rectangles: a few hundred overlapping boxes of a 1920 x 1080 screen.
std::vector<GrRect> Windows(int count, uint32_t seed) {
  std::mt19937 random(seed);
  std::vector<GrRect> rects;
  for (int i = 0; i < count; ++i) {
    const int x = int(random() % 1800), y = int(random() % 1000);
    const int w = 20 + int(random() % 400), h = 16 + int(random() % 300);
    rects.push_back({x, y, x + w, y + h});
  }
  return rects;
}

void BM_RegionOperations(benchmark::State& state) {
  const std::vector<GrRect> a = Windows(int(state.range(0)), 1);
  const std::vector<GrRect> b = Windows(int(state.range(0)), 2);
  for (auto _ : state) {
    GrRegion first, second, result;
    for (const GrRect& rect : a) first.uniteRect(rect);
    for (const GrRect& rect : b) second.uniteRect(rect);
    result.assign(first);
    result.subtract(second);
    result.assign(first);
    result.intersect(second);
    result.unite(second);
    benchmark::DoNotOptimize(result.bandCount());
  }
}
BENCHMARK(BM_RegionOperations)->Arg(100)->Arg(300);

void BM_PixmanRegion(benchmark::State& state) {
  const std::vector<GrRect> a = Windows(int(state.range(0)), 1);
  const std::vector<GrRect> b = Windows(int(state.range(0)), 2);
  for (auto _ : state) {
    pixman_region32_t first, second, result;
    pixman_region32_init(&first);
    pixman_region32_init(&second);
    pixman_region32_init(&result);
    for (const GrRect& r : a)
      pixman_region32_union_rect(&first, &first, r.x1, r.y1, r.x2 - r.x1, r.y2 - r.y1);
    for (const GrRect& r : b)
      pixman_region32_union_rect(&second, &second, r.x1, r.y1, r.x2 - r.x1, r.y2 - r.y1);
    pixman_region32_subtract(&result, &first, &second);
    pixman_region32_intersect(&result, &first, &second);
    pixman_region32_union(&result, &result, &second);
    benchmark::DoNotOptimize(pixman_region32_n_rects(&result));
    pixman_region32_fini(&first);
    pixman_region32_fini(&second);
    pixman_region32_fini(&result);
  }
}
BENCHMARK(BM_PixmanRegion)->Arg(100)->Arg(300);

}  // namespace

BENCHMARK_MAIN();
