// Word layout over a text of 100,000 words: the first layout (splitting at the line-break
// iterator's boundaries, measuring every word, packing the lines) beside re-wrapping the same
// words at another width, which only adds stored widths. Re-wrapping should take at most a fifth
// of the first layout's time.

#include <benchmark/benchmark.h>

#include <string>

#include "toolkit/app/app.h"
#include "toolkit/bench/made_font.h"
#include "toolkit/draw/word_layout.h"

namespace {

constexpr int kWordCount = 100000;

// Words of 1 to 12 letters, a line feed after about every 60.
FXUnicodeString longText() {
  std::u16string text;
  uint32_t seed = 2024;
  for (int i = 0; i < kWordCount; ++i) {
    seed = seed * 1103515245 + 12345;
    const uint32_t letters = (seed >> 8) % 12 + 1;
    for (uint32_t k = 0; k < letters; ++k)
      text.push_back(char16_t(u'a' + (seed >> (k % 16)) % 26));
    text.push_back((seed >> 20) % 60 == 0 ? u'\n' : u' ');
  }
  return FXUnicodeString::fromUtf16N(text.data(), int32_t(text.size()));
}

// The application lends its line-break iterator.
struct Setting {
  FXApp application;
  FXFont* font = MadeFont::instance().font.get();
  FXUnicodeString text = longText();
};

Setting& setting() {
  static Setting made;
  return made;
}

void WordLayout_FirstLayout(benchmark::State& state) {
  Setting& s = setting();
  for (auto _ : state) {
    FXWordLayout layout(&s.application, s.font);
    layout.setText(s.text);
    layout.layout(600);
    benchmark::DoNotOptimize(layout.getLines().data());
  }
  state.SetItemsProcessed(state.iterations() * kWordCount);
}

void WordLayout_Rewrap(benchmark::State& state) {
  Setting& s = setting();
  FXWordLayout layout(&s.application, s.font);
  layout.setText(s.text);
  layout.layout(600);
  int32_t width = 600;
  for (auto _ : state) {
    width = width == 600 ? 400 : 600;
    layout.layout(width);
    benchmark::DoNotOptimize(layout.getLines().data());
  }
  state.SetItemsProcessed(state.iterations() * kWordCount);
}

BENCHMARK(WordLayout_FirstLayout)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(WordLayout_Rewrap)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
