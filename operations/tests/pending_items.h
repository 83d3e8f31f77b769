#pragma once
// Test support for the operation texts: the engine's list of pending items played on the scripted
// engine (command 124 walks it, 125 and 122 choose the state B, A or S that the queries answer
// for), and a fixture with the catalogue, a pinned locale and the size formats.

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>
#include <vector>

#include "core/string.h"
#include "core/tests/pinned_locale.h"
#include "operations/description_list.h"
#include "operations/tests/scripted_engine.h"

namespace DaProcessor::testing {

using Queries = std::map<int, intptr_t>;

struct PendingItem {
  PendingItem(int code = 0, intptr_t weight = 0) : code(code), weight(weight) {}

  int code;
  intptr_t weight;
  std::array<Queries, 3> states;  // B, A, S
  Queries item;                   // answered in every state
};

class PendingItems {
 public:
  PendingItems();

  // A partition of the kind and size (MiB) at start, on disk 1, 512-byte sectors, 255 heads.
  static Queries Partition(int kind, uint32_t start, double mebibytes);
  // An ext2 partition resized from one size to another; S is not a partition.
  static PendingItem Resize(intptr_t weight, double before_mib, double after_mib);

  ScriptedEngine engine;
  std::vector<PendingItem> items;
  // How often each item query was read.
  std::map<int, int> reads;

 private:
  const PendingItem& Current() const { return items.at(cursor_); }
  intptr_t Answer(int id) const;

  size_t cursor_ = 0;
  bool after_ = false;
  bool second_ = false;
};

std::u16string Str(const Processor::String& text);
// The description list's entries in order.
std::vector<const DescriptionEntry*> Entries();

class OperationTextsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite();
  void SetUp() override;
  void TearDown() override;

  core_test::PinnedLocale locale_{"en_US"};
  PendingItems pending_;
};

}  // namespace DaProcessor::testing
