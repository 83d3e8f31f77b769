#include <gtest/gtest.h>

#include "toolkit/core/object.h"

namespace VELMORA_TEST_FILE {

namespace {

// Each handler answers its own number, so that the table shows which entry won.
template <int32_t answer>
int32_t answerWith(FXObject*, FXObject*, uint32_t, void*) {
  return answer;
}

constexpr FXMapEntry entry(uint32_t type, uint32_t first, uint32_t last, FXMessageHandler h) {
  return {fxsel(type, first), fxsel(type, last), h};
}

class TreeBaseA : public FXObject {
  FX_CLASS(TreeBaseA)
};
const FXMapEntry treeBaseAMap[] = {
    entry(MsgCommand, 0, 9, answerWith<1>),
    // Within one map the later entry wins: it splits an earlier wide one...
    entry(MsgChanged, 60, 64, answerWith<3>),
    entry(MsgChanged, 62, 62, answerWith<4>),
    // ...and removes an earlier narrow one.
    entry(MsgVerify, 62, 62, answerWith<7>),
    entry(MsgVerify, 60, 64, answerWith<8>),
    entry(MsgDeselected, 0, 0, answerWith<5>),
};
FX_REGISTER_CLASS(TreeBaseA, FXObject, treeBaseAMap);

class TreeSplit : public TreeBaseA {
  FX_CLASS(TreeSplit)
};
const FXMapEntry treeSplitMap[] = {entry(MsgCommand, 5, 5, answerWith<21>)};
FX_REGISTER_CLASS(TreeSplit, TreeBaseA, treeSplitMap);

class TreeNoMap : public TreeSplit {
  FX_CLASS(TreeNoMap)
};
FX_REGISTER_CLASS(TreeNoMap, TreeSplit, nullptr);

class TreeBaseB : public FXObject {
  FX_CLASS(TreeBaseB)
};
const FXMapEntry treeBaseBMap[] = {
    entry(MsgCommand, 3, 3, answerWith<11>),
    entry(MsgCommand, 30, 30, answerWith<12>),
    // Selectors compare unsigned: the top type must not wrap below the others.
    entry(0xFFFF, 0xFFFF, 0xFFFF, answerWith<13>),
};
FX_REGISTER_CLASS(TreeBaseB, FXObject, treeBaseBMap);

class TreeOver : public TreeBaseB {
  FX_CLASS(TreeOver)
};
const FXMapEntry treeOverMap[] = {entry(MsgCommand, 0, 20, answerWith<22>)};
FX_REGISTER_CLASS(TreeOver, TreeBaseB, treeOverMap);

class Unmapped : public TreeBaseB {
  FX_CLASS(Unmapped)

 public:
  int32_t handleUnmapped(FXObject*, uint32_t selector, void*) override {
    return static_cast<int32_t>(fxselid(selector)) + 1000;
  }
};
FX_REGISTER_CLASS(Unmapped, TreeBaseB, nullptr);

TEST(SelectorTreeTest, MessagesReachTheHandlerThatTheMapsGive) {
  FXObject plain;
  TreeBaseA baseA;
  TreeSplit split;
  TreeNoMap noMap;
  TreeBaseB baseB;
  TreeOver over;
  Unmapped unmapped;
  struct Case {
    const char* what;
    FXObject* receiver;
    uint32_t type;
    uint32_t identifier;
    int32_t answer;
  };
  // Subclasses come first: their first message builds their bases' trees on the way.
  const Case cases[] = {
      {"subclass entry splits a base range, left", &split, MsgCommand, 0, 1},
      {"subclass entry splits a base range, left end", &split, MsgCommand, 4, 1},
      {"subclass entry splits a base range, entry", &split, MsgCommand, 5, 21},
      {"subclass entry splits a base range, right", &split, MsgCommand, 6, 1},
      {"subclass entry splits a base range, right end", &split, MsgCommand, 9, 1},
      {"past the base range", &split, MsgCommand, 10, 0},
      {"class without a map copies its base", &noMap, MsgCommand, 4, 1},
      {"class without a map copies its base, entry", &noMap, MsgCommand, 5, 21},
      {"class without a map copies its base, later entry", &noMap, MsgChanged, 62, 4},
      {"base without the subclass entry", &baseA, MsgCommand, 5, 1},
      {"later entry splits an earlier one, left", &baseA, MsgChanged, 61, 3},
      {"later entry splits an earlier one", &baseA, MsgChanged, 62, 4},
      {"later entry splits an earlier one, right", &baseA, MsgChanged, 63, 3},
      {"later wider entry removes an earlier one", &baseA, MsgVerify, 62, 8},
      {"later wider entry, its own end", &baseA, MsgVerify, 64, 8},
      {"identifier-0 entry", &baseA, MsgDeselected, 0, 5},
      {"identifier-0 entry covers no other identifier", &baseA, MsgDeselected, 1, 0},
      {"identifier 0 of a type without entries", &baseA, MsgSelected, 0, 0},
      {"subclass range over base entries", &over, MsgCommand, 3, 22},
      {"subclass range over base entries, start", &over, MsgCommand, 0, 22},
      {"subclass range over base entries, end", &over, MsgCommand, 20, 22},
      {"base entry right of the subclass range", &over, MsgCommand, 30, 12},
      {"beyond every range", &over, MsgCommand, 21, 0},
      {"top selector", &over, 0xFFFF, 0xFFFF, 13},
      {"base left alone by its subclass", &baseB, MsgCommand, 3, 11},
      {"base entry, between entries", &baseB, MsgCommand, 4, 0},
      {"handleUnmapped answers what no entry covers", &unmapped, MsgClicked, 7, 1007},
      {"handleUnmapped is not asked for mapped selectors", &unmapped, MsgCommand, 3, 11},
      {"FXObject has no map", &plain, MsgCommand, 0, 0},
      {"selector 0", &plain, 0, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.receiver->handle(nullptr, fxsel(c.type, c.identifier), nullptr), c.answer)
        << c.what << " (" << c.receiver->getClassName() << ")";
  }
}

TEST(SelectorTreeTest, MembershipFollowsTheBaseChain) {
  TreeNoMap noMap;
  FXObject plain;
  EXPECT_TRUE(noMap.isMemberOf(&TreeNoMap::classSlot));
  EXPECT_TRUE(noMap.isMemberOf(&TreeBaseA::classSlot));
  EXPECT_TRUE(noMap.isMemberOf(&FXObject::classSlot));
  EXPECT_FALSE(noMap.isMemberOf(&TreeBaseB::classSlot));
  EXPECT_FALSE(noMap.isMemberOf(nullptr));
  EXPECT_TRUE(plain.isMemberOf(&FXObject::classSlot));
  EXPECT_FALSE(plain.isMemberOf(&TreeBaseA::classSlot));
  EXPECT_FALSE(FXClassInfo::isSubClassOf(nullptr, &FXObject::classSlot));
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
