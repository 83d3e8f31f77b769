// The rich-text engine over a 2,000-paragraph markup text with links and tables: parsing with
// measuring beside ICU's line-break iteration over the same plain text (within 3 times), laying
// out again at a new width, placing only (within 1 time of that iteration), and drawing one
// 800 x 600 page beside the graphics layer's drawText16 of the same glyphs (within 2 times).
// The application runs on the memory screen; pictures go into an off-screen image.

#include <benchmark/benchmark.h>
#include <unicode/brkiter.h>

#include <cstdint>
#include <string>

#include "graphics/context.h"
#include "graphics/testing/memory_screen.h"
#include "toolkit/app/app.h"
#include "toolkit/draw/font.h"
#include "toolkit/draw/image.h"
#include "toolkit/draw/paint_device.h"
#include "toolkit/tests/open_display.h"
#include "widgets/richtext/text_layout.h"

namespace {

constexpr int kParagraphs = 2000;
constexpr int kPageWidth = 800;
constexpr int kPageHeight = 600;

FXApp& application() {
  static FXApp* app = [] {
    grtest::PrepareHeadlessScreen(grtest::kHeadless32);
    auto* made = new FXApp;
    openDisplayWithDefaults(*made);
    made->create();
    return made;
  }();
  return *app;
}

const FXUnicodeString& markup() {
  static const FXUnicodeString text = [] {
    std::u16string out;
    for (int i = 0; i < kParagraphs; ++i) {
      out += u"Paragraph with a <link url=x>link to follow</link>, some <b>bold words</b> and "
             u"enough plain text to wrap over more than one line of the page when it is narrow.\n";
      if (i % 20 == 19)
        out += u"<table>\n<row>\n<col>Name</col>\n<col>A cell with a few words in it</col>\n"
               u"</row>\n<row>\n<col>Size</col>\n<col>1,234 MB</col>\n</row>\n</table>\n";
    }
    return FXUnicodeString::fromUtf16N(out.data(), int32_t(out.size()));
  }();
  return text;
}

FXVTextLayout& parsedLayout() {
  static FXVTextLayout* layout = [] {
    auto* made = new FXVTextLayout(&application());
    made->parse(markup());
    made->layout(kPageWidth);
    return made;
  }();
  return *layout;
}

void BM_IcuLineBreaks(benchmark::State& state) {
  icu::BreakIterator* breaks = application().getLineBreakIterator();
  const FXUnicodeString& plain = parsedLayout().getText();
  int64_t boundaries = 0;
  for (auto _ : state) {
    breaks->setText(plain.unicodeString());
    for (int32_t at = breaks->first(); at != icu::BreakIterator::DONE; at = breaks->next())
      ++boundaries;
  }
  benchmark::DoNotOptimize(boundaries);
}
BENCHMARK(BM_IcuLineBreaks)->Unit(benchmark::kMillisecond);

void BM_ParseAndMeasure(benchmark::State& state) {
  FXVTextLayout layout(&application());
  for (auto _ : state) {
    layout.parse(markup());
    benchmark::DoNotOptimize(layout.layout(kPageWidth));
  }
}
BENCHMARK(BM_ParseAndMeasure)->Unit(benchmark::kMillisecond);

void BM_RelayoutAtNewWidth(benchmark::State& state) {
  FXVTextLayout& layout = parsedLayout();
  int flip = 0;
  for (auto _ : state) benchmark::DoNotOptimize(layout.layout((flip ^= 1) ? 640 : kPageWidth));
  layout.layout(kPageWidth);
}
BENCHMARK(BM_RelayoutAtNewWidth)->Unit(benchmark::kMillisecond);

FXImage& page() {
  static FXImage* image = [] {
    auto* made = new FXImage(&application(), nullptr, 0, kPageWidth, kPageHeight);
    made->create();
    return made;
  }();
  return *image;
}

void BM_DrawPage(benchmark::State& state) {
  FXVTextLayout& layout = parsedLayout();
  for (auto _ : state) {
    auto dc = FXPaintDevice::forDrawable(&page());
    layout.draw(dc.get(), FXRectangle(0, 0, kPageWidth, kPageHeight), false);
  }
}
BENCHMARK(BM_DrawPage)->Unit(benchmark::kMicrosecond);

// The same segments' units of the page's lines, drawn opaque in the normal font where the layout
// put them.
void BM_DrawText16Reference(benchmark::State& state) {
  FXVTextLayout& layout = parsedLayout();
  const FXUnicodeString& plain = layout.getText();
  const auto* units = reinterpret_cast<const uint16_t*>(plain.array());
  FXFont* font = layout.getNormalFont();
  for (auto _ : state) {
    auto dc = FXPaintDevice::forDrawable(&page());
    dc->setTextFont(font);
    GrContext* context = dc->getContext();
    for (const FXVTextLayout::line& ln : layout.getLines()) {
      const int32_t bottom = static_cast<uint16_t>(ln.bottom);
      if (bottom - ln.height >= kPageHeight) break;
      for (int32_t i = ln.firstSegment; i <= ln.lastSegment; ++i) {
        const FXVTextLayout::segment& s = layout.getSegments()[i];
        if (s.end > s.start)
          context->drawText16(s.x, bottom - ln.height + ln.ascent, units + s.start,
                              uint32_t(s.end - s.start), font->getGrFont(), 0);
      }
    }
  }
}
BENCHMARK(BM_DrawText16Reference)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
