// The project's own layout "imager.xml" as the program packs it: well-formed, every icon it names
// packed and a sound PNG, and every verb it names one the main window answers.

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "appframe/tests/shell/shell_fixture.h"
#include "documents/xml_node.h"
#include "files/resource_store.h"
#include "testing/checker.h"

namespace VELMORA_TEST_FILE {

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

}  // namespace VELMORA_TEST_FILE
