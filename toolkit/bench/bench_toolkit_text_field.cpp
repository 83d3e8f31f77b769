// Typing 10,000 characters into a focused text field, then walking the cursor back across them,
// on the memory screen at 32 bits a pixel: every key goes through the field's key handling and
// the exposes it leaves are painted, as the event loop would. Beside it, the graphics layer
// filling the field's text area and drawing the visible text with drawText16, which is what
// redrawing the visible line costs at least.
// Target: each key's work within 3 times the reference.

#include <benchmark/benchmark.h>

#include <memory>

#include "graphics/window.h"
#include "toolkit/app/event.h"
#include "toolkit/bench/made_font.h"
#include "toolkit/bench/memory_screen_app.h"
#include "toolkit/controls/text_field.h"
#include "toolkit/controls/text_field_keys.h"
#include "toolkit/draw/font.h"
#include "toolkit/windows/composite.h"
#include "toolkit/windows/root_window.h"

namespace {

constexpr int kClassicTheme = 2;
constexpr int kKeys = 10000;
constexpr int kFieldWidth = 400;
constexpr int kFieldHeight = 24;

// A field on a window covering the memory screen, created, shown and holding the focus.
struct TypingScene {
  FXFont* font = MadeFont::instance().font.get();
  MemoryScreenApp opened{grtest::kHeadless32, kClassicTheme};
  FXComposite* window = nullptr;
  FXTextField* field = nullptr;
  FXEvent event;

  TypingScene() {
    window = new FXComposite(opened.app->getRootWindow(), 0, 0, 0, 640, 480);
    field = new FXTextField(window, 60, nullptr, 0, 0x1000, 20, 20, kFieldWidth, kFieldHeight);
    field->setFont(font);
    window->create();
    window->show();
    window->position(0, 0, 640, 480);
    UpdateAndShowTree(window);
    field->setFocus();
    MemoryScreenApp::paintExposes();
    event.type = MsgKeyPress;
  }
  // One key press as the dispatcher hands it over, then its exposes painted.
  void press(uint32_t code, char16_t unit) {
    event.code = code;
    event.text = unit != 0 ? FXUnicodeString::fromChar(unit) : FXUnicodeString();
    field->handle(field->getApp(), fxsel(MsgKeyPress, 0), &event);
    if (field->getFlags() & FXWindow::FlagNeedsLayout) field->layout();
    MemoryScreenApp::paintExposes();
  }
  void typeAll() {
    for (int i = 0; i < kKeys; ++i) press(u'a' + char16_t(i % 26), u'a' + char16_t(i % 26));
  }

  static TypingScene& instance();
};

std::unique_ptr<TypingScene> made;

TypingScene& TypingScene::instance() {
  if (!made) made = std::make_unique<TypingScene>();
  return *made;
}

void Fx_TypeTenThousandCharacters(benchmark::State& state) {
  TypingScene& scene = TypingScene::instance();
  for (auto _ : state) {
    state.PauseTiming();
    scene.field->setText(FXUnicodeString());
    MemoryScreenApp::paintExposes();
    state.ResumeTiming();
    scene.typeAll();
  }
  state.SetItemsProcessed(state.iterations() * kKeys);
}

void Fx_MoveCursorAcrossTenThousand(benchmark::State& state) {
  TypingScene& scene = TypingScene::instance();
  if (scene.field->getText().length() != kKeys) {
    scene.field->setText(FXUnicodeString());
    scene.typeAll();
  }
  for (auto _ : state) {
    for (int i = 0; i < kKeys; ++i) scene.press(KeyLeft, 0);
    for (int i = 0; i < kKeys; ++i) scene.press(KeyRight, 0);
  }
  state.SetItemsProcessed(state.iterations() * 2 * kKeys);
}

// One redraw of the visible line: the text area filled and the units that fit drawn.
void Gr_FillAndDrawVisibleText16(benchmark::State& state) {
  TypingScene& scene = TypingScene::instance();
  FXTextField* field = scene.field;
  GrWindow* platform = field->platformWindow();
  GrContext& context = *platform->getContext();
  GrFont* font = scene.font->getGrFont();
  const int32_t ascent = scene.font->getFontAscent();
  std::u16string visible;
  for (int i = 0; visible.size() < 200; ++i) visible += char16_t(u'a' + i % 26);
  int32_t shown = 0;
  while (scene.font->getTextWidth(visible.data(), shown + 1) <= kFieldWidth - 6) ++shown;
  GrRegion inside;
  inside.setRect(1, 1, kFieldWidth - 2, kFieldHeight - 2);
  for (auto _ : state) {
    context.setForeground(0xffffffffu);
    context.fillRegion(inside);
    context.setForeground(0xff000000u);
    context.drawText16(3, 4 + ascent, reinterpret_cast<const uint16_t*>(visible.data()),
                       uint32_t(shown), font, 1);
  }
  platform->releaseContext(&context);
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK(Fx_TypeTenThousandCharacters)->Unit(benchmark::kMillisecond);
BENCHMARK(Fx_MoveCursorAcrossTenThousand)->Unit(benchmark::kMillisecond);
BENCHMARK(Gr_FillAndDrawVisibleText16);

}  // namespace

int main(int argc, char** argv) {
  return RunBenchmarksThenDrop(argc, argv, [] { made.reset(); });
}
