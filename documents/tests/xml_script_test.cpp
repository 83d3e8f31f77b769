#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "documents/tests/xml_test_support.h"
#include "documents/xml_script.h"

namespace VELMORA_TEST_FILE {

namespace {

using Processor::ElementIterator;
using Processor::XMLScript;
using xmltest::Dump;
using xmltest::ParseBytes;
using xmltest::SaveBytes;
using xmltest::U;
using xmltest::Utf8;

// Records what it is offered as "section/name=value" and refuses the name refused_name.
class Recorder : public Processor::PairProcessor {
 public:
  bool Process(std::string_view section, std::string_view name,
               const Processor::String& value) override {
    pairs.push_back(std::string(section) + "/" + std::string(name) + "=" + Utf8(value));
    return name != refused_name;
  }
  bool Store(Processor::BaseScript& script) override { return store ? store(script) : true; }

  std::vector<std::string> pairs;
  std::string refused_name = "\x01";
  std::function<bool(Processor::BaseScript&)> store;
};

std::unique_ptr<XMLNode> Parsed(const std::string& document) {
  xmltest::ParseResult result = ParseBytes(document);
  EXPECT_TRUE(result.accepted) << document;
  return std::move(result.root);
}

const char kDocument[] = "<r v='1'><s a='2' b='3'><t c='4'/></s><s a='5'/></r>";

TEST(XmlScript, DeliversRootAndSectionPairsInOrder) {
  auto root = Parsed(kDocument);
  Recorder recorder;
  XMLScript script(&recorder);
  EXPECT_EQ(recorder.GetOwner(), &script);
  EXPECT_TRUE(script.ProcessNode(*root));
  EXPECT_EQ(recorder.pairs, (std::vector<std::string>{"/v=1", "s/a=2", "s/b=3", "s/a=5"}));
}

TEST(XmlScript, ARefusalStopsDelivery) {
  auto root = Parsed(kDocument);
  Recorder recorder;
  recorder.refused_name = "b";
  XMLScript script(&recorder);
  EXPECT_FALSE(script.ProcessNode(*root));
  EXPECT_EQ(recorder.pairs, (std::vector<std::string>{"/v=1", "s/a=2", "s/b=3"}));
}

TEST(XmlScript, ElementOperationsWithoutADocument) {
  XMLScript script(nullptr);
  EXPECT_EQ(script.FindFirst(""), nullptr);
  EXPECT_EQ(script.AddElement("x"), nullptr);
  script.RemoveElements("x");
  script.SetAttribute(nullptr, "k", U("v"));
  ElementIterator stale(0);
  script.RemoveElement(&stale);
  EXPECT_FALSE(script.Store(script));
}

TEST(XmlScript, RemoveElementsTakesEachMatchWithTheTextAfterIt) {
  auto root = Parsed("<r>0<x/>1<x/>2<y/>3<x/>4</r>");
  XMLScript script(nullptr);
  ASSERT_TRUE(script.StoreInto(root.get()));
  script.RemoveElements("x");
  EXPECT_EQ(Dump(*root), R"(r{}["0" y{}[""] "3"])");

  ElementIterator* y = script.FindFirst("y");
  ASSERT_NE(y, nullptr);
  script.RemoveElement(y);
  script.FreeIterator(y);
  EXPECT_EQ(Dump(*root), R"(r{}["0"])");
}

TEST(XmlScript, FindFromStartsAtTheIteratorsOwnElement) {
  auto root = Parsed("<r><n/><m/><n k='2'/></r>");
  XMLScript script(nullptr);
  script.StoreInto(root.get());

  ElementIterator* first = script.FindFirst("n");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->position, 0u);
  ElementIterator* same = script.FindFrom(first, "n");
  ASSERT_NE(same, nullptr);
  EXPECT_EQ(same->position, 0u);

  ElementIterator after(first->position + 1);
  ElementIterator* next = script.FindFrom(&after, "n");
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->position, 2u);
  ElementIterator* any = script.FindFrom(&after, "");
  ASSERT_NE(any, nullptr);
  EXPECT_EQ(any->position, 1u);

  ElementIterator past(3);
  EXPECT_EQ(script.FindFrom(&past, ""), nullptr);
  EXPECT_EQ(script.FindFirst("absent"), nullptr);
  for (ElementIterator* iterator : {first, same, next, any}) script.FreeIterator(iterator);
}

TEST(XmlScript, ProcessorsStoreTheirPairsIntoTheDocument) {
  Recorder recorder;
  recorder.store = [](Processor::BaseScript& script) {
    script.SetAttribute(nullptr, "version", U("2"));
    for (const char* name : {"first", "second"}) {
      ElementIterator* element = script.AddElement("backup");
      script.SetAttribute(element, "name", U(name));
      script.SetAttribute(element, "name", U(std::string(name) + " <\"x\">"));
      script.SetAttribute(element, "cut", Processor::String(u"ab\0cd", 5));
      script.FreeIterator(element);
    }
    return true;
  };
  XMLScript script(&recorder);
  XMLNode root("list");
  ASSERT_TRUE(script.StoreInto(&root));
  EXPECT_EQ(SaveBytes(&root, false),
            "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n"
            "<list version=\"2\"><backup cut=\"ab\" name=\"first &lt;&quot;x&quot;>\" />"
            "<backup cut=\"ab\" name=\"second &lt;&quot;x&quot;>\" /></list>\r\n");
}

TEST(XmlScript, StoreIntoStopsAtTheFirstFailure) {
  Recorder refusing, other;
  int calls = 0;
  refusing.store = [&](Processor::BaseScript&) {
    ++calls;
    return false;
  };
  other.store = [&](Processor::BaseScript&) {
    ++calls;
    return false;
  };
  XMLScript script(Processor::BaseScript::ProcessorSet{&refusing, &other});
  XMLNode root("r");
  EXPECT_FALSE(script.StoreInto(&root));
  EXPECT_EQ(calls, 1);
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
