// The XML shell window's builders over small layouts written into the test's resource folder:
// menus with cascades and separators, standard parts, tool bars, task panels, groups with their
// items, properties and fonts, and entries that have no container to go into.

#include <gtest/gtest.h>

#include <string>

#include "appframe/shell/explorer_button.h"
#include "appframe/shell/explorer_toolbar.h"
#include "appframe/shell/expand_item_attributes.h"
#include "appframe/shell/shell_category_view.h"
#include "appframe/shell/verb_descriptor.h"
#include "appframe/shell/verb_record.h"
#include "appframe/shell/xml_document.h"
#include "appframe/shell/xml_shell_window.h"
#include "appframe/tests/shell/shell_fixture.h"
#include "core/message_catalogue.h"
#include "toolkit/app/app.h"
#include "toolkit/draw/font.h"
#include "toolkit/draw/font_desc.h"
#include "toolkit/layout/separator.h"
#include "toolkit/menus/menu_command.h"
#include "toolkit/menus/menu_pane.h"
#include "toolkit/menus/menu_title.h"
#include "widgets/controls/explorer_bar_command.h"
#include "widgets/controls/group_box.h"

namespace VELMORA_TEST_FILE {

using shelltest::DescribePane;
using shelltest::HandlerLog;
using shelltest::Narrow;
using shelltest::RecordingHandler;

// Tool bars and task panels alike: "name:entry entry|..." where a separator is "|".
std::string DescribeChildren(FXWindow* container) {
  std::string text;
  for (FXWindow* entry = container->getFirst(); entry != nullptr; entry = entry->getNext()) {
    if (dynamic_cast<FXVerticalSeparator*>(entry) != nullptr) {
      text += "|";
    } else if (auto* button = dynamic_cast<FXVExplorerButton*>(entry)) {
      text += Narrow(button->getCaption()) + " ";
    } else if (auto* command = dynamic_cast<FXVExplorerBarCommand*>(entry)) {
      text += Narrow(command->getText()) + " ";
    }
  }
  return text;
}

class LayoutBuildTest : public shelltest::ShellTest {
 protected:
  void TearDown() override {
    delete shell;
    shell = nullptr;
    ShellTest::TearDown();
  }

  // A window with every panel, and the layout read back from the resource folder.
  XMLDocument* load(const std::string& layout) {
    shell = new FXVXMLShellWindow(&application(), FXUnicodeString::fromUtf16(u"Layout"), 0xe0fe0000,
                                  0, 0, 640, 480, 0, 0, 0, 0, 0, 0);
    addResource("layout.xml", layout);
    document.reset(readXmlResource("layout.xml"));
    EXPECT_NE(document, nullptr);
    return document.get();
  }

  std::string menubar() const {
    std::string text;
    for (FXWindow* title = shell->getMenubarWindow()->getFirst(); title != nullptr;
         title = title->getNext()) {
      if (auto* caption = dynamic_cast<FXMenuTitle*>(title))
        text += Narrow(caption->getText()) + "{" + DescribePane(caption->getPane()) + "} ";
    }
    return text;
  }

