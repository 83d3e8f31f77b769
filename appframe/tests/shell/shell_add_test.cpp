// The add operations a populate fills the shell window with: the entries each makes, their
// options, pads and verb binding, the panels they make on first use, and the font cache.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "appframe/shell/explorer_button.h"
#include "appframe/shell/explorer_toolbar.h"
#include "appframe/shell/shell_category_view.h"
#include "appframe/shell/verb_descriptor.h"
#include "appframe/tests/shell/shell_fixture.h"
#include "core/message_catalogue.h"
#include "toolkit/app/app.h"
#include "toolkit/draw/font.h"
#include "toolkit/layout/separator.h"
#include "toolkit/menus/menu_cascade.h"
#include "toolkit/menus/menu_command.h"
#include "toolkit/menus/menu_pane.h"
#include "toolkit/menus/menu_separator.h"
#include "toolkit/menus/menu_title.h"
#include "widgets/controls/explorer_bar_command.h"
#include "widgets/controls/group_box.h"

namespace VELMORA_TEST_FILE {

using shelltest::ShellTest;
using shelltest::Text;

FXUnicodeString U(const char16_t* text) { return FXUnicodeString::fromUtf16(text); }

FXVVerbDescriptor Entry(const std::string& verb, uint32_t flags = 0) {
  FXVVerbDescriptor descriptor;
  descriptor.verb = verb;
  descriptor.title = fxvwidenbytes("Title of " + verb);
  descriptor.flags = flags;
  return descriptor;
}

struct Pads {
  int32_t left, right, top, bottom;
  bool operator==(const Pads&) const = default;
};

template <typename Window>
Pads PadsOf(const Window* window) {
  return {window->getPadLeft(), window->getPadRight(), window->getPadTop(),
          window->getPadBottom()};
}

class ShellAddTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    makeWindow();
  }
  FXWindow* title() { return window->addMenuTitle(U(u"File")); }
  FXComposite* toolbar() { return window->addToolbar(U(u"Standard"), "standard"); }
};

