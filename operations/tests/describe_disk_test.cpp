#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/message_catalogue.h"
#include "operations/catalogue_texts.h"
#include "operations/da_commit.h"
#include "operations/tests/scripted_engine.h"
#include "operations/tests/test_messenger.h"

namespace DaProcessor {
namespace VELMORA_TEST_FILE {
namespace {

using testing::ScriptedEngine;
using testing::ScriptedMessenger;

constexpr size_t kNoDisk = SIZE_MAX;

// A computer whose disks the engine walks as the real one does: command 42 with 0 selects no
// disk, and 115 steps from none to the first disk, then to each next one.
void ScriptDisks(ScriptedEngine& engine, const std::vector<intptr_t>& states, size_t& current) {
  engine.queries[201] = intptr_t(states.size());
  engine.command_effects[42] = [&current](intptr_t) { current = kNoDisk; };
  engine.command_effects[115] = [&current](intptr_t) {
    current = current == kNoDisk ? 0 : current + 1;
  };
  engine.query_functions[42] = [&states, &current] {
    return current < states.size() ? intptr_t(100 + current) : intptr_t(0);
  };
  engine.query_functions[200] = [&states, &current] { return states.at(current); };
}

struct Case {
  const char* name;
  intptr_t computer;
  int reason;
  intptr_t problem;
  std::vector<intptr_t> disk_states;
  int init_flags;
  bool close;
  bool usable;
  int caption;  // -1: nothing asked
  int text;
};

TEST(DescribeDisk, TellsWhyThereIsNoDiskToWorkOn) {
  ASSERT_TRUE(LoadMessageCatalogFile(VELMORA_MESSAGE_CATALOGUE));
  const Case cases[] = {
      {"no computer", 0, 0, 0, {0}, 0, true, false, -1, 0},
      {"a usable disk after a busy one", 1, 0, 0, {66, 0}, 0, false, true, -1, 0},
      {"a busy disk, busy disks allowed", 1, 0, 0, {66}, 0x10, false, true, -1, 0},
      {"only a busy disk", 1, 0, 0, {66, 3}, 0, false, false, 825, 0},
      {"no disks", 1, 0, 0, {}, 0, false, false, 821, 0},
      {"reason given, closing", 1, 3, 0, {0}, 0, true, false, 731, 730},
      {"the computer's problem", 1, 0, 4, {0}, 0, false, false, 833, 832},
      {"reason 1", 1, 1, 0, {0}, 0, false, false, 775, 0},
      {"reason 2", 1, 2, 0, {0}, 0, false, false, 774, 0},
      {"another reason", 1, 9, 0, {0}, 0, false, false, 415, 0},
  };
  for (const Case& c : cases) {
    ScriptedEngine engine;
    ScriptedMessenger messenger;
    size_t current = 0;
    engine.queries[36] = c.computer;
    engine.queries[159] = c.problem;
    engine.init_flags = c.init_flags;
    ScriptDisks(engine, c.disk_states, current);

    EXPECT_EQ(DescribeDisk(messenger, c.reason, c.close), c.usable) << c.name;
    const std::vector<Processor::Message> asked = messenger.Asked();
    if (c.caption < 0) {
      EXPECT_TRUE(asked.empty()) << c.name;
    } else {
      ASSERT_EQ(asked.size(), 1u) << c.name;
      EXPECT_EQ(asked[0].code, 0x101F4u);
      EXPECT_EQ(asked[0].flags, 0x31u);
      EXPECT_EQ(asked[0].caption, Processor::String(CatalogTextOrEmpty(c.caption))) << c.name;
      const Processor::String text = c.text == 0 ? u"" : CatalogTextOrEmpty(c.text);
      EXPECT_EQ(asked[0].text, text) << c.name;
    }
    bool closed = false;
    for (const auto& command : engine.Commands()) closed |= command.first == 25;
    EXPECT_EQ(closed, c.close && c.computer != 0 && !c.usable) << c.name;
    if (c.usable) {
      EXPECT_EQ(current, c.disk_states.size()) << c.name << ": walks every disk";
    }
  }
}

}  // namespace
}  // namespace VELMORA_TEST_FILE
}  // namespace DaProcessor
