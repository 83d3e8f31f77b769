#pragma once
// A model of the engine's selection for the item and text tests: a computer of disks, each a list
// of holders, over the scripted engine. It keeps the settings the items move (computer, disk,
// cursor disk, partition, the before switch, letter scheme and notation) and the value stack of
// commands 60 and 59, so a test can tell whether an item left the caller's selection as it was.
// Queries answer from the current holder (its "before" table while switch 126 is 1), then the
// current disk, then the computer, then the scripted engine's own table.

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/tests/pinned_locale.h"
#include "operations/tests/scripted_engine.h"
#include "toolkit/text/unicode_string.h"

namespace datest {

using Answers = std::map<int, intptr_t>;

struct ModelHolder {
  intptr_t object = 0;  // query 50
  intptr_t handle = 0;  // query 51; 0 for a region
  uint32_t start = 0;
  uint32_t size = 0;
  Answers answers;
  Answers before;
  // Drive letters by scheme (2 or 3) and switch 126: key scheme * 2 + switch.
  std::map<int, char16_t> letters;
};

// A holder of the model: its engine object and handle, its place on the disk and its answers.
ModelHolder makeHolder(intptr_t object, intptr_t handle, uint32_t start, uint32_t size,
                       Answers answers);

struct ModelDisk {
  intptr_t handle = 0;
  Answers answers;
  std::vector<ModelHolder> holders;
};

class ModelEngine : public DaProcessor::testing::ScriptedEngine {
 public:
  int Command(int code, intptr_t value) override;
  intptr_t Query(int id) override;

  // The settings a bracket must give back, by their command numbers.
  Answers selection() const { return settings; }
  // Selects the holder by object (0: none) on the disk, as a caller would before making an item.
  void select(intptr_t disk, intptr_t object);
  ModelDisk* currentDisk();
  ModelHolder* currentHolder();

  Answers computer;
  std::vector<ModelDisk> disks;
  Answers settings{{34, -1}, {36, 0}, {42, 0}, {50, 0}, {126, 0}, {133, 0}, {134, 0}, {137, 0}};

 private:
  void pop(int setting);
  void step();

  std::vector<std::pair<int, intptr_t>> stack_;
};

// The catalogue, the size formats and en_US numbers for a test.
class TextsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite();
  void SetUp() override;
  void TearDown() override;

  core_test::PinnedLocale locale_{"en_US"};
};

std::u16string catalogueUnits(int slot);
std::u16string units(const FXUnicodeString& text);

}  // namespace datest