// Each entry: its class, the option bits given and the verb it is bound to.
TEST_F(ShellAddTest, EntriesTakeTheirOptionsPadsAndVerb) {
  struct Case {
    const char* name;
    std::function<FXWindow*()> add;
    const FXClassSlot* kind;
    uint32_t options;
    Pads pads;
  };
  const Case cases[] = {
      {"menu command", [&] { return window->addMenuCommand(title(), Entry("open")); },
       &FXMenuCommand::classSlot, 0x4000000, {0, 16, 0, 0}},
      {"default menu command",
       [&] { return window->addMenuCommand(title(), Entry("open", FXVVerbDescriptor::FlagDefault)); },
       &FXMenuCommand::classSlot, 0x14000000, {0, 16, 0, 0}},
      {"autohide menu command",
       [&] { return window->addMenuCommand(title(), Entry("open", FXVVerbDescriptor::FlagAutohide)); },
       &FXMenuCommand::classSlot, 0x24000000, {0, 16, 0, 0}},
      {"tool-bar button", [&] { return window->addToolbarButton(toolbar(), Entry("open")); },
       &FXVExplorerButton::classSlot, 0x2202000, {6, 6, 6, 6}},
      {"autohide tool-bar button",
       [&] { return window->addToolbarButton(toolbar(), Entry("open", FXVVerbDescriptor::FlagAutohide)); },
       &FXVExplorerButton::classSlot, 0x3202000, {6, 6, 6, 6}},
      {"task command",
       [&] { return window->addTaskCommand(window->addTaskPanel(U(u"Tasks"), "tasks", 0), Entry("open")); },
       &FXVExplorerBarCommand::classSlot, 0x28000400, {0, 16, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* entry = dynamic_cast<FXLabel*>(c.add());
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->isMemberOf(c.kind));
    // The high byte exactly; below it the entry's constructor may add placement bits.
    EXPECT_EQ(entry->getOptions() & 0xff000000u, c.options & 0xff000000u);
    EXPECT_EQ(entry->getOptions() & c.options, c.options);
    EXPECT_EQ(entry->getTarget(), window);
    EXPECT_EQ(entry->getSelector(), uint32_t(window->findVerbId("open")));
    if (c.kind == &FXVExplorerButton::classSlot) {
      EXPECT_EQ(PadsOf(entry), c.pads);
    }
  }
  // One id for the verb, fixed by its first entry.
  EXPECT_GE(window->findVerbId("open"), int32_t(FXVShellWindow::IdFirstVerb));
}

TEST_F(ShellAddTest, SeparatorsComeOnlyAfterAnEntryAndMayFollowEachOther) {
  FXWindow* file = title();
  FXMenuPane* pane = FXVShellWindow::menuPaneOf(file);
  ASSERT_NE(pane, nullptr);
  EXPECT_EQ(window->addMenuCommand(file, FXVVerbDescriptor()), nullptr);
  EXPECT_EQ(pane->getFirst(), nullptr);
  window->addMenuCommand(file, Entry("open"));
  FXWindow* first = window->addMenuCommand(file, FXVVerbDescriptor());
  FXWindow* second = window->addMenuCommand(file, FXVVerbDescriptor());
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_TRUE(first->isMemberOf(&FXMenuSeparator::classSlot));
  EXPECT_EQ(first->getOptions(), 0u);
  EXPECT_EQ(first->getNext(), second);

  auto* bar = toolbar();
  auto* line = dynamic_cast<FXVerticalSeparator*>(window->addToolbarButton(bar, FXVVerbDescriptor()));
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->getOptions(), 0x20800u);
  EXPECT_EQ(PadsOf(line), (Pads{2, 2, 1, 1}));

  FXComposite* tasks = window->addTaskPanel(U(u"Tasks"), "tasks", 0);
  EXPECT_EQ(window->addTaskCommand(tasks, FXVVerbDescriptor()), nullptr);
  EXPECT_EQ(tasks->getFirst(), nullptr);
  // No pane, nothing built.
  EXPECT_EQ(window->addMenuCommand(nullptr, Entry("open")), nullptr);
  EXPECT_EQ(window->addMenuCascade(tasks, Entry("open")), nullptr);
}

TEST_F(ShellAddTest, FlagsAndTextsReachTheEntries) {
  FXWindow* file = title();
  FXVVerbDescriptor helped = Entry("open");
  helped.description = U(u"Opens it");
  helped.help = U(u"help.htm");
  auto* command = dynamic_cast<FXMenuCommand*>(window->addMenuCommand(file, helped));
  ASSERT_NE(command, nullptr);
  EXPECT_EQ(Text(command->getHelpText()), u"Opens it");
  EXPECT_TRUE(command->getFlags() & FXWindow::FlagUpdateOnDemand);
  auto* quiet = window->addMenuCommand(file, Entry("quiet", FXVVerbDescriptor::FlagNoBrowser));
  EXPECT_FALSE(quiet->getFlags() & FXWindow::FlagUpdateOnDemand);
  EXPECT_EQ(Text(dynamic_cast<FXLabel*>(quiet)->getHelpText()), u"");
  // A forwarded verb's entry does not ask either.
  auto* status = window->addMenuCommand(file, Entry("toggle_statusbar"));
  EXPECT_FALSE(status->getFlags() & FXWindow::FlagUpdateOnDemand);

  auto* bar = toolbar();
  auto* button = dynamic_cast<FXVExplorerButton*>(window->addToolbarButton(
      bar, [&] {
        FXVVerbDescriptor both = helped;
        both.flags = FXVVerbDescriptor::FlagTextAlways | FXVVerbDescriptor::FlagNoBrowser;
        return both;
      }()));
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->getLabelStyle() & 0x60, 0x60u);
  EXPECT_EQ(Text(button->getTipText()), u"Opens it");
  EXPECT_EQ(Text(button->getHelpText()), u"Opens it");
  auto* plain = dynamic_cast<FXVExplorerButton*>(window->addToolbarButton(bar, Entry("plain")));
  EXPECT_EQ(plain->getLabelStyle() & 0x60, 0u);
}

