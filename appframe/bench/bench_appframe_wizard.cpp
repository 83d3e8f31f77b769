// A wizard on the memory screen at 640x480, 32 bits a pixel, stepping between two choice pages of
// 40 subitems each (Next to the second, Back to the first): each step leaves one page, builds
// the other from its items and subitems, lays the dialog out and repaints it; beside the graphics
// layer's fill of the window's bytes and drawText16 of the same 40 captions, twice (one for each
// step). Target: within 5 times.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "appframe/velmora_app.h"
#include "appframe/wizard/wizard_dialog.h"
#include "appframe/wizard/wizard_item_info.h"
#include "appframe/wizard/wizard_item_kinds.h"
#include "appframe/wizard/wizard_page.h"
#include "appframe/wizard/wizard_subitem_choose.h"
#include "graphics/context.h"
#include "graphics/region.h"
#include "graphics/testing/memory_screen.h"
#include "graphics/window.h"
#include "toolkit/bench/memory_screen_app.h"
#include "toolkit/draw/font.h"
#include "toolkit/tests/open_display.h"
#include "toolkit/windows/composite.h"
#include "toolkit/windows/root_window.h"

namespace {

constexpr int32_t kWidth = 640;
constexpr int32_t kHeight = 480;
constexpr int32_t kItemsPerPage = 4;
constexpr int32_t kSubitemsPerItem = 10;
constexpr int32_t kSubitemsPerPage = kItemsPerPage * kSubitemsPerItem;
constexpr uint32_t kButtons = 0xE0000000;  // Back, Next and Cancel

std::u16string captionOf(int32_t page, int32_t subitem) {
  const std::string text = "Choice " + std::to_string(subitem + 1) + " of page " + std::to_string(page + 1);
  return std::u16string(text.begin(), text.end());
}

FXUnicodeString text(const std::u16string& units) { return FXUnicodeString::fromUtf16(units.c_str()); }

struct WizardScene {
  FXVelmoraApp* app = nullptr;
  FXVWizardDialog* wizard = nullptr;
  // The wizard's variables: a radio group's choice or a check's state, one a subitem.
  int32_t choices[2][kSubitemsPerPage] = {};

