// Group items that follow the delegate browser's items (records moved into their groups, new ones
// from the layout's item templates, group-less records, unbacked records removed) and the groups
// written back out as a layout, checked byte-wise and by xmllint.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "appframe/browser/browser.h"
#include "appframe/shell/layout_delegate_item.h"
#include "appframe/shell/shell_category_view.h"
#include "appframe/shell/xml_document.h"
#include "appframe/shell/xml_shell_window.h"
#include "appframe/tests/counted_iterator.h"
#include "appframe/tests/shell/shell_fixture.h"
#include "testing/checker.h"
#include "testing/machine_needs.h"
#include "testing/mem_file.h"
#include "toolkit/menus/menu_caption.h"
#include "toolkit/menus/menu_pane.h"

namespace VELMORA_TEST_FILE {

std::string Narrow(const FXUnicodeString& text) {
  std::string bytes;
  for (int32_t i = 0; i < text.length(); ++i) bytes.push_back(static_cast<char>(text.unitAt(i)));
  return bytes;
}

FXUnicodeString Wide(const char* text) { return fxvwidenbytes(text); }

// An item of the delegate browser: a verb, a group name and a guid; the same as another of the
// same guid.
class DelegateEntry : public FXVBrowserItem, public FXVLayoutDelegateItem {
 public:
  DelegateEntry(std::string verb, std::string group, std::string guid)
      : verb(std::move(verb)), group(std::move(group)), guid(std::move(guid)) {}
  std::string getVerbName() const override { return verb; }
  FXUnicodeString getGroupName() const override { return Wide(group.c_str()); }
  FXUnicodeString getGuid() const override { return Wide(guid.c_str()); }
  int32_t relation(const FXVBrowserItem* other) const override {
    auto* entry = dynamic_cast<const DelegateEntry*>(other);
    return entry != nullptr && entry->guid == guid ? Same : Unrelated;
  }
  FXVBrowserItem* clone() const override { return new DelegateEntry(verb, group, guid); }
  std::string verb, group, guid;
};

// Lists its entries under its root.
class EntryBrowser : public FXVBrowser {
 public:
  EntryBrowser(FXVelmoraApp* application, std::vector<DelegateEntry> entries)
      : FXVBrowser(application), entries(std::move(entries)) {
    root = new DelegateEntry("", "", "root");
  }
  FXVBrowserIterator* createOwnIterator(const FXVBrowserItem* parent, const FXVDelegationMap* map,
                                        uint32_t) override {
    return new apptest::CountedIterator(parent, map, int32_t(entries.size()), [this](int32_t i) {
      return entries[size_t(i)].clone();
    });
  }
  std::vector<DelegateEntry> entries;
};

// Reads its layout afresh for every refresh, as the Part's hook asks, and counts the reads.
class FollowingWindow : public FXVXMLShellWindow {
 public:
  FollowingWindow(FXVelmoraApp* application, std::string layout, std::vector<DelegateEntry> entries)
      : FXVXMLShellWindow(application, Wide("Following"), 0xe0fe0000, 0, 0, 640, 480, 0, 0, 0, 0,
                          0, 0),
        layout(std::move(layout)),
        entries(std::move(entries)) {}
  XMLDocument* getLayoutDocument() override {
    ++reads;
    vtest::MemFile input(std::vector<uint8_t>(layout.begin(), layout.end()));
    return readXmlResource(input, "following.xml");
  }
  FXVBrowser* createDelegateBrowser() override {
    return new EntryBrowser(static_cast<FXVelmoraApp*>(getApp()), entries);
  }
  std::string layout;
  std::vector<DelegateEntry> entries;
  int reads = 0;
};

class GroupExportTest : public shelltest::ShellTest {
 protected:
  void TearDown() override {
    delete shell;
    shell = nullptr;
    ShellTest::TearDown();
  }
  // A record of the window with a guid and no "group", shown in the group when one is named.
  FXVVerbRecord* held(const std::string& verb, const char* guid, const char* shownIn = "") {
    FXVVerbRecord* made = shell->createVerbRecord(verb, shell->nextRecordId());
    made->setProperty("guid", std::string(guid));
    shell->insertVerbRecord(shell->findCategoryGroup(shownIn), made);
    return made;
  }
  std::string groupOf(const FXVVerbRecord* record) const {
    FXVIconItem* shown = shell->getShellCategoryView()->findItem(record->getVerb(), record->getId());
    return shown == nullptr ? "(none)"
                            : static_cast<FXVShellCategoryGroup*>(shown->getParent())->getName();
  }
  FXVVerbRecord* recordOf(const DelegateEntry& entry) const {
    return shell->findRecordForDelegateItem(entry.verb, entry.getGuid(), entry.getGroupName());
  }

