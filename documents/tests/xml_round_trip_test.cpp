#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "documents/tests/xml_test_support.h"
#include "documents/xml_node.h"
#include "testing/checker.h"
#include "testing/temp_dir.h"

namespace VELMORA_TEST_FILE {

namespace {

using xmltest::Dump;
using xmltest::ParseBytes;
using xmltest::SaveBytes;

// Makes random trees from a fixed seed. Texts lean on blanks and on the characters the writer
// must escape; xml_legal keeps to what XML 1.0 allows, the rest adds control characters that
// only this reader takes back.
class TreeMaker {
 public:
  TreeMaker(uint32_t seed, bool xml_legal) : random_(seed), xml_legal_(xml_legal) {}

  std::unique_ptr<XMLNode> Tree(int depth = 0) {
    auto node = std::make_unique<XMLNode>(Name());
    for (int count = Below(4); count > 0; --count) node->attributes[Name()] = Text();
    node->texts[0] = Text();
    int children = depth < 5 ? Below(4) : 0;
    for (int index = 0; index < children; ++index) {
      node->InsertChild(node->texts.size(), Tree(depth + 1));
      node->texts.back() = Text();
    }
    return node;
  }

 private:
  int Below(int limit) { return int(random_() % uint32_t(limit)); }

  std::string Name() {
    static const char kStart[] = "ABCXYZabcxyz_:";
    static const char kMore[] = "ABCXYZabcxyz_:0123456789-.";
    std::string name(1, kStart[Below(sizeof kStart - 1)]);
    for (int count = Below(6); count > 0; --count) name += kMore[Below(sizeof kMore - 1)];
    return name;
  }

  Processor::String Text() {
    static const char16_t kUnits[] = u"    aZ9<>&\"'\t\n\r\u00E9\u20AC\u4E2D\uFFC0\uFFFD\u007F";
    Processor::String text;
    for (int count = Below(12); count > 0; --count) {
      int pick = Below(int(std::size(kUnits) - 1) + 2);
      if (pick == int(std::size(kUnits) - 1)) {
        text.append(UChar32(0x1F600));  // a surrogate pair
      } else if (pick == int(std::size(kUnits))) {
        text.append(char16_t(xml_legal_ ? u'x' : u'\x01'));
      } else {
        text.append(kUnits[pick]);
      }
    }
    return text;
  }

  std::mt19937 random_;
  bool xml_legal_;
};

// The dump without the texts of elements that have children: the pretty form re-indents those.
std::string DumpStructure(const XMLNode& node) {
  XMLNode copy(node);
  std::vector<XMLNode*> pending{&copy};
  while (!pending.empty()) {
    XMLNode* element = pending.back();
    pending.pop_back();
    if (element->children.empty()) continue;
    for (auto& text : element->texts) text.remove();
    for (auto& child : element->children) pending.push_back(child.get());
  }
  return Dump(copy);
}

TEST(XmlRoundTrip, RandomTreesSurviveTheCompactForm) {
  for (bool xml_legal : {true, false}) {
    TreeMaker maker(20240611, xml_legal);
    for (int round = 0; round < 200; ++round) {
      auto tree = maker.Tree();
      std::string saved = SaveBytes(tree.get(), false);
      xmltest::ParseResult back = ParseBytes(saved);
      ASSERT_TRUE(back.accepted) << saved << " at " << back.line << ":" << back.column;
      ASSERT_EQ(Dump(*back.root), Dump(*tree)) << saved;
    }
  }
}

TEST(XmlRoundTrip, ThePrettyFormKeepsStructureAndIsStable) {
  TreeMaker maker(7, false);
  for (int round = 0; round < 200; ++round) {
    auto tree = maker.Tree();
    xmltest::ParseResult once = ParseBytes(SaveBytes(tree.get(), true));
    ASSERT_TRUE(once.accepted);
    ASSERT_EQ(DumpStructure(*once.root), DumpStructure(*tree));
    std::string again = SaveBytes(once.root.get(), true);
    xmltest::ParseResult twice = ParseBytes(again);
    ASSERT_TRUE(twice.accepted);
    ASSERT_EQ(Dump(*twice.root), Dump(*once.root)) << again;
  }
}

TEST(XmlRoundTrip, XmllintAcceptsWrittenDocuments) {
  if (!vtest::HaveTool("xmllint")) GTEST_SKIP() << "xmllint (libxml2-utils) is not installed";
  vtest::TempDir directory;
  std::vector<std::string> command{"xmllint", "--noout"};
  auto keep = [&](const std::string& bytes) {
    std::string path = directory / ("doc" + std::to_string(command.size()) + ".xml");
    vtest::WriteFileBytes(path, bytes);
    command.push_back(path);
  };
  for (const char* fixed : {"<a><b/><c>t</c></a>", "<a>&#32;a &#32;b&#32;</a>",
                            "<a q='&quot;&lt;&amp;&apos;'>x <b/> y</a>"}) {
    auto root = ParseBytes(fixed).root;
    ASSERT_NE(root, nullptr);
    keep(SaveBytes(root.get(), true));
    keep(SaveBytes(root.get(), false));
  }
  TreeMaker maker(99, true);
  for (int round = 0; round < 100; ++round) {
    auto tree = maker.Tree();
    keep(SaveBytes(tree.get(), round % 2 == 0));
  }
  vtest::CheckerResult result = vtest::RunChecker(command);
  EXPECT_EQ(result.exit_code, 0) << result.err;
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
