// Backup places and their browser over the scripted engine: the comparison rule, sizes from the
// record or from the engine, the scan's walk, and the browser's list and iterators.
#include "operations/backup_place.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/message_catalogue.h"
#include "operations/place_browser.h"
#include "operations/tests/scripted_engine.h"

namespace DaProcessor {
namespace VELMORA_TEST_FILE {
namespace {

using testing::ScriptedEngine;

constexpr int kPopSelection = 59;
constexpr int kSelectPartition = 51;

// One entry of the scripted partition walk.
struct WalkEntry {
  uint32_t handle;
  bool is_partition;
  int type;
  const char* label;  // padded with blanks to FAT's eleven bytes
};

class BackupPlaceTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(LoadMessageCatalogFile(VELMORA_MESSAGE_CATALOGUE)); }

  // The engine walks the entries: command 41 goes before the first, 29 steps on; partition
  // queries answer for the entry the walk or command 51 stands on.
  void ScriptWalk(std::vector<WalkEntry> entries) {
    walk_ = std::move(entries);
    engine_.queries[36] = 1;
    engine_.command_effects[41] = [this](intptr_t) { current_ = -1; };
    engine_.command_effects[29] = [this](intptr_t) { ++current_; };
    engine_.command_effects[kSelectPartition] = [this](intptr_t handle) {
      for (size_t i = 0; i < walk_.size(); ++i)
        if (walk_[i].handle == uint32_t(handle)) current_ = int(i);
    };
    auto entry = [this]() -> const WalkEntry* {
      return current_ >= 0 && size_t(current_) < walk_.size() ? &walk_[current_] : nullptr;
    };
    engine_.query_functions[50] = [entry] { return intptr_t(entry() != nullptr); };
    engine_.query_functions[231] = [entry] { return intptr_t(entry() && entry()->is_partition); };
    engine_.query_functions[51] = [entry] { return intptr_t(entry() ? entry()->handle : 0); };
    engine_.query_functions[65] = [entry] { return intptr_t(entry() ? entry()->type : 0); };
    engine_.query_functions[82] = [] { return intptr_t(9); };
    engine_.query_functions[52] = [this, entry] {
      std::memset(label_, 0, sizeof label_);
      if (entry()) std::memcpy(label_, entry()->label, std::strlen(entry()->label));
      return reinterpret_cast<intptr_t>(label_);
    };
  }

  int CountCommands(int code) {
    int count = 0;
    for (const auto& [sent, value] : engine_.Commands()) count += sent == code ? 1 : 0;
    return count;
  }