  FXVXMLShellWindow* shell = nullptr;
};

constexpr char kFollowedLayout[] = R"(<resource><template>
  <item name="backup" title="Backup" icon="b"/>
  <item name="lonely" title="Lonely"><menu><item verb="x" title="X"/></menu></item>
</template></resource>)";

TEST_F(GroupExportTest, GroupItemsFollowTheDelegateBrowsersItems) {
  auto* window = new FollowingWindow(&application(), kFollowedLayout,
                                     {{"backup", "tasks", "g1"},
                                      {"backup", "tasks", "g2"},
                                      {"lonely", "nowhere", "g3"},
                                      {"unknown", "nowhere", "g4"}});
  shell = window;
  shell->addCategoryGroup("tasks", Wide("Tasks"), 0);
  shell->addCategoryGroup("spare", Wide("Spare"), 0);
  FXVVerbRecord* moved = held("backup", "g1", "spare");
  shell->setDelegateLink(moved, new DelegateEntry("backup", "spare", "g1"));
  FXVVerbRecord* unbacked = held("backup", "g9");
  shell->setDelegateLink(unbacked, new DelegateEntry("backup", "", "g9"));
  const int32_t unbackedId = unbacked->getId();

  // Without the bit nothing is read.
  shell->updateFromTarget(0x11);
  EXPECT_EQ(window->reads, 0);
  shell->updateFromTarget(0x20000);
  EXPECT_EQ(window->reads, 1);

  // The record that an item already had moved into the item's group and stays.
  EXPECT_EQ(shell->findVerbRecord("backup", moved->getId()), moved);
  EXPECT_EQ(groupOf(moved), "tasks");
  EXPECT_EQ(shell->getShellCategoryView()->findItemInGroup(shell->findCategoryGroup("spare"),
                                                           "backup", moved->getId()),
            nullptr);
  EXPECT_TRUE(shell->hasDelegateLink(moved));
  // An item of a known group without a record gets one from the verb's template.
  FXVVerbRecord* made = recordOf({"backup", "tasks", "g2"});
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(groupOf(made), "tasks");
  EXPECT_EQ(Narrow(made->getProperty("title")), "Backup");
  EXPECT_EQ(Narrow(made->getProperty("icon_small")), "b_16.png");
  EXPECT_EQ(made->getPropertyString("template"), "backup");
  EXPECT_EQ(made->getPropertyString("group"), "tasks");
  EXPECT_TRUE(shell->hasDelegateLink(made));
  // An item of an unknown group: a linked record in no group, with the template's menu.
  FXVVerbRecord* lonely = recordOf({"lonely", "nowhere", "g3"});
  ASSERT_NE(lonely, nullptr);
  EXPECT_EQ(groupOf(lonely), "(none)");
  EXPECT_EQ(lonely->getPropertyString("group"), "nowhere");
  EXPECT_TRUE(shell->hasDelegateLink(lonely));
  FXMenuPane* pane = shell->getVerbMenu("lonely");
  ASSERT_NE(pane, shell->getDefaultMenu());
  ASSERT_NE(pane->getFirst(), nullptr);
  EXPECT_EQ(Narrow(static_cast<FXMenuCaption*>(pane->getFirst())->getText()), "X");
  // Without a template nothing is made for the item, and no item backs the old record.
  EXPECT_FALSE(shell->hasRecordOfVerb("unknown"));
  EXPECT_EQ(shell->findVerbRecord("backup", unbackedId), nullptr);

  // A second refresh finds every record again: nothing is added or removed.
  const size_t records = shell->countVerbRecords();
  shell->updateFromTarget(0x20000);
  EXPECT_EQ(shell->countVerbRecords(), records);
  EXPECT_EQ(recordOf({"backup", "tasks", "g2"}), made);
  EXPECT_EQ(groupOf(made), "tasks");
}

