#include <gtest/gtest.h>

#include <string>

#include "documents/tests/xml_test_support.h"
#include "documents/xml_node.h"
#include "testing/mem_file.h"

namespace VELMORA_TEST_FILE {

namespace {

using xmltest::Dump;
using xmltest::ParseBytes;
using xmltest::SaveBytes;
using xmltest::U;

const std::string kHead = "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n";

std::unique_ptr<XMLNode> ParseOrFail(const std::string& document) {
  xmltest::ParseResult result = ParseBytes(document);
  EXPECT_TRUE(result.accepted) << document;
  return std::move(result.root);
}

std::string Escaped(const Processor::String& text, bool in_attribute) {
  std::string out;
  XMLEscape(out, text, in_attribute);
  return out;
}

TEST(XmlWriter, PrettyAndCompactForms) {
  auto root = ParseOrFail("<a><b/><c>t</c></a>");
  EXPECT_EQ(kHead.size(), 44u);
  EXPECT_EQ(SaveBytes(root.get(), true),
            kHead + "<a>\r\n\t<b />\r\n\t<c>\r\n\t\tt\r\n\t</c>\r\n</a>\r\n");
  EXPECT_EQ(SaveBytes(root.get(), false), kHead + "<a><b /><c>t</c></a>\r\n");
}

TEST(XmlWriter, BlanksNextToChildrenBecomeLineBreaks) {
  struct Case {
    const char* document;
    const char* compact;  // after the declaration, without the final CR LF
  };
  const Case cases[] = {
      {"<a>x <b/> y</a>", "<a>x\r\n<b />\r\ny</a>"},
      {"<a> <b/> <c/> </a>", "<a><b />\r\n<c /></a>"},
      {"<a><b/>&#32;</a>", "<a><b />&#32;</a>"},
      {"<a><b/>&#32;&#32;</a>", "<a><b />\r\n&#32;</a>"},
      {"<a>&#32;&#32;<b/></a>", "<a>&#32;\r\n<b /></a>"},
      {"<a>x&#32;&#32;<b/></a>", "<a>x&#32;\r\n<b /></a>"},
      {"<a>&#32;x<b/></a>", "<a>&#32;x<b /></a>"},
      {"<a>&#32;<b/></a>", "<a>&#32;<b /></a>"},  // a line break here would be dropped
      {"<a k='v'>&#9;tab&#10;</a>", "<a k=\"v\">&#9;tab&#10;</a>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.document);
    auto root = ParseOrFail(c.document);
    std::string compact = SaveBytes(root.get(), false);
    EXPECT_EQ(compact, kHead + c.compact + "\r\n");
    EXPECT_EQ(Dump(*ParseOrFail(compact)), Dump(*root));
  }
}

TEST(XmlWriter, Escapes) {
  struct Case {
    const char* text;  // UTF-8
    bool in_attribute;
    const char* escaped;
  };
  const Case cases[] = {
      {" a  b ", false, "&#32;a &#32;b&#32;"},
      {" ", false, "&#32;"},
      {"a b", false, "a b"},
      {"a\tb\r\nc", false, "a&#9;b&#13;&#10;c"},
      {"\"<&>'", false, "\"&lt;&amp;>'"},
      {"\"<&>'", true, "&quot;&lt;&amp;>'"},
      {"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", false, "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Escaped(U(c.text), c.in_attribute), c.escaped);
  }
}

TEST(XmlWriter, UnitsNoReaderTakesBackBecomeReplacementCharacters) {
  const std::string replacement = "\xEF\xBF\xBD";
  struct Case {
    std::u16string text;
    std::string escaped;
  };
  const Case cases[] = {
      {u"\xD83D\xDE00", "\xF0\x9F\x98\x80"},         // a valid pair: 4 bytes
      {u"a\xD83D", "a" + replacement},               // lone lead at the end
      {u"\xD83Dx", replacement + "x"},               // lead without trail
      {u"\xDE00\xD83D", replacement + replacement},  // pair in the wrong order
      {std::u16string(1, u'\0'), replacement},
      {u"\xFFFE\xFFFF\xFFFD", replacement + replacement + replacement},
  };
  for (const Case& c : cases) {
    Processor::String text(c.text.data(), int32_t(c.text.size()));
    std::string escaped = Escaped(text, false);
    EXPECT_EQ(escaped, c.escaped);
    EXPECT_TRUE(ParseBytes("<a>" + escaped + "</a>").accepted) << escaped;
  }
}

TEST(XmlWriter, NullRootWritesNothing) { EXPECT_EQ(SaveBytes(nullptr, true), ""); }

// Takes only the first capacity bytes and then comes up short without naming an error.
class ShortFile : public o_file {
 public:
  explicit ShortFile(size_t capacity) : capacity_(capacity) {}
  void write(const void* buffer, uint32_t length, uint32_t& done) override {
    ++writes;
    done = uint32_t(std::min<size_t>(length, capacity_ - written.size()));
    written.append(static_cast<const char*>(buffer), done);
  }
  void flush() override { flushed = true; }

  std::string written;
  int writes = 0;
  bool flushed = false;

 private:
  size_t capacity_;
};

TEST(XmlWriter, AShortWriteIsReportedAndEndsTheDocument) {
  auto root = ParseOrFail("<a><b/><c>t</c><d/></a>");
  ShortFile output(kHead.size() + 5);  // stops inside the first element
  XMLNode::Save(root.get(), output, true);
  EXPECT_EQ(output.last_error, fe_disk_full);
  EXPECT_EQ(output.written.size(), kHead.size() + 5);
  EXPECT_EQ(output.writes, 2);
  EXPECT_FALSE(output.flushed);

  ShortFile roomy(1 << 20);
  XMLNode::Save(root.get(), roomy, false);
  EXPECT_EQ(roomy.last_error, fe_none);
  EXPECT_TRUE(roomy.flushed);
}

TEST(XmlWriter, AnErrorTheOutputNamesIsKept) {
  auto root = ParseOrFail("<a><b/></a>");
  vtest::MemFile output;
  output.faults().write_fails_at = kHead.size() + 1;
  XMLNode::Save(root.get(), output, true);
  EXPECT_EQ(output.last_error, fe_write);
}

TEST(XmlNode, InsertChildByTextOrChildPosition) {
  auto root = ParseOrFail("<r>0<x/>1</r>");
  root->InsertChild(0, std::make_unique<XMLNode>("t0"));
  EXPECT_EQ(Dump(*root), R"(r{}["" t0{}[""] "0" x{}[""] "1"])");
  root->InsertChild(1, std::make_unique<XMLNode>("t1"));
  EXPECT_EQ(Dump(*root), R"(r{}["" t1{}[""] "" t0{}[""] "0" x{}[""] "1"])");
  root->InsertChild(root->texts.size(), std::make_unique<XMLNode>("end"));
  EXPECT_EQ(Dump(*root), R"(r{}["" t1{}[""] "" t0{}[""] "0" x{}[""] "1" end{}[""] ""])");
  root->InsertChildAt(3, std::make_unique<XMLNode>("at3"));
  EXPECT_EQ(Dump(*root),
            R"(r{}["" t1{}[""] "" t0{}[""] "0" x{}[""] "" at3{}[""] "1" end{}[""] ""])");
  EXPECT_EQ(root->FindChild("x"), root->children[2].get());
  EXPECT_EQ(root->FindChild("X"), nullptr);
}

TEST(XmlNode, CopyIsDeepAndHasNoParent) {
  auto root = ParseOrFail("<r a='1'>x<s b='2'><t/></s>y</r>");
  XMLNode copy(*root->children[0]);
  EXPECT_EQ(copy.parent, nullptr);
  EXPECT_EQ(Dump(copy), Dump(*root->children[0]));
  copy.children[0]->name = "changed";
  EXPECT_EQ(root->children[0]->children[0]->name, "t");
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
