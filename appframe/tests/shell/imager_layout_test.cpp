// The project's own layout "imager.xml" as the program packs it: well-formed, every icon it names
// packed and a sound PNG, every verb it names one the main window answers, and the window built
// from it as the main window builds it, with a golden picture per theme.

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "appframe/shell/explorer_button.h"
#include "appframe/shell/shell_category_view.h"
#include "appframe/shell/verb_record.h"
#include "appframe/shell/xml_document.h"
#include "appframe/shell/xml_shell_window.h"
#include "appframe/tests/shell/shell_fixture.h"
#include "documents/xml_node.h"
#include "files/resource_store.h"
#include "graphics/testing/headless_screen.h"
#include "graphics/testing/memory_screen.h"
#include "graphics/testing/png_golden.h"
#include "testing/checker.h"
#include "toolkit/app/app.h"
#include "toolkit/draw/font.h"
#include "toolkit/layout/separator.h"
#include "toolkit/menus/menu_cascade.h"
#include "toolkit/menus/menu_pane.h"
#include "toolkit/menus/menu_separator.h"
#include "toolkit/menus/menu_title.h"
#include "widgets/controls/explorer_bar_command.h"
#include "widgets/controls/group_box.h"

namespace VELMORA_TEST_FILE {

using shelltest::DescribePane;
using shelltest::Narrow;
using shelltest::RecordingHandler;
using shelltest::ShellTest;

// The verbs the main window registers; "start" opens the wizard named by the current item.
const char* const kMainWindowVerbs[] = {"start", "check_image", "manage_hidden", "activate_F11",
                                        "settings"};
const std::set<std::string> kStartedWizards = {"create_image", "restore_image", "clone_bootable",
                                               "clone_additional"};
const char* const kIconAttributes[] = {"icon_small", "icon_medium", "icon_large", "icon_extra"};
const char* const kIconSuffixes[] = {"_16.png", "_24.png", "_32.png", "_48.png"};

std::string Bytes(const Processor::String& text) {
  std::string bytes;
  for (char16_t unit : Processor::ToU16String(text)) bytes += char(unit);
  return bytes;
}

// Every element below the root but outside the templates container, in document order, with
// whether it lies in a "group" section.
void Walk(const XMLNode& element, bool inGroup,
          std::vector<std::pair<const XMLNode*, bool>>& found) {
  for (const auto& child : element.children) {
    if (element.parent == nullptr && child->name == "template") continue;
    const bool group = inGroup || (element.parent == nullptr && child->name == "group");
    found.emplace_back(child.get(), group);
    Walk(*child, group, found);
  }
}

class ImagerLayoutTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    // The store reads the packed layout as the program's archive; the fixture's folder still
    // serves first, since it holds the first resource asked for.
    programPath = std::u16string(kProgram.begin(), kProgram.end());
    ResetResourceStore(&programPath, resourceFolder.get());
    ASSERT_NE(ReadResource("background.png"), nullptr);
    std::unique_ptr<si_file> input = OpenResource("imager.xml");
    ASSERT_NE(input, nullptr) << "imager.xml is not packed in " << VELMORA_LAYOUT_DAT;
    int line = 0, column = 0;
    ASSERT_TRUE(XMLNode::Parse(layout, *input, line, column)) << line << ":" << column;
    Walk(*layout, false, elements);
  }

  const std::string kProgram = std::string(VELMORA_LAYOUT_DAT).substr(
      0, std::string(VELMORA_LAYOUT_DAT).size() - 4);
  std::unique_ptr<XMLNode> layout;
  std::vector<std::pair<const XMLNode*, bool>> elements;
};

TEST_F(ImagerLayoutTest, IsWellFormedForXmllint) {
  const vtest::CheckerResult check =
      vtest::RunChecker({"xmllint", "--noout", std::string(VELMORA_LAYOUT_DIR) + "/imager.xml"});
  EXPECT_EQ(check.exit_code, 0) << check.out << check.err;
}