// Groups "a" and "b" with items of verbs "v1" (which a template names) and "v2".
constexpr char kGroupsLayout[] = R"(<resource>
  <group name="a" title="A">
    <item verb="v1" id="1" title="One &amp; only" icon="one"/>
    <item verb="v2" id="2" title="Two" icon_small="two_16.png"/>
  </group>
  <group name="b" title="B"><item verb="v2" id="3" title="Three"/></group>
</resource>)";

constexpr char kTemplateDocument[] = R"(<resource><template name="v1"/></resource>)";

std::string Exported(FXVXMLShellWindow& window, XMLDocument* templates, const std::string& group,
                     const std::string& filter) {
  vtest::MemFile output;
  EXPECT_TRUE(window.exportGroups(output, templates, group, filter));
  const std::vector<uint8_t>& bytes = output.bytes();
  return std::string(bytes.begin(), bytes.end());
}

// The elements of an exported layout as "group:item(attributes) ..." read back by the reader.
std::string Outline(const std::string& exported) {
  vtest::MemFile input(std::vector<uint8_t>(exported.begin(), exported.end()));
  XMLDocumentHolder document(readXmlResource(input, "exported.xml"));
  if (!document) return "(unreadable)";
  std::string text = document->root->name;
  for (const auto& group : document->root->children) {
    text += " " + group->GetAttribute("name") + ":";
    for (const auto& item : group->children) {
      text += " " + item->name + "(";
      for (const auto& [name, value] : item->attributes) text += name + "=" + item->GetAttribute(name) + ";";
      text += ")";
    }
  }
  return text;
}

TEST_F(GroupExportTest, GroupsAreWrittenBackAsALayout) {
  shell = new FXVXMLShellWindow(&application(), Wide("Export"), 0xe0fe0000, 0, 0, 640, 480, 0, 0,
                                0, 0, 0, 0);
  vtest::MemFile output;
  EXPECT_FALSE(shell->exportGroups(output, nullptr, "", ""));
  EXPECT_TRUE(output.bytes().empty());

  vtest::MemFile layoutInput(std::vector<uint8_t>(std::begin(kGroupsLayout), std::end(kGroupsLayout) - 1));
  XMLDocumentHolder layout(readXmlResource(layoutInput, "groups.xml"));
  ASSERT_NE(layout, nullptr);
  ASSERT_TRUE(shell->buildGroupsFromXml(layout.get(), nullptr, ""));
  vtest::MemFile templateInput(
      std::vector<uint8_t>(std::begin(kTemplateDocument), std::end(kTemplateDocument) - 1));
  XMLDocumentHolder templates(readXmlResource(templateInput, "templates.xml"));
  ASSERT_NE(templates, nullptr);

  const std::string every = Exported(*shell, templates.get(), "", "");
  // v1 has a template of its name: its icon properties are left out.
  EXPECT_EQ(Outline(every),
            "resource a: item(id=1;name=v1;title=One & only;verb=v1;) "
            "item(icon_small=two_16.png;id=2;name=v2;title=Two;verb=v2;) "
            "b: item(id=3;name=v2;title=Three;verb=v2;)");
  EXPECT_EQ(every.substr(0, 3), "\xEF\xBB\xBF");
  size_t lines = 0;
  for (size_t at = every.find('\n'); at != std::string::npos; at = every.find('\n', at + 1)) {
    ++lines;
    EXPECT_TRUE(at > 0 && every[at - 1] == '\r') << "line end at " << at;
  }
  EXPECT_GE(lines, 7u);
  EXPECT_EQ(every.substr(every.size() - 2), "\r\n");

  // Without a template document the new one serves, which has no templates: icons are kept.
  EXPECT_EQ(Outline(Exported(*shell, nullptr, "a", "v1")),
            "resource a: item(icon_extra=one_48.png;icon_large=one_32.png;icon_medium=one_24.png;"
            "icon_small=one_16.png;id=1;name=v1;title=One & only;verb=v1;)");
  EXPECT_EQ(Outline(Exported(*shell, nullptr, "b", "")), "resource b: item(id=3;name=v2;title=Three;verb=v2;)");
  EXPECT_EQ(Outline(Exported(*shell, nullptr, "none", "")), "resource");

  if (!vtest::HaveTool("xmllint")) GTEST_SKIP() << "needs xmllint";
  const vtest::CheckerResult lint = vtest::RunChecker({"xmllint", "--noout", "-"}, every);
  EXPECT_EQ(lint.exit_code, 0) << lint.err;
}

}  // namespace VELMORA_TEST_FILE
