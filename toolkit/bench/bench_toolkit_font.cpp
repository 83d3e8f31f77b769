// The toolkit font's text width beside the graphics font it wraps, over 10,000 file names of a
// directory listing: the list and file views measure every name on each layout.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "graphics/font.h"
#include "toolkit/bench/made_font.h"
#include "toolkit/draw/font.h"

namespace {

constexpr int kNameCount = 10000;

// Names of the kinds a rescue medium lists: backups, volumes, photos, system files.
std::vector<std::u16string> fileNames() {
  static const char16_t* const stems[] = {u"backup-", u"IMG_", u"report_final_", u"setup",
                                          u"kernel", u"Thumbs", u"very_long_file_name_part_",
                                          u"photo", u"data", u"README"};
  static const char16_t* const suffixes[] = {u".vmi", u".jpg", u".pdf", u".exe", u".img",
                                             u".db", u"", u".jpeg", u".csv.bak", u".txt"};
  std::vector<std::u16string> names;
  uint32_t seed = 12345;
  for (int i = 0; i < kNameCount; ++i) {
    seed = seed * 1103515245 + 12345;
    std::u16string name = stems[(seed >> 8) % 10];
    for (uint32_t n = (seed >> 12) % 100000 + 1; n != 0; n /= 10)
      name.push_back(char16_t(u'0' + n % 10));
    name += suffixes[(seed >> 20) % 10];
    names.push_back(std::move(name));
  }
  return names;
}

void Fx_GetTextWidth(benchmark::State& state) {
  const std::vector<std::u16string> names = fileNames();
  const FXFont& font = *MadeFont::instance().font;
  for (auto _ : state) {
    int64_t total = 0;
    for (const std::u16string& name : names)
      total += font.getTextWidth(name.data(), int32_t(name.size()));
    benchmark::DoNotOptimize(total);
  }
  state.SetItemsProcessed(state.iterations() * kNameCount);
}

void Gr_TextWidth16(benchmark::State& state) {
  const std::vector<std::u16string> names = fileNames();
  GrFont& font = *MadeFont::instance().font->getGrFont();
  for (auto _ : state) {
    int64_t total = 0;
    for (const std::u16string& name : names)
      total +=
          font.textWidth16(reinterpret_cast<const uint16_t*>(name.data()), uint32_t(name.size()));
    benchmark::DoNotOptimize(total);
  }
  state.SetItemsProcessed(state.iterations() * kNameCount);
}

BENCHMARK(Fx_GetTextWidth)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(Gr_TextWidth16)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