TEST_F(ImagerLayoutTest, EveryIconItNamesIsPackedAndPassesPngcheck) {
  std::set<std::string> names;
  for (auto [element, inGroup] : elements) {
    for (const auto& [attribute, value] : element->attributes) {
      if (attribute == "icon")
        for (const char* suffix : kIconSuffixes) names.insert(Bytes(value) + suffix);
      for (const char* sized : kIconAttributes)
        if (attribute == sized) names.insert(Bytes(value));
    }
  }
  ASSERT_GE(names.size(), 40u);
  std::vector<std::string> command = {"pngcheck", "-q"};
  for (const std::string& name : names) {
    EXPECT_NE(ReadResource(name.c_str()), nullptr) << name << " is not packed";
    command.push_back(std::string(VELMORA_LAYOUT_DIR) + "/" + name);
  }
  const vtest::CheckerResult check = vtest::RunChecker(command);
  EXPECT_EQ(check.exit_code, 0) << check.out << check.err;
}

TEST_F(ImagerLayoutTest, EveryVerbItNamesIsRegisteredOrBuiltIn) {
  makeWindow();
  for (const char* verb : kMainWindowVerbs) window->addVerb(verb, new shelltest::RecordingHandler(newLog(), 1));
  std::set<std::string> verbs;
  for (auto [element, inGroup] : elements) {
    if (auto verb = element->attributes.find("verb"); verb != element->attributes.end())
      verbs.insert(Bytes(verb->second));
    // A group item without a verb is bound to its name.
    else if (inGroup && element->name == "item")
      if (auto name = element->attributes.find("name"); name != element->attributes.end())
        verbs.insert(Bytes(name->second));
  }
  ASSERT_GE(verbs.size(), 10u);
  for (const std::string& verb : verbs) {
    if (kStartedWizards.count(verb) != 0) continue;
    EXPECT_NE(window->findVerbId(verb), 0) << verb << " is neither registered nor built in";
  }
  for (const std::string& wizard : kStartedWizards)
    EXPECT_EQ(verbs.count(wizard), 1u) << wizard << " has no item to start it";
}

// The main window's way of filling itself: the layout's sections in their order, from a document
// read for this build alone.
class ImagerWindow : public FXVXMLShellWindow {
 public:
  explicit ImagerWindow(FXVelmoraApp* application)
      : FXVXMLShellWindow(application, FXUnicodeString::fromUtf16(u"Velmora Rescue"), 0xe0fe0000,
                          0, 0, 640, 480, 0, 0, 0, 0, 0, 0) {}
  void populate() override {
    XMLDocumentHolder document(readXmlResource("imager.xml"));
    if (document == nullptr) return;
    built.push_back(buildDefaultMenuFromXml(document.get(), "menu_default"));
    built.push_back(buildMenuFromXml(document.get(), "main_menu"));
    built.push_back(buildToolbarsFromXml(document.get(), "main_toolbar"));
    built.push_back(buildTaskbarFromXml(document.get(), "main_taskbar"));
    for (const char* group : {"my_pc", "clone", "user_tasks"})
      built.push_back(buildGroupsFromXml(document.get(), nullptr, group));
  }
  std::vector<bool> built;
};

// Tool bars and task panels: captions blank-separated, "|" a separator.
std::string DescribeRow(FXWindow* container) {
  std::string text;
  for (FXWindow* entry = container->getFirst(); entry != nullptr; entry = entry->getNext()) {
    if (entry->isMemberOf(&FXVerticalSeparator::classSlot))
      text += "| ";
    else if (auto* button = dynamic_cast<FXVExplorerButton*>(entry))
      text += Narrow(button->getCaption()) + " ";
    else if (auto* command = dynamic_cast<FXVExplorerBarCommand*>(entry))
      text += Narrow(command->getText()) + " ";
  }
  return text;
}

