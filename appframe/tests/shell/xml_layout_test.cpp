// Reading a layout document and preparing its elements: templates, catalogue keys, icon names,
// name and verb, the flag and number readers and the platform filter; an unreadable layout's
// message on standard error and in the log.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <unicode/locid.h>

#include "appframe/shell/expand_item_attributes.h"
#include "appframe/shell/xml_document.h"
#include "appframe/shell/xml_shell_window.h"
#include "appframe/tests/shell/shell_fixture.h"
#include "core/log.h"
#include "core/message_catalogue.h"
#include "testing/mem_file.h"
#include "toolkit/draw/font_desc.h"

namespace VELMORA_TEST_FILE {

using shelltest::ShellTest;

// The templates the cases name: an "item" called "t" with a title, a description and a child
// (after a "menu" of the same name), one that names itself, and a "menu" whose child would bring
// it back in below itself without end.
constexpr char kTemplates[] =
    R"(<template><menu name="t" title="menu"/><item name="t" title="T" desc="D"><y/></item>)"
    R"(<item name="self" template="self" title="S"/>)"
    R"(<menu name="loop"><x><menu template="loop"/></x></menu></template>)";

XMLDocumentHolder ReadText(const std::string& text, const char* name = "case.xml") {
  vtest::MemFile input(std::vector<uint8_t>(text.begin(), text.end()));
  return XMLDocumentHolder(readXmlResource(input, name));
}

std::string Utf8(const Processor::String& text) {
  std::string bytes;
  text.toUTF8String(bytes);
  return bytes;
}

// Attributes in name order as name=value, then the children's names after a bar.
std::string Dump(const XMLNode& element) {
  std::string out;
  for (const auto& [name, value] : element.attributes) {
    out += (out.empty() ? "" : " ") + name + "=" + Utf8(value);
  }
  out += " |";
  for (const auto& child : element.children) out += " " + child->name;
  return out;
}

// What a case reads from its prepared element.
using Reader = std::function<std::string(const XMLNode&)>;

Reader Attributes() { return Dump; }
Reader Enum(const char* attribute, const XMLEnumName* table) {
  return [=](const XMLNode& element) {
    return std::to_string(element.GetAttributeEnum(attribute, table, 99));
  };
}
Reader Kept() {
  return [](const XMLNode& element) {
    return isLayoutElementForOtherSystem(element) ? std::string("skipped") : std::string("kept");
  };
}
Reader Title() {
  return [](const XMLNode& element) { return Utf8(element.GetAttributeText("title")); };
}

std::string CatalogueSlot(int slot) {
  return Utf8(Processor::String(CatalogText(slot)));
}

TEST_F(ShellTest, PreparingAnElementFollowsTheLayoutRules) {
  FXVXMLShellWindow window(&application(), FXUnicodeString::fromUtf16(u"Layout"), 0, 0, 0, 640,
                           480, 0, 0, 0, 0, 0, 0);
  FXFontDesc normal;
  window.getDefaultFontDesc(normal);
  const uint32_t base = normal.size;
  const Reader size = [&](const XMLNode& element) {
    FXFontDesc description;
    window.readFontDesc(element, description);
    return std::to_string(description.size);
  };
  const Reader face = [&](const XMLNode& element) {
    FXFontDesc description;
    window.readFontDesc(element, description);
    const char16_t* end = std::end(description.face);
    const bool zeroFilled = std::all_of(std::cbegin(description.face) + description.faceLength(), end,
                                        [](char16_t unit) { return unit == 0; });
    return std::to_string(description.faceLength()) + (zeroFilled ? " zero-filled" : " dirty");
  };
  const std::string longFace(60, 'A');
  const std::string belowOne = "-" + std::to_string(base + 11);
  struct Case {
    std::string element;
    Reader read;
    std::string expected;
  };
  const Case cases[] = {
      {R"(<item icon="B" icon_large="own.png"/>)", Attributes(),
       "icon_extra=B_48.png icon_large=own.png icon_medium=B_24.png icon_small=B_16.png |"},
      {R"(<item flags="default, autohide"/>)", Enum("flags", kLayoutItemFlags), "3"},
      {R"(<item flags="default,,autohide"/>)", Enum("flags", kLayoutItemFlags), "1"},
      {R"(<item flags=""/>)", Enum("flags", kLayoutItemFlags), "0"},
      {R"(<item flags="Default"/>)", Enum("flags", kLayoutItemFlags), "0"},
      {R"(<item/>)", Enum("flags", kLayoutItemFlags), "99"},
      {R"(<font weight="bold,light"/>)", Enum("weight", kLayoutFontWeights),
       std::to_string(700 | 300)},
      {R"(<font slant="italic"/>)", Enum("slant", kLayoutFontSlants), "2"},
      {R"(<font slant="dontcare"/>)", Enum("slant", kLayoutFontSlants), "0"},
      {R"(<font size="+2"/>)", size, std::to_string(base + 2)},
      {R"(<font size="-2"/>)", size, std::to_string(base - 2)},
      {R"(<font size="12"/>)", size, "12"},
      {"<font size=\"" + belowOne + "\"/>", size, "1"},
      {R"(<font/>)", size, std::to_string(base)},
      {"<font face=\"" + longFace + "\"/>", face, "47 zero-filled"},
      {R"(<item title="TEXT_MENU_HELP"/>)", Title(), CatalogueSlot(3)},
      {R"(<item title="TEXT_MENU_HELPS"/>)", Title(), "TEXT_MENU_HELPS"},
      {R"(<item os="dos"/>)", Kept(), "skipped"},
      {R"(<item os="windows"/>)", Kept(), "skipped"},
      {R"(<item os="linux"/>)", Kept(), "kept"},
      {R"(<item os="Dos"/>)", Kept(), "kept"},
      {R"(<item name="exit"/>)", Attributes(), "name=exit verb=exit |"},
      {R"(<item verb="exit"/>)", Attributes(), "name=exit verb=exit |"},
      {R"(<item template="t" title="Own"><x/></item>)", Attributes(),
       "desc=D name=t title=Own verb=t | x y"},
      {R"(<item template="none" title="Own"/>)", Attributes(), "template=none title=Own |"},
      {R"(<item template="self"/>)", Attributes(), "name=self template=self title=S verb=self |"},
      {R"(<menu template="loop"/>)", Attributes(), "template=loop |"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.element);
    XMLDocumentHolder document =
        ReadText(std::string("<resource>") + kTemplates + c.element + "</resource>");
    ASSERT_NE(document, nullptr);
    XMLNode* element = document->root->children.back().get();
    expandItemAttributes(element, findLayoutTemplates(document->root.get()));
    EXPECT_EQ(c.read(*element), c.expected);
  }
}

TEST_F(ShellTest, NumbersReadThroughTheDefaultLocale) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::Locale saved = icu::Locale::getDefault();
  struct Case {
    const char* locale;
    const char* value;
    uint32_t unsignedValue;
    int32_t intValue;
  };
  const Case cases[] = {
      {"en_US", "12", 12, 12},           {"en_US", "1,234", 1234, 1234},
      {"de_DE", "1.234", 1234, 1234},    {"en_US", "-3", 0xFFFFFFFDu, -3},
      {"en_US", "7.9", 7, 7},            {"en_US", "x", 0, 0},
      {"en_US", "99999999999", 0xFFFFFFFFu, 0x7FFFFFFF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.locale) + " " + c.value);
    icu::Locale::setDefault(icu::Locale(c.locale), status);
    XMLDocumentHolder document = ReadText(std::string(R"(<item id=")") + c.value + R"("/>)");
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->root->GetAttributeUnsigned("id", 5), c.unsignedValue);
    EXPECT_EQ(document->root->GetAttributeInt("id", 5), c.intValue);
    EXPECT_EQ(document->root->GetAttributeInt("other", 5), 5);
  }
  icu::Locale::setDefault(saved, status);
}

