// The multi-line text widget over a text of about a million units in 20,000 lines, wrapped at 600
// pixels, on the memory screen at 32 bits a pixel, each case beside its reference in the same run:
//   setText and the first layout    beside an ICU line-break walk plus the font's width sums
//                                   (target: within 3 times);
//   a one-page scroll at the start  beside drawText16 of the same visible rows (within 2 times,
//   and at the end                  the end as fast as the start);
//   select all with its repaint     beside one page repaint;
//   one character typed in the      beside one page repaint (within 2 times: no recount of the
//   middle and taken back           whole text);
//   search for a word near the end  beside icu::StringSearch at the same strength (within 2).

#include <benchmark/benchmark.h>
#include <unicode/brkiter.h>
#include <unicode/coll.h>
#include <unicode/stsearch.h>
#include <unicode/tblcoll.h>

#include <memory>
#include <string>

#include "graphics/context.h"
#include "graphics/window.h"
#include "toolkit/bench/made_font.h"
#include "toolkit/bench/memory_screen_app.h"
#include "toolkit/controls/text/text.h"
#include "toolkit/draw/font.h"
#include "toolkit/layout/scrollbar.h"
#include "toolkit/windows/composite.h"
#include "toolkit/windows/root_window.h"

namespace {

constexpr int kClassicTheme = 2;
constexpr int kLines = 20000;
constexpr int32_t kWrapWidth = 600;
constexpr int32_t kHeight = 400;
// Margins of the widget, left and right.
constexpr int32_t kMargins = 6;

// Lines of 5 to 95 units of words, a million units in all, the longest wrapping; the word
// searched for comes once, near the end.
std::u16string longText() {
  std::u16string text;
  uint32_t seed = 7;
  for (int line = 0; line < kLines; ++line) {
    seed = seed * 1103515245 + 12345;
    const uint32_t target = 5 + (seed >> 8) % 91;
    std::u16string row;
    while (row.size() < target) {
      seed = seed * 1103515245 + 12345;
      const uint32_t letters = (seed >> 8) % 9 + 1;
      for (uint32_t k = 0; k < letters; ++k) row.push_back(char16_t(u'a' + (seed >> (k + 3)) % 26));
      row.push_back(u' ');
    }
    if (line == kLines - 5) row += u"needleword ";
    text += row;
    text.push_back(u'\n');
  }
  return text;
}

FXUnicodeString asString(const std::u16string& units) {
  return FXUnicodeString::fromUtf16N(units.data(), int32_t(units.size()));
}

struct Scene {
  FXFont* font = MadeFont::instance().font.get();
  MemoryScreenApp opened{grtest::kHeadless32, kClassicTheme};
  std::u16string units = longText();
  FXUnicodeString content = asString(units);
  FXComposite* window = nullptr;
  FXText* text = nullptr;