// No pane below this one starts with a separator or has two in a row.
void ExpectSeparatorsBetweenEntries(FXWindow* pane, const std::string& where) {
  bool separated = true;
  for (FXWindow* entry = pane->getFirst(); entry != nullptr; entry = entry->getNext()) {
    const bool separator = entry->isMemberOf(&FXMenuSeparator::classSlot);
    EXPECT_FALSE(separator && separated) << where << ": " << DescribePane(pane);
    separated = separator;
    if (auto* cascade = dynamic_cast<FXMenuCascade*>(entry))
      if (cascade->getMenu() != nullptr) ExpectSeparatorsBetweenEntries(cascade->getMenu(), where);
  }
}

class ImagerWindowTest : public ImagerLayoutTest {
 protected:
  void TearDown() override {
    delete shell;
    shell = nullptr;
    ImagerLayoutTest::TearDown();
  }
  // The main window's five verbs with recording handlers; the rest are built in.
  void build() {
    shell = new ImagerWindow(&application());
    for (const char* verb : kMainWindowVerbs) shell->addVerb(verb, new RecordingHandler(newLog(), 1));
    shell->create();
    shell->showPlaced(FXTopWindow::PlaceAsIs);
    shell->layout();
    turn();
  }
  FXMenuPane* titlePane(int index) const {
    FXWindow* title = shell->getMenubarWindow()->getFirst();
    for (int i = 0; i < index && title != nullptr; ++i) title = title->getNext();
    return title != nullptr ? FXVShellWindow::menuPaneOf(title) : nullptr;
  }
  FXUnicodeString property(FXVVerbRecord* record, const char* name) const {
    return record->getProperty(name);
  }

  ImagerWindow* shell = nullptr;
};

TEST_F(ImagerWindowTest, MenusToolBarsAndTaskBarAreBuiltFromTheirSections) {
  build();
  EXPECT_EQ(shell->built, std::vector<bool>(7, true));
  std::string titles;
  for (FXWindow* title = shell->getMenubarWindow()->getFirst(); title != nullptr;
       title = title->getNext())
    if (auto* caption = dynamic_cast<FXMenuTitle*>(title)) titles += Narrow(caption->getText()) + " ";
  EXPECT_EQ(titles, "Operations View Tools Help ");
  EXPECT_EQ(DescribePane(titlePane(0)),
            "Check Image,Manage Safehold[Manage Disks,Activate F11],-,Exit");
  // The cascade takes the nested menu's own title and icon.
  auto* cascade = dynamic_cast<FXMenuCascade*>(titlePane(0)->getFirst()->getNext());
  ASSERT_NE(cascade, nullptr);
  EXPECT_NE(cascade->getIcon(), nullptr);
  // The tool-bars cascade lists the tool bars; the "iconview" item makes the View menu the
  // category view's menu, after a separator.
  EXPECT_EQ(shell->getViewPane(), titlePane(1));
  EXPECT_EQ(DescribePane(titlePane(1)),
            "Toolbars[Operations,Help,-,Small Icons,Medium Icons,Large Icons,-,Show Text Labels],"
            "Status Bar,Task Bar,-,Refresh");
  EXPECT_EQ(DescribePane(titlePane(3)), "User Manual,Support,-,About");
  EXPECT_EQ(DescribePane(shell->getDefaultMenu()), "Settings...,-,User Manual,About");
  for (int index = 0; index < 4; ++index)
    ExpectSeparatorsBetweenEntries(titlePane(index), "menu " + std::to_string(index));
  ExpectSeparatorsBetweenEntries(shell->getDefaultMenu(), "default menu");

  std::string bars;
  for (FXWindow* bar = shell->getToolbarPanel()->getFirst(); bar != nullptr; bar = bar->getNext())
    if (bar->getFirst() != nullptr) bars += DescribeRow(bar) + "/ ";
  EXPECT_EQ(bars, "Check Image Manage Safehold Activate F11 | Settings... / User Manual About / ");

  FXComposite* tools = shell->findTaskPanel("tools");
  ASSERT_NE(tools, nullptr);
  EXPECT_EQ(DescribeRow(tools), "Check Image Manage Safehold Activate F11 Settings... ");
  ASSERT_NE(shell->findTaskPanel("help"), nullptr);
  EXPECT_EQ(DescribeRow(shell->findTaskPanel("help")), "User Manual Support ");
  // The details panel with its preview, last in the task bar.
  EXPECT_NE(shell->getDetailsGroup(), nullptr);
  EXPECT_EQ(shell->findTaskPanel("PreviewPanel"), shell->getDetailsGroup());
  EXPECT_EQ(shell->getTaskbar()->getLast(), shell->getDetailsGroup());
  EXPECT_NE(shell->getDetailsGroup()->getFirst(), nullptr);
}

