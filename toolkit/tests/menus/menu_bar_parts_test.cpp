// The menu windows' pieces apart from a session: the pane's own table and frame and its opening
// when every entry hides, the title's size and owned pane, a title without a pane, and the bar's
// menu-mode keys in the shell's table and its pop-up notices to the shell.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolkit/core/weak_handle.h"
#include "toolkit/draw/font.h"
#include "toolkit/draw/icon.h"
#include "toolkit/layout/frame.h"
#include "toolkit/layout/packer.h"
#include "toolkit/menus/menu_cascade.h"
#include "toolkit/tests/menus/menu_bar_fixture.h"
#include "toolkit/tests/recording_theme.h"
#include "toolkit/tests/stream_test_support.h"

namespace VELMORA_TEST_FILE {

namespace {

using namespace menutest;

class MenuBarParts : public MenuBarTest {};

TEST_F(MenuBarParts, APaneHasAnOutlineTheBackColourAndATableOfItsOwn) {
  auto* pane = new FXMenuPane(shell, FrameInset | LayoutStretchX);
  EXPECT_EQ(pane->getOptions(), FrameOutline | LayoutStretchX);
  EXPECT_EQ(pane->getBackColor().getColor(), application().getColor(5).getColor());
  ASSERT_NE(pane->getAccelTable(), nullptr);
  EXPECT_NE(pane->getAccelTable(), &table);
  EXPECT_NE(pane->getAccelTable(), file->getPane()->getAccelTable());
}

TEST_F(MenuBarParts, APaneWhoseEntriesAllHideStillOpensAtItsDefaultSize) {
  wintest::RecordingTarget silent;
  silent.answer = 0;
  auto* pane = new FXMenuPane(shell, 0);
  for (const char* name : {"One", "Two"})
    new FXMenuCommand(pane, textOf(name), nullptr, &silent, 1, MenuAutoHide);
  realise(Pointer::OverBar);
  pane->popup(bar, 50, 60, 0, 0);
  EXPECT_TRUE(pane->isShown());
  for (FXWindow* entry = pane->getFirst(); entry != nullptr; entry = entry->getNext())
    EXPECT_FALSE(entry->isShown());
  EXPECT_EQ(pane->getWidth(), pane->getDefaultWidth());
  EXPECT_EQ(pane->getHeight(), pane->getDefaultHeight(pane->getWidth()));
  pane->popdown();
}

TEST_F(MenuBarParts, ATitleIsAsWideAsTextAndIconWithItsMarginsAndAsTallAsTheTallerOne) {
  // Three frames of 16 x 10.
  FXIcon icon(&application(), nullptr, 0, IconThreeFrames, 16, 30);
  struct Case {
    const char* text;
    bool withIcon;
    int32_t textWidth;
    int32_t iconWidth;
  };
  realise(Pointer::OverBar);
  const FXFont* font = file->getFont();
  const int32_t fileWidth = font->getTextWidth(textOf("File"));
  const int32_t fontHeight = font->getFontHeight();
  const Case cases[] = {{"File", false, fileWidth, 0},
                        {"File", true, fileWidth, 16 + 5},
                        {"", true, 0, 16},
                        {"", false, 0, 0}};
  for (const Case& c : cases) {
    FXMenuTitle title(bar, textOf(c.text), c.withIcon ? &icon : nullptr, nullptr, 0);
    EXPECT_EQ(title.getDefaultWidth(), c.textWidth + c.iconWidth + 12) << c.text << c.withIcon;
    const int32_t tallest = std::max(c.text[0] != 0 ? fontHeight : 0, c.withIcon ? 10 : 0);
    EXPECT_EQ(title.getDefaultHeight(-1), tallest + 4) << c.text << c.withIcon;
  }
}

TEST_F(MenuBarParts, ATitleDeletesItsPaneOnlyWhenItOwnsIt) {
  for (const uint32_t options : {uint32_t(0), MenuOwnsPane}) {
    auto* pane = new FXMenuPane(shell, 0);
    FXWeakHandle watch(pane);
    delete new FXMenuTitle(bar, textOf("Tools"), nullptr, pane, options);
    EXPECT_EQ(watch.get() == nullptr, options == MenuOwnsPane);
    if (watch.get() != nullptr) delete pane;
  }
}

// The root deletes its shells in order at teardown: an owned pane made before its owner goes
// first, and the title or cascade owning it must then neither destroy nor delete it again.
TEST_F(MenuBarParts, AnOwnedPaneDeletedFirstIsLeftAlone) {
  realise(Pointer::OverBar);
  auto* tools = new FXMenuPane(shell, 0);
  auto* more = new FXMenuPane(shell, 0);
  auto* title = new FXMenuTitle(bar, textOf("Tools"), nullptr, tools, MenuOwnsPane);
  auto* cascade = new FXMenuCascade(file->getPane(), textOf("More"), nullptr, more, MenuOwnsPane);
  title->create();
  cascade->create();
  delete tools;
  delete more;
  title->destroy();
  cascade->destroy();
  delete title;
  delete cascade;
}

TEST_F(MenuBarParts, TheStreamFormFollowsTheCaptionWithThePaneAsAReference) {
  // The pane is the stream's container: a reference to it is object 0.
  FXObject* pane = file->getPane();
  auto* help = new FXMenuTitle(bar, textOf("Help"), nullptr, nullptr, 0);
  struct Case {
    FXMenuTitle* title;
    fxtest::Bytes reference;
  };
  const Case cases[] = {{file, {0, 0, 0, 0x80}}, {help, {0, 0, 0, 0}}};
  for (const Case& c : cases) {
    const fxtest::Bytes all = fxtest::savedBytes([&](FXStream& s) { c.title->save(s); }, pane);
    const fxtest::Bytes caption =
        fxtest::savedBytes([&](FXStream& s) { c.title->FXMenuCaption::save(s); }, pane);
    ASSERT_GE(all.size(), caption.size());
    EXPECT_EQ(fxtest::hexText(fxtest::Bytes(all.begin() + long(caption.size()), all.end())),
              fxtest::hexText(c.reference));
  }
}

TEST_F(MenuBarParts, ATitleWithoutAPaneOnlyChangesItsHighlight) {
  auto* help = new FXMenuTitle(bar, textOf("Help"), nullptr, nullptr, 0);
  titles.push_back(help);
  realise(Pointer::OverBar);
  moveTo(help, 5, 5);
  EXPECT_EQ(barState(), "Help");
  click(help);
  EXPECT_EQ(barState(), "Help");
  EXPECT_EQ(keyboardGrab(), help);
  EXPECT_EQ(help->handle(bar, fxsel(MsgCommand, FXWindow::IdUnpost), nullptr), 0);
  EXPECT_FALSE(help->isActive());
  EXPECT_EQ(keyboardGrab(), nullptr);
}

TEST_F(MenuBarParts, TheBarPutsTheMenuModeKeysInTheShellsTableWhileCreated) {
  const uint32_t keys[] = {0x8FFE9, 0x8FFEA, 0xFFE9, 0xFFEA, 0xFFC7};
  for (const uint32_t key : keys) EXPECT_FALSE(table.hasKey(key)) << std::hex << key;
  realise(Pointer::OverBar);
  for (const uint32_t key : keys) EXPECT_EQ(table.targetForKey(key), bar) << std::hex << key;
  bar->destroy();
  for (const uint32_t key : keys) EXPECT_FALSE(table.hasKey(key)) << std::hex << key;
}

// A theme that paints menu titles or declines, and a title that counts its own painting.
class TitleTheme : public FXTheme {
 public:
  bool paintMenuTitle(FXPaintDevice*, FXMenuTitle* title) override {
    asked.push_back(title);
    return paints;
  }
  std::vector<FXMenuTitle*> asked;
  bool paints = false;
};

class CountingTitle : public FXMenuTitle {
 public:
  using FXMenuTitle::FXMenuTitle;
  void paint(FXPaintDevice*, const FXRectangle&) override { ++painted; }
  int painted = 0;
};

TEST_F(MenuBarParts, TheThemePaintsATitleAndOnlyWhenItDeclinesTheTitlePaintsItself) {
  TitleTheme theme;
  fxtest::InstalledTheme installed(application(), theme);
  auto* title = new CountingTitle(bar, textOf("Tools"), nullptr, nullptr, 0);
  for (const bool paints : {true, false}) {
    theme.paints = paints;
    title->painted = 0;
    title->paintEvent(nullptr, FXRectangle(0, 0, 10, 10));
    EXPECT_EQ(title->painted, paints ? 0 : 1) << paints;
  }
  EXPECT_EQ(theme.asked, (std::vector<FXMenuTitle*>{title, title}));
}

class NoticedShell : public wintest::TestContainer {
 public:
  using TestContainer::TestContainer;
  void setPopupOpen(bool open) override { notices.push_back(open); }
  std::vector<bool> notices;
};

TEST_F(MenuBarParts, EachPostTellsTheBarsShellThatAPopupIsOpenAndEachUnpostThatItIsClosed) {
  auto* main = new NoticedShell(&application(), nullptr, 0, 0, 300, 300, 40);
  auto* ownBar = new FXMenubar(main, 0, 0, 0, 300, BarHeight, 0, 0, 0, 0, 0, 0);
  auto* title = new FXMenuTitle(ownBar, textOf("Go"), nullptr, nullptr, 0);
  main->create();
  // The question of a title entering, then the bar told to let go.
  ownBar->handle(title, fxsel(MsgCommand, FXWindow::IdPost), reinterpret_cast<void*>(1));
  EXPECT_EQ(ownBar->getCurrent(), title);
  ownBar->handle(title, fxsel(MsgCommand, FXWindow::IdUnpost), reinterpret_cast<void*>(1));
  EXPECT_EQ(ownBar->getCurrent(), nullptr);
  EXPECT_EQ(main->notices, (std::vector<bool>{true, false}));
  core().keyboardGrabWindow = nullptr;
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
