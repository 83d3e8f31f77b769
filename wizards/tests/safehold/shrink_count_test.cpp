// The creation's shrink count: safeholds and the "VELMORA SVC" partition at the end of the picked
// list give no room; only the entries before them are shrunk.

#include "wizards/safehold/create_vsh_operation.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <vector>

#include "operations/da_holder.h"
#include "wizards/tests/safehold/safehold_fixture.h"

namespace safeholdtest {
namespace VELMORA_TEST_FILE {
namespace {

constexpr uint32_t kPlain = 10;
constexpr uint32_t kSafehold = 20;
constexpr uint32_t kLabelled = 30;
constexpr uint32_t kTypedOnly = 40;  // type 0xBC, another label
constexpr uint32_t kOtherPlain = 50;

class ShrinkCountTest : public SafeholdTest {
 protected:
  ShrinkCountTest() {
    struct Facts {
      intptr_t type;
      const char* label;
    };
    static const std::map<uint32_t, Facts> facts = {
        {kPlain, {0x0C, "DATA       "}},     {kSafehold, {0xBC, "VELMORA SH "}},
        {kLabelled, {0x0C, "VELMORA SVC"}},  {kTypedOnly, {0xBC, "OTHER      "}},
        {kOtherPlain, {0x07, "           "}},
    };
    engine.command_effects[da_cmd::kSelectPartitionByHandle] = [this](intptr_t handle) {
      current = uint32_t(handle);
    };
    engine.query_functions[da_qry::kPartitionHandle] = [this] { return intptr_t(current); };
    engine.query_functions[da_qry::kPartitionType] = [this] { return facts.at(current).type; };
    engine.query_functions[da_qry::kLabel] = [this] {
      return reinterpret_cast<intptr_t>(facts.at(current).label);
    };
    engine.queries[da_qry::kFsType] = 9;
  }

  uint32_t current = 0;
};

TEST_F(ShrinkCountTest, SafeholdsAndTheLabelledPartitionAtTheEndAreSkipped) {
  struct Case {
    std::vector<uint32_t> list;
    uint32_t expected;
  };
  const std::vector<Case> cases = {
      {{}, 0},
      {{kPlain}, 1},
      {{kPlain, kSafehold, kLabelled}, 1},
      {{kPlain, kLabelled, kSafehold}, 1},
      {{kLabelled, kPlain}, 2},  // only the end of the list is spared
      {{kSafehold, kLabelled}, 0},
      {{kPlain, kSafehold, kOtherPlain}, 3},
      {{kPlain, kTypedOnly}, 2},  // a safehold needs its label too
  };
  for (const Case& c : cases) {
    wizards::CreateVSHOperation operation(kLabelled);
    for (uint32_t handle : c.list) operation.AddPartition(new DaProcessor::DaPartition(handle));
    EXPECT_EQ(operation.shrinkCount(), c.expected) << ::testing::PrintToString(c.list);
  }
  // Without a labelled partition its label alone spares nothing.
  wizards::CreateVSHOperation unlabelled(0);
  unlabelled.AddPartition(new DaProcessor::DaPartition(kPlain));
  unlabelled.AddPartition(new DaProcessor::DaPartition(kLabelled));
  EXPECT_EQ(unlabelled.shrinkCount(), 2u);
}

TEST_F(ShrinkCountTest, OnlyEntriesUpToTheCountTakenBeforePlanningAreResizable) {
  wizards::CreateVSHOperation operation(kLabelled);
  EXPECT_EQ(operation.labelledPartition(), kLabelled);
  for (uint32_t handle : {kPlain, kOtherPlain, kSafehold, kLabelled})
    operation.AddPartition(new DaProcessor::DaPartition(handle));
  const std::map<uint32_t, bool> expected = {{kPlain, true},     {kOtherPlain, true},
                                             {kSafehold, false}, {kLabelled, false},
                                             {kTypedOnly, false}};
  take();
  // The planning takes the count inside a saved selection, then plans as its base does.
  operation.ComputeLimits();
  std::vector<Sent> sent = take();
  ASSERT_FALSE(sent.empty());
  EXPECT_EQ(sent.front(), Sent(60, 139));
  for (const auto& [handle, resizable] : expected) {
    current = handle;
    EXPECT_EQ(operation.IsResizable(), resizable) << handle;
    // Asked during an edit it selects nothing.
    EXPECT_TRUE(take().empty());
  }
}

}  // namespace
}  // namespace VELMORA_TEST_FILE
}  // namespace safeholdtest