  ScriptedEngine engine_;
  std::vector<WalkEntry> walk_;
  int current_ = -1;
  char label_[64] = {};
};

TEST_F(BackupPlaceTest, PlacesAreTheSameByKindNameAndWhatTheKindNames) {
  uint8_t device_a[kPlaceDeviceRecordBytes] = {1, 2, 3};
  uint8_t device_b[kPlaceDeviceRecordBytes] = {1, 2, 3};
  uint8_t device_c[kPlaceDeviceRecordBytes] = {1, 2, 4};
  auto make = [](int32_t kind, uint32_t handle, const char16_t* name, const uint8_t* device) {
    auto place = std::make_unique<BackupPlace>(kind, handle);
    place->set_name(name);
    place->set_device(device);
    return place;
  };
  const struct {
    const char* name;
    std::unique_ptr<BackupPlace> a, b;
    int expected;
  } cases[] = {
      {"same partition", make(0, 5, u"", nullptr), make(0, 5, u"", nullptr), 1},
      {"other partition", make(0, 5, u"", nullptr), make(0, 6, u"", nullptr), 0},
      {"same partition, other names", make(0, 5, u"A", nullptr), make(0, 5, u"B", nullptr), 0},
      {"equal device records", make(1, 0, u"D", device_a), make(1, 0, u"D", device_b), 1},
      {"different device records", make(1, 0, u"D", device_a), make(1, 0, u"D", device_c), 0},
      {"kind 2 by name", make(2, 1, u"N", nullptr), make(2, 9, u"N", nullptr), 1},
      {"kind 3 by name", make(3, 1, u"N", nullptr), make(3, 9, u"N", nullptr), 1},
      {"kinds 2 and 3", make(2, 1, u"N", nullptr), make(3, 1, u"N", nullptr), 0},
      {"kinds 0 and 2", make(0, 1, u"N", nullptr), make(2, 1, u"N", nullptr), 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.a->Compare(c.b.get()), c.expected) << c.name;
    EXPECT_EQ(c.b->Compare(c.a.get()), c.expected) << c.name;
  }
  EXPECT_EQ(cases[0].a->Compare(nullptr), 0);

  // A copy keeps every field, the size record as a copy of its own.
  BackupPlace sized(0, 7);
  sized.set_sizes({0, 1000, 400});
  std::unique_ptr<BackupPlace> copy(sized.Clone());
  sized.set_sizes({0, 1, 1});
  EXPECT_EQ(copy->Compare(&sized), 1);
  ASSERT_NE(copy->sizes(), nullptr);
  EXPECT_EQ(copy->sizes()->size, 1000u);
  EXPECT_EQ(copy->sizes()->free_space, 400u);
}

TEST_F(BackupPlaceTest, SizesComeFromTheRecordOrFromTheEngineInSixtyFourBits) {
  BackupPlace recorded(0, 7);
  recorded.set_sizes({99, 0x123456789ull, 0x23456789ull});
  EXPECT_EQ(PlaceSize(recorded), 0x123456789ull);
  EXPECT_EQ(PlaceFreeSpace(recorded), 0x23456789ull);
  EXPECT_TRUE(engine_.Commands().empty()) << "the record answers alone";

  engine_.queries[51] = 7;
  engine_.queries[93] = 0xF0000000;
  engine_.queries[206] = 0x30000000;
  engine_.queries[261] = 4096;
  BackupPlace asked(0, 7);
  EXPECT_EQ(PlaceSize(asked), 0xF0000000ull * 4096);
  EXPECT_EQ(PlaceFreeSpace(asked), 0x30000000ull * 4096);
  const std::vector<ScriptedEngine::SentCommand> sent = engine_.Commands();
  EXPECT_EQ(CountCommands(kSelectPartition), 2);
  EXPECT_EQ(CountCommands(kPopSelection), 2);
  EXPECT_EQ(sent.back(), ScriptedEngine::SentCommand(kPopSelection, 139));
}

TEST_F(BackupPlaceTest, TheScanKeepsPartitionsOfTypeBCWithTheExactLabel) {
  ScriptWalk({{3, false, 0xBC, "VELMORA SH "},
              {4, true, 0x0C, "VELMORA SH "},
              {5, true, 0xBC, "VELMORA SH "},
              {6, true, 0xBC, "velmora sh "},
              {7, true, 0xBC, "VELMORA SH2"},
              {8, true, 0xBC, "VELMORA SH\x01"}});
  PlaceBrowser browser;
  std::unique_ptr<Processor::Browser::Iterator> places = browser.CreateIterator(0);
  ASSERT_NE(places, nullptr);
  std::vector<uint32_t> found;
  for (; places->IsValid(); places->Next())
    found.push_back(static_cast<BackupPlace*>(places->Current())->partition());
  EXPECT_EQ(found, (std::vector<uint32_t>{5, 8})) << "trailing blanks and controls are cut";

  const std::vector<ScriptedEngine::SentCommand> sent = engine_.Commands();
  std::vector<ScriptedEngine::SentCommand> opening;
  for (const auto& command : sent)
    if (command.first != 60 && opening.size() < 4) opening.push_back(command);
  EXPECT_EQ(opening,
            (std::vector<ScriptedEngine::SentCommand>{{7, 0}, {131, 1}, {133, 0}, {41, 0}}));
  EXPECT_EQ(sent.back(), ScriptedEngine::SentCommand(kPopSelection, 139));

  // One scan per browser; a new browser scans again.
  const int steps = CountCommands(29);
  EXPECT_TRUE(browser.HasPlaces());
  EXPECT_TRUE(browser.EnsureScanned());
  EXPECT_EQ(CountCommands(29), steps);
  std::unique_ptr<BackupPlace> first = FirstBackupPlace();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->partition(), 5u);
  EXPECT_EQ(CountCommands(29), 2 * steps);
}

TEST_F(BackupPlaceTest, ABrowserListsWhatWasAddedAndRemoved) {
  ScriptWalk({});
  PlaceBrowser browser;
  EXPECT_EQ(browser.CreateIterator(0), nullptr);
  EXPECT_FALSE(browser.HasPlaces());
  EXPECT_FALSE(AnyBackupPlace());
  EXPECT_EQ(FirstBackupPlace(), nullptr);

  browser.AddPlace(5);
  browser.AddPlaceWithSizes(6, {0, 2048, 1024});
  browser.AddPlace(7);
  BackupPlace six(0, 6);
  browser.RemovePlace(&six);
  std::unique_ptr<Processor::Browser::Iterator> places = browser.CreateIterator(0);
  ASSERT_NE(places, nullptr);
  auto at = [&places] { return static_cast<BackupPlace*>(places->Current())->partition(); };
  EXPECT_EQ(at(), 5u);
  places->Next();
  EXPECT_EQ(at(), 7u);
  places->Next();
  EXPECT_FALSE(places->IsValid());
  EXPECT_EQ(places->Current(), nullptr);
  places->Prev();
  EXPECT_EQ(at(), 7u);
  places->Prev();
  places->Prev();
  EXPECT_FALSE(places->IsValid());

  browser.AddPlaceWithSizes(6, {0, 2048, 1024});
  EXPECT_EQ(PlaceSize(*browser.places().back()), 2048u);
  EXPECT_EQ(PlaceFreeSpace(*browser.places().back()), 1024u);
}

}  // namespace
}  // namespace VELMORA_TEST_FILE
}  // namespace DaProcessor