  WizardScene() {
    grtest::PrepareHeadlessScreen(grtest::kHeadless32);
    app = new FXVelmoraApp;
    openDisplayWithDefaults(*app);
    app->create();
    GrSetEventCallback(PaintBenchExpose);
    wizard = new FXVWizardDialog(app, text(u"Wizard"), nullptr, nullptr, nullptr, FXUnicodeString(),
                                 FXUnicodeString(), kButtons, 0, 0, kWidth, kHeight);
    for (int32_t page = 0; page < 2; ++page) appendChoicePage(page);
    wizard->create();
    wizard->show();
    wizard->position(0, 0, kWidth, kHeight);
    settle();
  }
  void appendChoicePage(int32_t page) {
    FXVWizardItemInfo descriptor;
    descriptor.id = page;
    descriptor.caption = text(u"Page " + std::u16string(1, char16_t(u'1' + page)));
    descriptor.help = text(u"Forty choices in four groups.");
    FXVWizardBaseItem* previous = nullptr;
    for (int32_t group = 0; group < kItemsPerPage; ++group) {
      int32_t* first = &choices[page][group * kSubitemsPerItem];
      auto* item = new FXVWizardChooseItem(previous, first, FXUnicodeString());
      if (previous == nullptr) descriptor.items = item;
      for (int32_t row = 0; row < kSubitemsPerItem; ++row) {
        const FXUnicodeString caption = text(captionOf(page, group * kSubitemsPerItem + row));
        if (group % 2 == 0)
          item->appendChild(new FXVWizardRadio(row + 1, caption, FXUnicodeString(), 0, nullptr));
        else
          item->appendChild(new FXVWizardCheck(row + 1, caption, FXUnicodeString(), 0, first + row));
      }
      previous = item;
    }
    wizard->appendPage(descriptor);
  }
  // The loop's update pass, the dialog's layout and the repaint of what the step exposed.
  void settle() {
    UpdateAndShowTree(app->getRootWindow());
    wizard->layout();
    UpdateAndShowTree(app->getRootWindow());
    MemoryScreenApp::paintExposes();
  }
  // One step as the loop runs it: the command, one update pass (which lays out what asked for
  // it) and the paint of the exposed areas.
  void step(uint32_t command) {
    wizard->handle(wizard, fxsel(MsgCommand, command), nullptr);
    UpdateAndShowTree(app->getRootWindow());
    MemoryScreenApp::paintExposes();
  }
  static WizardScene& instance() {
    static WizardScene* scene = new WizardScene;
    return *scene;
  }
};

int32_t countWindows(FXWindow* window) {
  int32_t count = 0;
  for (FXWindow* child = window->getFirst(); child != nullptr; child = child->getNext())
    count += 1 + countWindows(child);
  return count;
}

// Whether every window of the page has a size: the update pass laid the new page out.
bool laidOut(FXWindow* window) {
  if (window->getWidth() <= 0 || window->getHeight() <= 0) return false;
  for (FXWindow* child = window->getFirst(); child != nullptr; child = child->getNext())
    if (!laidOut(child)) return false;
  return true;
}

void Fx_WizardNextBackChoicePages40(benchmark::State& state) {
  WizardScene& scene = WizardScene::instance();
  if (scene.wizard->getCurrentPageId() != 0) {
    state.SkipWithError("the wizard does not show its first page");
    return;
  }
  scene.step(FXVWizardDialog::IdNext);
  if (scene.wizard->getCurrentPageId() != 1 || countWindows(scene.wizard) < kSubitemsPerPage ||
      !laidOut(scene.wizard->currentPage()->getPageWindow())) {
    state.SkipWithError("Next did not build the second page");
    return;
  }
  scene.step(FXVWizardDialog::IdBack);
  for (auto _ : state) {
    scene.step(FXVWizardDialog::IdNext);
    scene.step(FXVWizardDialog::IdBack);
  }
  if (scene.wizard->getCurrentPageId() != 0) state.SkipWithError("Back did not return");
  state.SetBytesProcessed(int64_t(state.iterations()) * 2 * kWidth * kHeight * 4);
}
BENCHMARK(Fx_WizardNextBackChoicePages40)->Unit(benchmark::kMicrosecond);

// The window's bytes filled through the graphics layer and the 40 captions drawn in rows, once for
// each page.
void Ref_FillAndDrawCaptions40(benchmark::State& state) {
  WizardScene& scene = WizardScene::instance();
  GrWindow* platform = scene.wizard->platformWindow();
  GrContext& context = *platform->getContext();
  const FXFont* font = scene.app->getFont(0);
  std::vector<std::u16string> captions[2];
  for (int32_t page = 0; page < 2; ++page)
    for (int32_t subitem = 0; subitem < kSubitemsPerPage; ++subitem)
      captions[page].push_back(captionOf(page, subitem));
  GrRegion whole;
  whole.init();
  whole.setRect(0, 0, kWidth, kHeight);
  for (auto _ : state) {
    for (const std::vector<std::u16string>& page : captions) {
      context.setForeground(0xffffffffu);
      context.fillRegion(whole);
      context.setForeground(0xff000000u);
      for (int32_t subitem = 0; subitem < kSubitemsPerPage; ++subitem) {
        const std::u16string& caption = page[size_t(subitem)];
        context.drawText16(10 + (subitem / 20) * 300, 20 + (subitem % 20) * 22,
                           reinterpret_cast<const uint16_t*>(caption.data()),
                           uint32_t(caption.size()), font->getGrFont(), 1);
      }
    }
  }
  whole.free();
  platform->releaseContext(&context);
  state.SetBytesProcessed(int64_t(state.iterations()) * 2 * kWidth * kHeight * 4);
}
BENCHMARK(Ref_FillAndDrawCaptions40)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