TEST_F(ShellAddTest, MenusTitlesCascadesAndTheStandardMenus) {
  auto* file = dynamic_cast<FXMenuTitle*>(title());
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->getParent(), window->getMenubarWindow());
  EXPECT_EQ(file->getOptions() & 0xff000000u, 0x2000000u);
  EXPECT_EQ(file->getIcon(), nullptr);
  EXPECT_EQ(Text(file->getText()), u"File");
  EXPECT_EQ(window->addMenuTitle(U(u"Edit"))->getParent(), file->getParent());

  auto* cascade = dynamic_cast<FXMenuCascade*>(window->addMenuCascade(file, Entry("ignored")));
  ASSERT_NE(cascade, nullptr);
  EXPECT_EQ(cascade->getOptions() & 0xff000000u, 0x6000000u);
  ASSERT_NE(FXVShellWindow::menuPaneOf(cascade), nullptr);
  EXPECT_EQ(window->findVerbId("ignored"), 0);
  EXPECT_NE(window->addMenuCommand(cascade, Entry("open")), nullptr);
  EXPECT_EQ(FXVShellWindow::menuPaneOf(cascade)->getFirst()->getNext(), nullptr);

  auto* bars = dynamic_cast<FXMenuCascade*>(window->addStandardMenu(file, 0));
  ASSERT_NE(bars, nullptr);
  EXPECT_EQ(Text(bars->getText()), std::u16string(CatalogText(1489)));
  EXPECT_EQ(bars->getMenu(), window->getToolbarsPane());
  EXPECT_EQ(bars->getOptions() & 0xff000000u, 0x6000000u);
  EXPECT_EQ(window->addStandardMenu(cascade, 1), nullptr);
  EXPECT_EQ(window->getViewPane(), FXVShellWindow::menuPaneOf(cascade));
  EXPECT_EQ(window->addStandardMenu(file, 2), nullptr);
}

TEST_F(ShellAddTest, TaskPanelsAreKeptByNameAndTheDetailsPanelHoldsThePreview) {
  auto* first = dynamic_cast<FXVGroupBox*>(window->addTaskPanel(U(u"Tasks"), "tasks", 2));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->getParent(), window->getTaskbar());
  EXPECT_EQ(first->getOptions() & 0xffff, 0x400u);
  // The title bar sits in the top pad.
  EXPECT_EQ(PadsOf(first), (Pads{10, 10, 4 + FXVGroupBox::TitleHeight, 4}));
  EXPECT_EQ(first->getHSpacing(), 4);
  EXPECT_EQ(first->getVSpacing(), 0);
  EXPECT_EQ(std::u16string(first->getSettingsName()), u"TASKBAR_tasks");
  EXPECT_EQ(window->findTaskPanel("tasks"), first);
  FXComposite* again = window->addTaskPanel(U(u"Tasks"), "tasks", 0);
  EXPECT_NE(again, first);
  EXPECT_EQ(window->findTaskPanel("tasks"), again);
  EXPECT_EQ(first->getParent(), window->getTaskbar());
  EXPECT_EQ(window->findTaskPanel("other"), nullptr);

  const FXWindow* last = window->getTaskbar()->getLast();
  EXPECT_EQ(window->addDetailsPanel(1), nullptr);
  EXPECT_EQ(window->getTaskbar()->getLast(), last);
  auto* details = dynamic_cast<FXVGroupBox*>(window->addDetailsPanel());
  ASSERT_NE(details, nullptr);
  EXPECT_EQ(Text(details->getTitle()), std::u16string(CatalogText(974)));
  EXPECT_EQ(std::u16string(details->getSettingsName()), u"TASKBAR_PreviewPanel");
  EXPECT_NE(details->getFirst(), nullptr);
  EXPECT_EQ(window->findTaskPanel("PreviewPanel"), details);
  FXComposite* second = window->addDetailsPanel();
  EXPECT_NE(second, details);
  EXPECT_EQ(details->getParent(), second->getParent());
}

