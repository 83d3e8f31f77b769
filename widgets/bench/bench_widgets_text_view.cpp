// Scrolling a 5,000-line text view by one line, beside a memcpy of the viewport's bytes plus
// drawing one line of text through the graphics layer (the least a scroll can cost: move the
// pixels, draw what came in); a step should stay within 2 times the reference. On the memory
// screen at 640x480x32. Counters: the pixels the view painted per step and the content height
// the view reports.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "graphics/context.h"
#include "toolkit/bench/memory_screen_app.h"
#include "toolkit/draw/font.h"
#include "toolkit/draw/paint_device.h"
#include "toolkit/layout/scrollbar.h"
#include "toolkit/windows/composite.h"
#include "widgets/richtext/text_view.h"

namespace {

constexpr int32_t kViewWidth = 400;
constexpr int32_t kViewHeight = 300;
constexpr int kLines = 5000;
constexpr size_t kBytesPerPixel = 4;
const char16_t kLine[] = u"Line of a long report: a few words with a number 12345 at the end";

class TopLevel : public FXComposite {
 public:
  using FXComposite::FXComposite;
};

// Counts the pixels it paints: a line step should paint a line's band, not the viewport.
class CountingTextView : public FXVTextView {
 public:
  using FXVTextView::FXVTextView;
  void paint(FXPaintDevice* device, const FXRectangle& area) override {
    paintedPixels += int64_t(area.w) * area.h;
    FXVTextView::paint(device, area);
  }
  int64_t paintedPixels = 0;
};

FXUnicodeString report() {
  std::u16string text;
  for (int i = 0; i < kLines; ++i) {
    text += kLine;
    text += u'\n';
  }
  return FXUnicodeString::fromUtf16N(text.data(), int32_t(text.size()));
}

// One application over the memory screen with the text view shown, laid out and painted.
class TextViewScene {
 public:
  TextViewScene() : opened(grtest::kHeadless32) {
    auto* top = new TopLevel(&*opened.app, nullptr, 0, 0, 0, kViewWidth, kViewHeight);
    view = new CountingTextView(top, nullptr, 0, 0, 0, 0, kViewWidth, kViewHeight);
    view->setText(report());
    top->create();
    top->show();
    UpdateAndShowTree(top);
    MemoryScreenApp::paintExposes();
  }
  // Down by one line, back to the top past the end.
  void scrollByLine() {
    int32_t next = view->getYPosition() - view->verticalScrollbar()->getLine();
    if (next < view->getViewportHeight() - view->getContentHeight()) next = 0;
    view->setPosition(0, next);
    MemoryScreenApp::paintExposes();
  }

  MemoryScreenApp opened;
  CountingTextView* view = nullptr;
};

// Made on first use and dropped before the program's statics go, the screen's among them.
std::unique_ptr<TextViewScene> made;

TextViewScene& scene() {
  if (!made) made = std::make_unique<TextViewScene>();
  return *made;
}

void Fxv_TextViewScrollByLine(benchmark::State& state) {
  TextViewScene& shown = scene();
  const int64_t before = shown.view->paintedPixels;
  for (auto _ : state) shown.scrollByLine();
  state.counters["pixels"] = benchmark::Counter(double(shown.view->paintedPixels - before),
                                                benchmark::Counter::kAvgIterations);
  state.counters["content"] = shown.view->getContentHeight();
}

// The reference: the viewport's bytes copied once, and one line drawn into the view.
void Ref_MemcpyViewportAndDrawLine(benchmark::State& state) {
  TextViewScene& shown = scene();
  const size_t bytes = size_t(kViewWidth) * kViewHeight * kBytesPerPixel;
  std::vector<uint8_t> from(bytes, 0x5a);
  std::vector<uint8_t> to(bytes);
  FXFont* font = shown.view->getLayout()->getNormalFont();
  const auto* units = reinterpret_cast<const uint16_t*>(kLine);
  const uint32_t count = uint32_t(std::char_traits<char16_t>::length(kLine));
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), bytes);
    benchmark::ClobberMemory();
    auto dc = FXPaintDevice::forWindow(shown.view);
    dc->setTextFont(font);
    dc->getContext()->drawText16(4, 4 + font->getFontHeight(), units, count, font->getGrFont(), 0);
  }
}

}  // namespace

BENCHMARK(Fxv_TextViewScrollByLine);
BENCHMARK(Ref_MemcpyViewportAndDrawLine);

int main(int argc, char** argv) {
  return RunBenchmarksThenDrop(argc, argv, [] { made.reset(); });
}
