#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "documents/tests/xml_test_support.h"
#include "documents/xml_node.h"
#include "testing/mem_file.h"

namespace VELMORA_TEST_FILE {

namespace {

using xmltest::Dump;
using xmltest::ParseBytes;
using xmltest::U;

// The dump of the tree read from input, or "error" when it is refused.
std::string Read(const std::string& input) {
  xmltest::ParseResult result = ParseBytes(input);
  return result.accepted ? Dump(*result.root) : "error";
}

struct Case {
  const char* input;
  const char* expected;  // a dump, or "error"
};

void ExpectReads(const Case* cases, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    SCOPED_TRACE(cases[i].input);
    EXPECT_EQ(Read(cases[i].input), cases[i].expected);
  }
}

TEST(XmlReader, Entities) {
  const Case cases[] = {
      {"<a>&lt;a&#x41;&#66;&amp;&gt;</a>", R"(a{}["<aAB&>"])"},
      {"<a>&quot;&apos;</a>", R"(a{}["\u0022'"])"},
      {"<a>&#x1f;&#x1F;&#9;&#00065;&#xfffd;</a>", R"(a{}["\u001F\u001F\u0009A\uFFFD"])"},
      {"<a v='&lt;&#32;&quot;'/>", R"(a{v="< \u0022" }[""])"},
      {"<a>&#X41;</a>", "error"},    // only a lower-case x
      {"<a>&#xD800;</a>", "error"},  // surrogate
      {"<a>&#xDFFF;</a>", "error"},
      {"<a>&#65534;</a>", "error"},  // above U+FFFD
      {"<a>&#x10000;</a>", "error"},
      {"<a>&#99999999999999999999;</a>", "error"},
      {"<a>&#0;</a>", "error"},  // would cut texts short
      {"<a>&#x0;</a>", "error"},
      {"<a>&#;</a>", "error"},
      {"<a>&#x;</a>", "error"},
      {"<a>&#65</a>", "error"},
      {"<a>&nbsp;</a>", "error"},
      {"<a>&AMP;</a>", "error"},
      {"<a>&lt</a>", "error"},
      {"<a>& b</a>", "error"},
      {"<a v='&bogus;'/>", "error"},
  };
  ExpectReads(cases, std::size(cases));
}

TEST(XmlReader, WhiteSpaceRules) {
  const Case cases[] = {
      {"<a>  one   two  </a>", R"(a{}["one two"])"},
      {"<a> <b/> <c/> </a>", R"(a{}["" b{}[""] " " c{}[""] ""])"},
      {"<a>\r\n\tx\r\n</a>", R"(a{}["x"])"},
      {"<a>x<b/>y</a>", R"(a{}["x" b{}[""] "y"])"},
      {"<a>x <b/> y</a>", R"(a{}["x " b{}[""] " y"])"},
      {"<a><b></b> <c/></a>", R"(a{}["" b{}[""] " " c{}[""] ""])"},
      {"<a>x <!-- c --> y<?p?>z</a>", R"(a{}["x yz"])"},
      {"<a>&#32;a &#32;b&#32;</a>", R"(a{}[" a  b "])"},
      {"<a>x &amp; y</a>", R"(a{}["x & y"])"},
      {"<a>\xC3\xA9t\xC3\xA9 \xE2\x82\xAC</a>", R"(a{}["\u00E9t\u00E9 \u20AC"])"},
      {"<a x = \"1\"  y='2' />", R"(a{x="1" y="2" }[""])"},
      {"<a x=\"  p \t q  \"/>", R"(a{x="p q" }[""])"},
      {"<a x=''/>", R"(a{x="" }[""])"},
      {"<a x=\"it's\" y='say \"hi\"'/>", R"(a{x="it's" y="say \u0022hi\u0022" }[""])"},
      {"<a z='1' b='2' a='3'/>", R"(a{a="3" b="2" z="1" }[""])"},
      {"<_a:b-c.d e.f-g='1'/>", R"(_a:b-c.d{e.f-g="1" }[""])"},
      {"\xEF\xBB\xBF<?xml version=\"1.0\"?>\r\n<a/>", R"(a{}[""])"},
      {"<a/>  <!-- c -->  <?pi?>", R"(a{}[""])"},
      {"<a/><!-- open at the end", R"(a{}[""])"},
      {"<a/><?open at the end", R"(a{}[""])"},
      {"<a>x</a >", R"(a{}["x"])"},
  };
  ExpectReads(cases, std::size(cases));
}

TEST(XmlReader, SyntaxErrors) {
  const Case cases[] = {
      {"", "error"},
      {"   ", "error"},
      {"</a>", "error"},
      {"text<a/>", "error"},
      {"<a/>text", "error"},
      {"<a/><b/>", "error"},
      {"<a>x</b>", "error"},
      {"<a><b></a></b>", "error"},
      {"<a>", "error"},
      {"<a x='1'", "error"},
      {"<a x/>", "error"},
      {"<a x='1' x='2'/>", "error"},
      {"<a x=1/>", "error"},
      {"<a x='<'/>", "error"},
      {"<a =''/>", "error"},
      {"< a/>", "error"},
      {"<1a/>", "error"},
      {"<a$/>", "error"},
      {"<a/ >", "error"},
      {"<a>x<</a>", "error"},
      {"<a></ a>", "error"},
      {"<a></a x='1'>", "error"},
      {"<!DOCTYPE a><a/>", "error"},
      {"<a><![CDATA[x]]></a>", "error"},
      {"<a>\x01</a>", "error"},
      {"<a><!-- \x01 --></a>", "error"},
      {"<a x='\x02'/>", "error"},
  };
  ExpectReads(cases, std::size(cases));
  // A zero byte inside the data is not the end of the input.
  EXPECT_EQ(Read(std::string("<a>x\0y</a>", 10)), "error");
  EXPECT_EQ(Read(std::string("<a/>\0", 5)), "error");
}

TEST(XmlReader, Utf8Sequences) {
  const Case cases[] = {
      {"<a>\x7F\xC2\x80\xDF\xBF</a>", R"(a{}["\u007F\u0080\u07FF"])"},
      {"<a>\xE0\xA0\x80\xED\x9F\xBF\xEE\x80\x80</a>", R"(a{}["\u0800\uD7FF\uE000"])"},
      {"<a>\xEF\xBE\xBF\xEF\xBF\x80\xEF\xBF\xBD</a>", R"(a{}["\uFFBF\uFFC0\uFFFD"])"},
      // 4-byte sequences arrive as surrogate pairs.
      {"<a>\xF0\x90\x80\x80\xF4\x8F\xBF\xBF</a>", R"(a{}["\uD800\uDC00\uDBFF\uDFFF"])"},
      {"<a v='\xF0\x9F\x98\x80'/>", R"(a{v="\uD83D\uDE00" }[""])"},
      {"<a>\xEF\xBF\xBE</a>", "error"},  // U+FFFE
      {"<a>\xEF\xBF\xBF</a>", "error"},  // U+FFFF
      {"<a>\xED\xA0\x80</a>", "error"},  // an encoded surrogate
      {"<a>\xC0\x80</a>", "error"},      // overlong
      {"<a>\xC1\xBF</a>", "error"},
      {"<a>\xE0\x9F\xBF</a>", "error"},
      {"<a>\xF0\x8F\xBF\xBF</a>", "error"},
      {"<a>\xF4\x90\x80\x80</a>", "error"},  // above U+10FFFF
      {"<a>\xF5\x80\x80\x80</a>", "error"},
      {"<a>\x80</a>", "error"},
      {"<a>\xC3</a>", "error"},  // cut by the end of the run
      {"<a>\xE2\x82 x</a>", "error"},
      {"<a>\xC3\x28</a>", "error"},
      {"<a\xC3\xA9/>", "error"},  // names are ASCII
  };
  ExpectReads(cases, std::size(cases));
}

TEST(XmlReader, ReportsLineAndColumnOfTheStop) {
  struct PositionCase {
    const char* input;
    int line;
    int column;
  };
  const PositionCase cases[] = {
      {"\tx", 1, 9},  // a TAB at column 0 moves to 8
      {"<a/>\tx", 1, 9},
      {"<a>123</a>\tx", 1, 17},
      {"<a>x</b>", 1, 5},           // at the end tag
      {"<a/><b/>", 1, 5},           // at the second root
      {"<a x='1' x='2'/>", 1, 10},  // at the duplicate
      {"<a x/>", 1, 5},
      {"<a>\n\n  &nbsp;</a>", 3, 3},
      {"<a>\r\n  \xC3\x28</a>", 2, 4},  // at the byte that broke the sequence
      {"<a>\xEF\xBF\xBE</a>", 1, 6},
      {"<a>x\xF0\x9F\x98</a>", 1, 8},
      {"<a>\t\x80</a>", 1, 9},
      {"<a>", 1, 4},  // at the end of the input
      {"", 1, 1},
  };
  for (const PositionCase& c : cases) {
    SCOPED_TRACE(c.input);
    xmltest::ParseResult result = ParseBytes(c.input);
    EXPECT_FALSE(result.accepted);
    EXPECT_EQ(result.line, c.line);
    EXPECT_EQ(result.column, c.column);
  }
}

TEST(XmlReader, KeepsThePartialTreeOnlyOnceTheRootBegan) {
  xmltest::ParseResult partial = ParseBytes("<a k='v'><b/>x<c>");
  EXPECT_FALSE(partial.accepted);
  ASSERT_NE(partial.root, nullptr);
  EXPECT_EQ(Dump(*partial.root), R"(a{k="v" }["" b{}[""] "x" c{}[""] ""])");

  EXPECT_EQ(ParseBytes("text<a/>").root, nullptr);
}

TEST(XmlReader, ParseReplacesTheOldTree) {
  vtest::MemFile input(std::vector<uint8_t>{'<', 'n', '/', '>'});
  auto root = std::make_unique<XMLNode>("old");
  int line = 0, column = 0;
  ASSERT_TRUE(XMLNode::Parse(root, input, line, column));
  EXPECT_EQ(root->name, "n");

  vtest::MemFile bad(std::vector<uint8_t>{'x'});
  EXPECT_FALSE(XMLNode::Parse(root, bad, line, column));
  EXPECT_EQ(root, nullptr);
}

std::string Nested(int depth) {
  std::string document;
  for (int level = 0; level < depth; ++level) document += "<e>";
  for (int level = 0; level < depth; ++level) document += "</e>";
  return document;
}

TEST(XmlReader, NestingIsCapped) {
  EXPECT_TRUE(ParseBytes(Nested(kXMLMaxDepth)).accepted);
  xmltest::ParseResult deep = ParseBytes(Nested(kXMLMaxDepth + 1));
  EXPECT_FALSE(deep.accepted);
  EXPECT_EQ(deep.column, 3 * kXMLMaxDepth + 1);  // at the start tag one level too deep
}

TEST(XmlReader, AnInputErrorFailsAnOtherwiseCompleteDocument) {
  std::string document = "<a/>" + std::string(3000, ' ');
  vtest::MemFile input(std::vector<uint8_t>(document.begin(), document.end()));
  input.faults().read_fails_at = 2000;
  std::unique_ptr<XMLNode> root;
  int line = 0, column = 0;
  EXPECT_FALSE(XMLNode::Parse(root, input, line, column));
  EXPECT_EQ(input.last_error, fe_read);
}

// Hands out the document a few bytes per read, so that every construct is cut by a refill
// somewhere.
class TrickleFile : public i_file {
 public:
  TrickleFile(std::string bytes, uint32_t step) : bytes_(std::move(bytes)), step_(step) {}
  void read(void* buffer, uint32_t length, uint32_t& done) override {
    done = uint32_t(std::min<size_t>({length, step_, bytes_.size() - position_}));
    std::copy_n(bytes_.data() + position_, done, static_cast<char*>(buffer));
    position_ += done;
  }

 private:
  std::string bytes_;
  uint32_t step_;
  size_t position_ = 0;
};

TEST(XmlReader, RefillsDoNotChangeWhatIsRead) {
  const std::string body =
      "<?xml version='1.0'?>\n<root attr = \"x &quot;&#x41;\xC3\xA9\xF0\x9F\x98\x80 y\">"
      "\t text &lt;&#1234;&amp;\xE2\x82\xAC <!-- a -- comment -->  <child-element k='v'/>"
      "<b>\r\n\xEF\xBF\xBD</b>  tail\t</root >\n<?pi?>";
  const std::string expected = Read(body);
  ASSERT_NE(expected, "error");
  // Shift everything across the 1024-byte block boundary, then read in small steps.
  for (size_t pad = 1000; pad < 1024 + 8; ++pad) {
    std::string document = "<!--" + std::string(pad, '-') + "-->" + body;
    SCOPED_TRACE(pad);
    ASSERT_EQ(Read(document), expected);
  }
  for (uint32_t step : {1u, 2u, 3u, 5u, 7u}) {
    SCOPED_TRACE(step);
    TrickleFile input(body + "\n<x", step);
    std::unique_ptr<XMLNode> root;
    int line = 0, column = 0;
    EXPECT_FALSE(XMLNode::Parse(root, input, line, column));
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(Dump(*root), expected);
    EXPECT_EQ(line, 5);
    EXPECT_EQ(column, 1);
  }
}

TEST(XmlReader, LongRunsAndNamesSpanManyBlocks) {
  const std::string word(5000, 'w');
  const std::string name(3000, 'n');
  xmltest::ParseResult result =
      ParseBytes("<" + name + " v='" + word + "'>" + word + "</" + name + ">");
  ASSERT_TRUE(result.accepted);
  EXPECT_EQ(result.root->name, name);
  EXPECT_EQ(result.root->attributes.at("v"), U(word));
  EXPECT_EQ(result.root->texts[0], U(word));
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