  Scene() {
    window = new FXComposite(opened.app->getRootWindow(), 0, 0, 0, 640, 480);
    text = new FXText(window, nullptr, 0, TextWordWrap, 0, 0, 640, kHeight);
    text->setFont(font);
    window->create();
    window->show();
    window->position(0, 0, 640, 480);
    const int32_t bar = text->verticalScrollbar()->getDefaultWidth();
    text->position(0, 0, kWrapWidth + kMargins + bar, kHeight);
    text->setText(content);
    UpdateAndShowTree(window);
    settle();
  }
  void settle() {
    if (text->getFlags() & FXWindow::FlagNeedsLayout) text->layout();
    MemoryScreenApp::paintExposes();
  }
  void repaintPage() {
    text->update();
    settle();
  }
  static Scene& instance();
};

std::unique_ptr<Scene> made;

Scene& Scene::instance() {
  if (!made) made = std::make_unique<Scene>();
  return *made;
}

void Fx_SetText(benchmark::State& state) {
  Scene& scene = Scene::instance();
  for (auto _ : state) {
    scene.text->setText(scene.content);
    scene.text->layout();
    benchmark::DoNotOptimize(scene.text->getRowCount());
  }
  state.counters["rows"] = scene.text->getRowCount();
  scene.settle();
}

// The same text cut at the line-break iterator's boundaries, each piece measured by the font.
void Ref_LineBreaksAndWidths(benchmark::State& state) {
  Scene& scene = Scene::instance();
  icu::BreakIterator* breaks = scene.opened.app->getLineBreakIterator();
  const icu::UnicodeString alias(false, reinterpret_cast<const UChar*>(scene.units.data()),
                                 int32_t(scene.units.size()));
  for (auto _ : state) {
    breaks->setText(alias);
    int64_t sum = 0;
    for (int32_t from = 0, to = breaks->next(); to != icu::BreakIterator::DONE;
         from = to, to = breaks->next())
      sum += scene.font->getTextWidth(scene.units.data() + from, to - from);
    benchmark::DoNotOptimize(sum);
  }
}

// One page down and back up again, at the start or at the end of the text: two page scrolls.
void scrollPages(benchmark::State& state, bool atEnd) {
  Scene& scene = Scene::instance();
  const int32_t page = scene.text->getViewportHeight();
  const int32_t bottom = scene.text->getViewportHeight() - scene.text->getContentHeight();
  const int32_t first = atEnd ? bottom + page : 0;
  scene.text->setPosition(0, first);
  scene.settle();
  for (auto _ : state) {
    scene.text->setPosition(0, first - page);
    scene.settle();
    scene.text->setPosition(0, first);
    scene.settle();
  }
  state.SetItemsProcessed(state.iterations() * 2);
}

void Fx_ScrollPageAtStart(benchmark::State& state) { scrollPages(state, false); }
void Fx_ScrollPageAtEnd(benchmark::State& state) { scrollPages(state, true); }

// The visible rows drawn with their cells filled, straight on the window's context, twice.
void Ref_DrawText16Rows(benchmark::State& state) {
  Scene& scene = Scene::instance();
  scene.text->setPosition(0, 0);
  scene.settle();
  GrContext& context = *scene.text->platformWindow()->getContext();
  GrFont* font = scene.font->getGrFont();
  const int32_t ascent = scene.font->getFontAscent();
  const int32_t rowHeight = scene.font->getFontHeight();
  const int32_t rows = scene.text->getShownRowCount();
  for (auto _ : state) {
    for (int pass = 0; pass < 2; ++pass) {
      for (int32_t row = 0; row < rows; ++row) {
        const int32_t start = scene.text->visibleRowStart(row);
        const int32_t end = scene.text->visibleRowStart(row + 1);
        context.drawText16(3, 2 + row * rowHeight + ascent,
                           reinterpret_cast<const uint16_t*>(scene.units.data() + start),
                           end - start, font, 0);
      }
    }
  }
  state.SetItemsProcessed(state.iterations() * 2);
}

void Fx_SelectAllAndRepaint(benchmark::State& state) {
  Scene& scene = Scene::instance();
  scene.text->setPosition(0, 0);
  scene.settle();
  for (auto _ : state) {
    scene.text->selectWholeText(false);
    scene.settle();
    scene.text->dropSelection(false);
    scene.settle();
  }
  state.SetItemsProcessed(state.iterations() * 2);
}

void Ref_RepaintPage(benchmark::State& state) {
  Scene& scene = Scene::instance();
  scene.text->setPosition(0, 0);
  scene.settle();
  for (auto _ : state) {
    scene.repaintPage();
    scene.repaintPage();
  }
  state.SetItemsProcessed(state.iterations() * 2);
}

// A character typed in the middle of the text and deleted again, each with its repaint.
void Fx_TypeInTheMiddle(benchmark::State& state) {
  Scene& scene = Scene::instance();
  const int32_t middle = scene.text->getLength() / 2;
  scene.text->setCursorPos(middle, false);
  scene.text->scrollToPosition(middle);
  scene.settle();
  const FXUnicodeString typed = FXUnicodeString::fromUtf16(u"x");
  for (auto _ : state) {
    scene.text->insertText(middle, typed, false);
    scene.settle();
    scene.text->removeText(middle, 1, false);
    scene.settle();
  }
  state.SetItemsProcessed(state.iterations() * 2);
}

void Ref_RepaintPageInTheMiddle(benchmark::State& state) {
  Scene& scene = Scene::instance();
  scene.text->scrollToPosition(scene.text->getLength() / 2);
  scene.settle();
  for (auto _ : state) {
    scene.repaintPage();
    scene.repaintPage();
  }
  state.SetItemsProcessed(state.iterations() * 2);
}

const FXUnicodeString& needle() {
  static const FXUnicodeString word = FXUnicodeString::fromUtf16(u"needleword");
  return word;
}

void Fx_SearchNearTheEnd(benchmark::State& state) {
  Scene& scene = Scene::instance();
  for (auto _ : state) benchmark::DoNotOptimize(scene.text->findText(needle(), 0, 0));
}

void Ref_StringSearch(benchmark::State& state) {
  Scene& scene = Scene::instance();
  auto* collator = dynamic_cast<icu::RuleBasedCollator*>(scene.opened.app->getCollator());
  collator->setStrength(icu::Collator::IDENTICAL);
  const icu::UnicodeString alias(false, reinterpret_cast<const UChar*>(scene.units.data()),
                                 int32_t(scene.units.size()));
  for (auto _ : state) {
    UErrorCode status = U_ZERO_ERROR;
    icu::StringSearch search(needle().unicodeString(), alias, collator, nullptr, status);
    benchmark::DoNotOptimize(search.first(status));
  }
}

}  // namespace

BENCHMARK(Fx_SetText)->Unit(benchmark::kMillisecond);
BENCHMARK(Ref_LineBreaksAndWidths)->Unit(benchmark::kMillisecond);
BENCHMARK(Fx_ScrollPageAtStart)->Unit(benchmark::kMicrosecond);
BENCHMARK(Fx_ScrollPageAtEnd)->Unit(benchmark::kMicrosecond);
BENCHMARK(Ref_DrawText16Rows)->Unit(benchmark::kMicrosecond);
BENCHMARK(Fx_SelectAllAndRepaint)->Unit(benchmark::kMicrosecond);
BENCHMARK(Ref_RepaintPage)->Unit(benchmark::kMicrosecond);
BENCHMARK(Fx_TypeInTheMiddle)->Unit(benchmark::kMicrosecond);
BENCHMARK(Ref_RepaintPageInTheMiddle)->Unit(benchmark::kMicrosecond);
BENCHMARK(Fx_SearchNearTheEnd)->Unit(benchmark::kMillisecond);
BENCHMARK(Ref_StringSearch)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  made.reset();
  benchmark::Shutdown();
  return 0;
}