  FXVXMLShellWindow* shell = nullptr;
  XMLDocumentHolder document;
};

TEST_F(LayoutBuildTest, MenuBarTitlesCascadesAndSeparatorsNeverFirstNorDoubled) {
  XMLDocument* layout = load(R"(<resource>
    <menu name="main_menu">
      <item verb="stray" title="Stray"/>
      <separator/>
      <menu title="File">
        <separator/>
        <item verb="open" title="Open"/>
        <separator/><separator/>
        <item name="save" title="Save" flags="default"/>
        <separator/>
      </menu>
      <menu title="Edit" os="dos"><item verb="cut" title="Cut"/></menu>
      <menu title="Tools">
        <menu title="More" icon="more">
          <item verb="deep" title="Deep"/>
          <item verb="windows_only" title="Hidden" os="windows"/>
          <item verb="linux_only" title="Kept" os="linux"/>
        </menu>
        <fancy title="Unknown"><item verb="inner" title="Inner"/></fancy>
      </menu>
    </menu>
  </resource>)");
  HandlerLog& log = newLog();
  shell->addVerb("open", new RecordingHandler(log, 1));

  ASSERT_TRUE(shell->buildMenuFromXml(layout, "main_menu"));
  EXPECT_EQ(menubar(), "File{Open,-,Save,-} Tools{More[Deep,Kept]} ");
  EXPECT_EQ(shell->findVerbId("stray"), 0);

  // The entry is bound to its verb by id, with the window as target; "name" alone names the verb.
  auto* open = dynamic_cast<FXMenuCommand*>(
      FXVShellWindow::menuPaneOf(shell->getMenubarWindow()->getFirst())->getFirst());
  ASSERT_NE(open, nullptr);
  EXPECT_EQ(open->getTarget(), shell);
  EXPECT_EQ(int32_t(open->getSelector()), shell->findVerbId("open"));
  shell->handle(open, fxsel(MsgCommand, open->getSelector()), nullptr);
  EXPECT_EQ(log.executed, 1);
  EXPECT_NE(shell->findVerbId("save"), 0);
  EXPECT_EQ(shell->findVerbId("windows_only"), 0);
  EXPECT_EQ(shell->findVerbId("inner"), 0);
  EXPECT_FALSE(shell->buildMenuFromXml(layout, "absent"));
}

TEST_F(LayoutBuildTest, StandardMenusAndTheDefaultPopupMenu) {
  XMLDocument* layout = load(R"(<resource>
    <template><item name="tpl" title="From template" verb="templated"/></template>
    <menu name="menu_default">
      <item verb="properties" title="Properties" flags="default"/>
      <item template="tpl"/>
    </menu>
    <menu name="main_menu">
      <menu title="View">
        <item standard="iconview"/>
        <item verb="refresh" title="Refresh"/>
        <menu standard="toolbar"><item verb="lock" title="Lock"/></menu>
        <item standard="toolbar"/>
        <item standard="unknown"/>
      </menu>
      <item standard="toolbar"/>
    </menu>
  </resource>)");
  EXPECT_FALSE(shell->buildDefaultMenuFromXml(layout, "absent"));
  EXPECT_EQ(shell->getDefaultMenu(), nullptr);
  ASSERT_TRUE(shell->buildDefaultMenuFromXml(layout, "menu_default"));
  EXPECT_EQ(DescribePane(shell->getDefaultMenu()), "Properties,From template");

  ASSERT_TRUE(shell->buildMenuFromXml(layout, "main_menu"));
  const std::string toolbars = Narrow(FXUnicodeString::fromUtf16(CatalogText(1489)));
  // The "toolbar" menu is the tool-bars cascade and holds the menu's own entries after the list.
  EXPECT_EQ(menubar(), "View{Refresh," + toolbars + "[Lock]," + toolbars + "[Lock]} ");
  EXPECT_EQ(shell->getViewPane(),
            FXVShellWindow::menuPaneOf(shell->getMenubarWindow()->getFirst()));
}

TEST_F(LayoutBuildTest, ToolbarsWithButtonsAndSeparatorsWhileStrayEntriesAreSkipped) {
  XMLDocument* layout = load(R"(<resource>
    <toolbar name="main_toolbar">
      <item verb="stray" title="Stray"/>
      <separator/>
      <toolbar name="operations" title="Operations">
        <separator/>
        <item verb="backup" title="Backup" flags="autohide" icon="B"/>
        <separator/><separator/>
        <item verb="restore" title="Restore"/>
        <toolbar name="nested"><item verb="nested_item" title="Nested"/></toolbar>
        <item standard="iconview"/>
      </toolbar>
      <toolbar name="help" title="Help" standard="toolbar"><item verb="gone"/></toolbar>
      <toolbar name="tools" title="Tools"><item verb="settings" title="Settings"/></toolbar>
    </toolbar>
  </resource>)");
  ASSERT_TRUE(shell->buildToolbarsFromXml(layout, "main_toolbar"));
  std::vector<std::string> bars;
  for (FXWindow* bar = shell->getToolbarPanel()->getFirst(); bar != nullptr; bar = bar->getNext())
    if (dynamic_cast<FXVExplorerToolbar*>(bar) != nullptr) bars.push_back(DescribeChildren(bar));
  EXPECT_EQ(bars, (std::vector<std::string>{"Backup |Restore ", "Settings "}));
  for (const char* skipped : {"stray", "nested_item", "gone"})
    EXPECT_EQ(shell->findVerbId(skipped), 0) << skipped;
}

TEST_F(LayoutBuildTest, TaskPanelsCommandsAndTheDetailsPanel) {
  XMLDocument* layout = load(R"(<resource>
    <taskbar name="main_taskbar">
      <item verb="stray" title="Stray"/>
      <taskbar name="tasks" title="Tasks" flags="autohide">
        <separator/>
        <item verb="backup" title="Backup"/>
        <separator/>
        <item verb="restore" title="Restore" os="dos"/>
        <item verb="verify" title="Verify"/>
      </taskbar>
      <taskbar standard="details"><item verb="inside_details" title="Inside"/></taskbar>
      <taskbar name="more" title="More"><item standard="details"/></taskbar>
    </taskbar>
  </resource>)");
  ASSERT_TRUE(shell->buildTaskbarFromXml(layout, "main_taskbar"));
  FXComposite* tasks = shell->findTaskPanel("tasks");
  ASSERT_NE(tasks, nullptr);
  EXPECT_EQ(DescribeChildren(tasks), "Backup Verify ");
  EXPECT_EQ(Narrow(dynamic_cast<FXVGroupBox*>(tasks)->getTitle()), "Tasks");
  EXPECT_EQ(shell->findVerbId("stray"), 0);
  std::vector<std::string> panels;
  for (FXWindow* panel = shell->getTaskbar()->getFirst(); panel != nullptr;
       panel = panel->getNext())
    if (auto* box = dynamic_cast<FXVGroupBox*>(panel)) panels.push_back(Narrow(box->getTitle()));
  const std::string details = Narrow(FXUnicodeString::fromUtf16(CatalogText(974)));
  EXPECT_EQ(panels, (std::vector<std::string>{"Tasks", details, "More", details}));
}

TEST_F(LayoutBuildTest, GroupItemsKeepTheirAttributesAsPropertiesAndTheirMenus) {
  XMLDocument* layout = load(R"(<resource>
    <template>
      <item name="tpl" colour="grey" shade="dark"><menu><item verb="from_template"/></menu></item>
    </template>
    <group name="my_pc" title="My computer" flags="collapsed">
      <separator/>
      <item verb="start" id="12" title="Start" colour="blue" template="tpl">
        <menu><item verb="first" title="First"/></menu>
      </item>
      <separator name="labelled"/><separator/>
      <item name="start" title="Again"><menu><item verb="second" title="Second"/></menu></item>
      <item verb="dos_only" os="dos"/>
      <group name="inner"><item verb="orphan" id="3"/></group>
    </group>
  </resource>)");
  ASSERT_TRUE(shell->buildGroupsFromXml(layout, nullptr, "my_pc"));
  FXVShellCategoryGroup* group = shell->findCategoryGroup("my_pc");
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(Narrow(group->getTitle()), "My computer");
  EXPECT_NE(group->getCollapseState(), 0);

  FXVVerbRecord* start = shell->findVerbRecord("start", 12);
  ASSERT_NE(start, nullptr);
  std::string properties;
  for (const auto& [name, value] : start->getProperties())
    properties += name + "=" + Narrow(value) + " ";
  // Every attribute in name order, the template's merged ones among them, the element's own
  // values winning.
  EXPECT_EQ(properties, "colour=blue id=12 name=tpl shade=dark title=Start verb=start ");
  auto* view = shell->getShellCategoryView();
  EXPECT_NE(view->findItemInGroup(group, "start", 12), nullptr);
  EXPECT_NE(view->findItemInGroup(group, "labelled", 0), nullptr);
  EXPECT_NE(view->findItemInGroup(group, "start", 0), nullptr);
  // The inner group adds its items to no group.
  EXPECT_NE(shell->findVerbRecord("orphan", 3), nullptr);
  EXPECT_EQ(view->findItemInGroup(group, "orphan", 3), nullptr);
  EXPECT_EQ(shell->findVerbRecord("dos_only", 0), nullptr);
  // The second item of the verb replaced the first one's pane.
  EXPECT_EQ(DescribePane(shell->getVerbMenu("start")), "Second");
}

TEST_F(LayoutBuildTest, GroupFontsFromTheApplicationsFontsOrRelativeToTheNormalFont) {
  application().setFont(0, [] {
    FXFontDesc normal;
    normal.setFace(u"helvetica", 9);
    normal.size = 90;
    normal.weight = 400;
    return normal;
  }());
  XMLDocument* layout = load(R"(<resource>
    <group name="plus" title="Plus"><font size="+20" weight="bold" os="dos"/></group>
    <group name="minus" title="Minus"><font size="-200" slant="italic"/></group>
    <group name="stock" title="Stock"><font stock="grouptitle" size="+20"/></group>
    <group name="unknown" title="Unknown"><font stock="no such font"/></group>
    <group name="hidden" os="windows"><item verb="hidden"/></group>
  </resource>)");
  ASSERT_TRUE(shell->buildGroupsFromXml(layout, nullptr, ""));
  EXPECT_EQ(shell->findCategoryGroup("hidden"), nullptr);
  auto titleFont = [&](const char* name) {
    FXFontDesc description;
    FXVShellCategoryGroup* group = shell->findCategoryGroup(name);
    EXPECT_NE(group, nullptr) << name;
    if (group != nullptr && group->getTitleFont() != nullptr)
      group->getTitleFont()->getFontDesc(description);
    return description;
  };
  FXFontDesc plus = titleFont("plus");
  EXPECT_EQ(plus.size, 110u);
  EXPECT_EQ(plus.weight, 700u);
  EXPECT_EQ(Narrow(plus.getFace()), "helvetica");
  FXFontDesc minus = titleFont("minus");
  EXPECT_EQ(minus.size, 1u);
  EXPECT_EQ(minus.slant, 2u);
  FXFontDesc stock;
  application().getFont(application().findFont("grouptitle", false))->getFontDesc(stock);
  EXPECT_EQ(titleFont("stock").size, stock.size);
  EXPECT_EQ(titleFont("unknown").size, 90u);
}

TEST_F(LayoutBuildTest, TemplatesMergeOnceIntoSectionsAndTheirContainers) {
  XMLDocument* layout = load(R"(<resource>
    <template>
      <menu name="tpl_menu" title="Template's"><item verb="from_menu" title="Templated"/></menu>
    </template>
    <menu name="main_menu">
      <menu title="Help" template="tpl_menu"><item verb="own" title="Own"/></menu>
    </menu>
  </resource>)");
  ASSERT_TRUE(shell->buildMenuFromXml(layout, "main_menu"));
  // A title is prepared by its section's walk and again by its own level: one merge all the same,
  // its own title kept and the template's entries after its own.
  EXPECT_EQ(menubar(), "Help{Own,Templated} ");
}

// A group build may take its templates from another document; the layout's own are then unused.
TEST_F(LayoutBuildTest, GroupsTakeTheirTemplatesFromTheDocumentGiven) {
  addResource("templates.xml", R"(<resource>
    <template><item name="tpl" title="Other's" extra="yes"/></template>
  </resource>)");
  XMLDocumentHolder templates(readXmlResource("templates.xml"));
  XMLDocument* layout = load(R"(<resource>
    <template><item name="tpl" title="Own" own="yes"/></template>
    <group name="clone"><item verb="clone" template="tpl"/></group>
  </resource>)");
  ASSERT_TRUE(shell->buildGroupsFromXml(layout, templates.get(), "clone"));
  FXVVerbRecord* record = shell->findVerbRecord("clone", 0);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(Narrow(record->getProperty("title")), "Other's");
  EXPECT_EQ(record->getPropertyString("extra"), "yes");
  EXPECT_EQ(record->getPropertyString("own"), "");
}

// Absent attributes leave what the descriptor held; "flags" is 0 when absent.
TEST_F(LayoutBuildTest, VerbDescriptorsCopyOnlyTheAttributesThatArePresent) {
  XMLDocument* layout = load(R"(<resource>
    <item verb="backup" title="Back up" desc="Saves" help="More" icon="B"
          flags="text_always, no_browser"/>
    <item title="Only a title"/>
  </resource>)");
  XMLNode* full = layout->root->children[0].get();
  expandItemAttributes(full, nullptr);
  FXVVerbDescriptor descriptor;
  descriptor.flags = 1;
  ASSERT_TRUE(readVerbDescriptor(*full, descriptor));
  EXPECT_EQ(descriptor.verb, "backup");
  EXPECT_EQ(Narrow(descriptor.title) + "|" + Narrow(descriptor.description) + "|" +
                Narrow(descriptor.help),
            "Back up|Saves|More");
  EXPECT_EQ(descriptor.icons[0] + " " + descriptor.icons[1] + " " + descriptor.icons[2],
            "B_16.png B_24.png B_32.png");
  EXPECT_EQ(descriptor.icons[3], "");  // the builders fill the first three
  EXPECT_EQ(descriptor.flags, 12u);
  ASSERT_TRUE(readVerbDescriptor(*layout->root->children[1], descriptor));
  EXPECT_EQ(descriptor.verb, "backup");
  EXPECT_EQ(Narrow(descriptor.title), "Only a title");
  EXPECT_EQ(Narrow(descriptor.help), "More");
  EXPECT_EQ(descriptor.flags, 0u);
  EXPECT_FALSE(shell->buildGroupsFromXml(layout, nullptr, ""));
}

}  // namespace VELMORA_TEST_FILE