std::vector<std::string> logged;
void RecordLog(int32_t, uint16_t, uint16_t, const char* text, intptr_t, intptr_t) {
  logged.emplace_back(text);
}

TEST_F(ShellTest, AnUnclosedElementIsNamedWithItsLineAndColumn) {
  addResource("broken.xml", "<resource>\n  <menu name=\"m\">\n    <item/>\n</resource>\n");
  logged.clear();
  Processor::AddLogCallback(RecordLog);
  testing::internal::CaptureStderr();
  XMLDocument* document = readXmlResource("broken.xml");
  const std::string printed = testing::internal::GetCapturedStderr();
  Processor::RemoveLogCallback(RecordLog);

  EXPECT_EQ(document, nullptr);
  const std::string message = "Failed to read resource broken.xml from line 4 column 1";
  EXPECT_EQ(printed, message + "\n");
  EXPECT_EQ(logged, std::vector<std::string>{message});
  // A layout that is not there is no error.
  testing::internal::CaptureStderr();
  EXPECT_EQ(readXmlResource("missing.xml"), nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(ShellTest, FindChildByAttributeMatchesNameAndWholeValue) {
  XMLDocumentHolder document = ReadText(
      R"(<r><menu name="ab"/><toolbar name="a"/><menu name="a" n="1"/><menu name="a" n="2"/></r>)");
  ASSERT_NE(document, nullptr);
  const XMLNode& root = *document->root;
  const XMLNode* found = root.FindChildByAttribute("menu", "name", Processor::String(u"a"));
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->GetAttribute("n"), "1");
  EXPECT_EQ(root.FindChildByAttribute("menu", "name", Processor::String(u"b")), nullptr);
  EXPECT_EQ(root.FindChildByAttribute("group", "name", Processor::String(u"a")), nullptr);
}

}  // namespace VELMORA_TEST_FILE