TEST_F(ShellAddTest, CategoryGroupsAreMadeOnceWithTitleAndCollapse) {
  EXPECT_EQ(window->findCategoryGroup("disks"), nullptr);
  FXVShellCategoryGroup* group = window->addCategoryGroup("disks", U(u"Disks"), 2);
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(window->findCategoryGroup("disks"), group);
  EXPECT_EQ(Text(group->getTitle()), u"Disks");
  EXPECT_EQ(group->getCollapseState(), 1);
  EXPECT_EQ(window->addCategoryGroup("disks", U(u""), 0), group);
  EXPECT_EQ(Text(group->getTitle()), u"Disks");
  EXPECT_EQ(window->addCategoryGroup("tasks", U(u"Tasks"), 4)->getCollapseState(), 0);
}

TEST(ShellViewModes, IndexToIconListMode) {
  const std::pair<int32_t, int32_t> table[] = {{0, 6}, {1, 5}, {2, 3}, {3, 1},
                                               {4, 2}, {5, 0}, {-1, 0}};
  for (auto [index, mode] : table)
    EXPECT_EQ(FXVShellWindow::iconListModeOf(index), mode) << index;
}

TEST_F(ShellAddTest, TheFontCacheComparesWholeDescriptions) {
  FXFontDesc plain;
  window->getDefaultFontDesc(plain);
  FXFontDesc expected;
  application().getFont(0)->getFontDesc(expected);
  EXPECT_EQ(std::memcmp(&plain, &expected, sizeof(FXFontDesc)), 0);
  ASSERT_GT(plain.faceLength(), 0);

  // Garbage after the terminator does not make another font.
  FXFontDesc dirty = plain;
  std::fill(dirty.face + dirty.faceLength() + 1, dirty.face + FXFontDesc::FaceUnits, u'x');
  FXFontDevice* device = window->getFont(plain);
  ASSERT_NE(device, nullptr);
  EXPECT_EQ(window->getFont(dirty), device);
  EXPECT_EQ(window->countFonts(), 1u);
  FXFontDesc bigger = plain;
  bigger.size += 20;
  FXFontDevice* other = window->getFont(bigger);
  EXPECT_NE(other, device);
  FXFontDesc bold = plain;
  bold.weight = 700;
  EXPECT_NE(window->getFont(bold), device);
  EXPECT_EQ(window->countFonts(), 3u);
  FXFontDesc kept;
  device->getFontDesc(kept);
  EXPECT_EQ(kept.size, plain.size);

  FXVShellCategoryGroup* group = window->addCategoryGroup("disks", U(u"Disks"), 0);
  window->setCategoryGroupFont(group, bigger);
  EXPECT_EQ(group->getTitleFont(), other);
  window->setCategoryGroupFont(window, bold);  // not a group: nothing
  EXPECT_EQ(window->countFonts(), 3u);
}

TEST_F(ShellAddTest, DescriptorIconsLoadByNameAndNotAtAll) {
  FXVVerbDescriptor descriptor = Entry("open");
  descriptor.icons[1] = "velmora_link_16.png";
  descriptor.icons[2] = "missing.png";
  EXPECT_EQ(window->loadDescriptorIcon(descriptor, 0), nullptr);
  FXIcon* icon = window->loadDescriptorIcon(descriptor, 1);
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(window->loadDescriptorIcon(descriptor, 2), nullptr);
  auto* button = dynamic_cast<FXVExplorerButton*>(window->addToolbarButton(toolbar(), descriptor));
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->getIcons().medium, icon);
}

}  // namespace VELMORA_TEST_FILE