TEST_F(ImagerWindowTest, GroupsHoldTheirItemsRecordsAndFonts) {
  build();
  std::string groups;
  for (FXVShellCategoryGroup* group : shell->getShellCategoryView()->categoryGroups())
    groups += group->getName() + ":" + Narrow(group->getTitle()) + " ";
  EXPECT_EQ(groups, "my_pc:Imaging clone:Deployment user_tasks:Tools ");

  // The item with "id" 12 is recorded under 12, every attribute a property.
  FXVVerbRecord* check = shell->findVerbRecord("check_image", 12);
  ASSERT_NE(check, nullptr);
  EXPECT_EQ(Narrow(property(check, "id")), "12");
  EXPECT_EQ(Narrow(property(check, "title")), "Check Image");
  EXPECT_EQ(Narrow(property(check, "icon_large")), "check_image_32.png");
  EXPECT_EQ(Narrow(property(check, "icon_extra")), "check_image_48.png");
  EXPECT_EQ(Narrow(property(check, "icon")), "");
  for (const std::string& wizard : kStartedWizards) {
    FXVVerbRecord* record = shell->findVerbRecord(wizard, 0);
    ASSERT_NE(record, nullptr) << wizard;
    // A wizard's pane, from the template, starts it by a double click.
    EXPECT_EQ(DescribePane(shell->getVerbMenu(wizard)), "Start") << wizard;
    EXPECT_EQ(Narrow(property(record, "template")), "") << wizard;
  }
  EXPECT_EQ(DescribePane(shell->getVerbMenu("manage_hidden")), "Start");

  // "+2" and bold over the normal font; the stock group-title font.
  FXFontDesc normal;
  shell->getDefaultFontDesc(normal);
  FXFontDesc larger = normal;
  larger.size += 2;
  larger.weight = 700;
  EXPECT_EQ(shell->findCategoryGroup("my_pc")->getTitleFont(), shell->getFont(larger));
  FXFontDesc stock;
  application().getFont(application().findFont("grouptitle", false))->getFontDesc(stock);
  EXPECT_EQ(shell->findCategoryGroup("clone")->getTitleFont(), shell->getFont(stock));
  EXPECT_EQ(shell->countFonts(), 2u);
}

class ImagerGoldenTest : public ImagerWindowTest,
                         public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    ImagerWindowTest::SetUp();
    restartApplication(grtest::kHeadless32, GetParam());
  }
};

TEST_P(ImagerGoldenTest, TheBuiltWindow) {
  build();
  shell->position(0, 0, 640, 480);
  turn();
  const std::unique_ptr<grtest::OwnedImage> screen = grtest::HeadlessScreenImage();
  EXPECT_TRUE(grtest::MatchesGolden(screen->image, std::string("imager_window_theme") + GetParam(),
                                    "appframe/tests/golden"));
}

// Theme 1, the XP look, and theme 2, the classic one.
INSTANTIATE_TEST_SUITE_P(Themes, ImagerGoldenTest, ::testing::Values("1", "2"));

}  // namespace VELMORA_TEST_FILE
