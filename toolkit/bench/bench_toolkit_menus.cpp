// Opening a menu on a 1024x768 memory screen at 32 bits a pixel: from the Alt+F key record handed to the
// input dispatcher to the File pane of 30 commands painted (the hot key, the bar's post, the pane's
// update walk to its end, and the paint pass of the pane and its entries), beside the graphics
// layer filling the pane's area and drawing the 30 labels at the same places with drawText16.
// Closing the menu and repainting what it covered are left out of the timing. A second reference
// draws the labels over filled glyph cells, as the entries do.
// Target: the menu within 3 times the reference (argument 1).

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "graphics/input_event.h"
#include "graphics/window.h"
#include "toolkit/app/app_core.h"
#include "toolkit/app/event.h"
#include "toolkit/bench/made_font.h"
#include "toolkit/bench/memory_screen_app.h"
#include "toolkit/core/accel_table.h"
#include "toolkit/draw/font.h"
#include "toolkit/menus/menu_command.h"
#include "toolkit/menus/menu_pane.h"
#include "toolkit/menus/menu_title.h"
#include "toolkit/menus/menubar.h"
#include "toolkit/windows/composite.h"
#include "toolkit/windows/root_window.h"

namespace {

constexpr int kClassicTheme = 2;
// Tall enough for the whole pane of 30 entries.
constexpr grtest::HeadlessMode kScreen{"1024x768x32", 1024, 768, 32};
constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kEntries = 30;
constexpr int kAltModifier = 0x8;
constexpr int kKeyEscape = 0xFF1B;
constexpr int kKeyF10 = 0xFFC7;

FXUnicodeString entryText(int index) {
  std::u16string text = u"Command ";
  for (char digit : std::to_string(index + 1)) text += char16_t(digit);
  return FXUnicodeString::fromUtf16(text.c_str());
}

// An entry that counts its paints, to check that the measured open painted every entry.
class CountedCommand : public FXMenuCommand {
 public:
  using FXMenuCommand::FXMenuCommand;
  void paint(FXPaintDevice* device, const FXRectangle& rectangle) override {
    ++paints;
    FXMenuCommand::paint(device, rectangle);
  }
  static inline int paints = 0;
};

// A main window over the screen with an accelerator table, a menu bar and its File title. The
// made font comes first: opening the screen loads the application's fonts from the same store.
struct Menus {
  MadeFont& madeFont = MadeFont::instance();
  MemoryScreenApp opened{kScreen, kClassicTheme};
  FXAccelTable table;
  FXComposite* window = nullptr;
  FXMenuPane* pane = nullptr;
  std::vector<CountedCommand*> commands;

  Menus() {
    window = new FXComposite(opened.app->getRootWindow(), 0, 0, 0, kWidth, kHeight);
    window->setAccelTable(&table);
    auto* bar = new FXMenubar(window, 0, 0, 0, kWidth, 22, 3, 3, 2, 2, 0, 0);
    pane = new FXMenuPane(window, 0);
    for (int index = 0; index < kEntries; ++index)
      commands.push_back(new CountedCommand(pane, entryText(index)));
    new FXMenuTitle(bar, FXUnicodeString::fromUtf16(u"&File"), nullptr, pane);
    window->create();
    window->show();
    window->position(0, 0, kWidth, kHeight);
    window->setFocus();
    settle();
  }
  ~Menus() { window->setAccelTable(nullptr); }

  void key(int code, int keysym, int modifiers = 0, int character = 0) {
    GrInputEvent record;
    record.code = code;
    record.keysym = keysym;
    record.modifiers = modifiers;
    record.characterCount = character != 0 ? 1 : 0;
    record.firstCharacter = character;
    opened.app->getCore()->dispatchEvent(&record);
  }
  // The loop's turns after an input event: the update walk to its end (the pane laid out and
  // shown), then the exposes painted.
  void settle() {
    FXAppCore* core = opened.app->getCore();
    while (core->updateStep()) {
    }
    MemoryScreenApp::paintExposes();
  }
  // The measured part: the key that opens File, then the pane painted.
  void open() {
    key(GrEventKeyPress, 'f', kAltModifier, 'f');
    settle();
  }
  // Escape closes the pane, F10 leaves the menu mode; what the pane covered is repainted.
  void close() {
    key(GrEventKeyRelease, 'f', kAltModifier, 'f');
    key(GrEventKeyPress, kKeyEscape);
    key(GrEventKeyRelease, kKeyEscape);
    key(GrEventKeyPress, kKeyF10);
    key(GrEventKeyRelease, kKeyF10);
    settle();
  }

  static Menus& instance();
};

// Made on first use and dropped before the program's statics go, the screen's among them.
std::unique_ptr<Menus> made;

Menus& Menus::instance() {
  if (!made) made = std::make_unique<Menus>();
  return *made;
}

void Fx_AltFOpensThirtyEntryPane(benchmark::State& state) {
  Menus& menus = Menus::instance();
  for (auto _ : state) {
    CountedCommand::paints = 0;
    menus.open();
    state.PauseTiming();
    if (!menus.pane->isShown() || CountedCommand::paints < kEntries) {
      state.SkipWithError("the pane did not open with every entry painted");
      break;
    }
    menus.close();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations());
}

// The same pixels by the graphics layer alone, on the open pane's context: its area filled and
// the 30 labels drawn at the entries' text places in the entries' font, as glyphs over the fill
// (argument 1, the reference) or with their cells filled again (argument 0, as the entries draw
// their text).
void Gr_FillAndThirtyDrawText16(benchmark::State& state) {
  Menus& menus = Menus::instance();
  menus.open();
  GrWindow* platform = menus.pane->platformWindow();
  GrContext& context = *platform->getContextWithChildren();
  const FXFont* font = menus.commands.front()->getFont();
  GrFont* grFont = font->getGrFont();
  const int32_t ascent = font->getFontAscent();
  GrRegion whole;
  whole.setRect(0, 0, menus.pane->getWidth(), menus.pane->getHeight());
  const uint32_t back = menus.pane->getBackColor().getColor();
  const auto glyphsOnly = uint8_t(state.range(0));
  for (auto _ : state) {
    context.setForeground(back);
    context.fillRegion(whole);
    context.setForeground(0xff000000u);
    context.setBackground(back);
    for (const CountedCommand* command : menus.commands) {
      const FXUnicodeString& text = command->getText();
      context.drawText16(command->getX() + command->getTextX(),
                         command->getY() + command->getTextY() + ascent,
                         reinterpret_cast<const uint16_t*>(text.array()), uint32_t(text.length()),
                         grFont, glyphsOnly);
    }
  }
  platform->releaseContext(&context);
  menus.close();
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK(Fx_AltFOpensThirtyEntryPane);
BENCHMARK(Gr_FillAndThirtyDrawText16)->Arg(1)->Arg(0);

}  // namespace

int main(int argc, char** argv) {
  return RunBenchmarksThenDrop(argc, argv, [] { made.reset(); });
}
