// The engine's command front over a test computer: the prelude's modes, the selection, the value
// stack, the option block and what gets journaled.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "disk/da_engine.h"
#include "disk/da_journal.h"
#include "disk/da_operations.h"
#include "disk/holder.h"
#include "disk/identifier_text.h"
#include "disk/tests/disk_fixture.h"
#include "disk/tests/engine_fixture.h"
#include "disk/tests/image_computer.h"

namespace VELMORA_TEST_FILE {

namespace {

using dtest::EngineTest;
using Pairs = std::vector<std::pair<int, intptr_t>>;

constexpr const char* kTwoPartitions =
    "label: dos\nstart=63, size=2000, type=7\nstart=2063, size=2000, type=b\n";

class CommandTest : public EngineTest {
 public:
  void SetUp() override {
    EngineTest::SetUp();
    if (IsSkipped()) return;
    first_ = AddDisk(kTwoPartitions);
    second_ = AddDisk("label: dos\nstart=2048, size=4096, type=83\n");
    ASSERT_TRUE(first_ && second_);
    da_command(36, computer_->handle);
    da_command(142, 1);
  }

  stddisk* first_ = nullptr;
  stddisk* second_ = nullptr;
};

TEST_F(CommandTest, PreludeAndSelectionCases) {
  struct Case {
    const char* name;
    void (*run)(CommandTest&);
  };
  const Case cases[] = {
      {"frozen with the current value changes nothing and sets no error",
       [](CommandTest& t) {
         da_command(42, t.first_->handle);
         da_command(109, 1);
         EXPECT_EQ(da_command(42, t.first_->handle), 0);
         EXPECT_EQ(da_engine.last_error, 0);
         da_command(42, t.second_->handle);
         EXPECT_EQ(da_engine.last_error, kDaFrozen);
         EXPECT_EQ(da_engine.current_disk, t.first_->handle);
         EXPECT_EQ(da_command(119, 0), 0);  // no partition: the query fails, yet answers 0
         EXPECT_EQ(da_engine.last_error, 0);
         da_command(109, 0);
         EXPECT_EQ(da_engine.last_error, 0);
         da_command(42, t.second_->handle);
         EXPECT_EQ(da_engine.current_disk, t.second_->handle);
       }},
      {"107 keeps last_error, any other command clears it even when it fails",
       [](CommandTest&) {
         da_command(116, kDaNoPartition);
         da_command(107, 1);
         EXPECT_EQ(da_engine.last_error, kDaNoPartition);
         EXPECT_TRUE(da_cancel_requested());
         da_command(59, 5);  // the stack is empty
         EXPECT_EQ(da_engine.last_error, kDaStackEmpty);
         EXPECT_FALSE(da_cancel_requested());
       }},
      {"unknown codes answer 0 with error 6 and are not journaled",
       [](CommandTest&) {
         da_command(142, 0);
         for (int code : {-1, 0, 1, 21, 31, 58, 69, 71, 95, 96, 97, 110, 121, 139, 145}) {
           EXPECT_EQ(da_command(code, 0), 0) << code;
           EXPECT_EQ(da_engine.last_error, kDaNoSuchCode) << code;
         }
         EXPECT_EQ(da_journal_count(), 0);
       }},
      {"59,139 without a marker pops everything, then error 14",
       [](CommandTest& t) {
         da_command(42, t.first_->handle);
         da_command(60, 42);
         da_command(60, 36);
         da_command(42, t.second_->handle);
         da_command(59, 139);
         EXPECT_EQ(da_engine.last_error, kDaStackEmpty);
         EXPECT_TRUE(da_engine.value_stack.empty());
         EXPECT_EQ(da_engine.current_disk, t.first_->handle);
       }},
      {"41 without a match clears the partition and is journaled as 41,0",
       [](CommandTest& t) {
         da_command(42, t.first_->handle);
         da_command(41, 1);
         ASSERT_NE(da_engine.current_partition, nullptr);
         da_command(142, 0);
         da_command(41, 9);
         EXPECT_EQ(da_engine.current_partition, nullptr);
         EXPECT_EQ(EngineTest::Journal(), (Pairs{{41, 0}}));
       }},
      {"41 without a current disk matches nothing and sets no error",
       [](CommandTest& t) {
         da_command(42, t.first_->handle);
         da_command(41, 1);
         da_command(42, 0);
         da_command(142, 0);
         da_command(41, 1);
         EXPECT_EQ(da_engine.last_error, 0);
         EXPECT_EQ(da_engine.current_partition, nullptr);
         EXPECT_EQ(EngineTest::Journal(), (Pairs{{41, 0}}));
       }},
      {"41 with a match is journaled as 51 with the handle",
       [](CommandTest& t) {
         da_command(42, t.first_->handle);
         da_command(142, 0);
         da_command(41, 2);
         holder* second = EngineTest::Partitions(t.first_)[1];
         EXPECT_EQ(da_engine.current_partition, second);
         EXPECT_EQ(EngineTest::Journal(), (Pairs{{51, second->get_handle()}}));
       }},
      {"30 then 59,139 restores 130 and 132..138 but not 131",
       [](CommandTest&) {
         da_command(30, 0);
         for (int code = 130; code <= 138; ++code) da_command(code, 1);
         da_command(59, 139);
         const da_option_block& block = da_engine.option_block;
         EXPECT_EQ(block.computer_filter, 1);
         EXPECT_FALSE(block.include_extended_tables);
         EXPECT_FALSE(block.descending);
         EXPECT_EQ(block.disk_filter, 0);
         EXPECT_EQ(block.letter_set, 8);
         EXPECT_EQ(block.sort_key, 3);
         EXPECT_FALSE(block.sort_by_extra_value);
         EXPECT_EQ(block.extra_value_index, 0);
         EXPECT_FALSE(block.hide_free_space);
         EXPECT_TRUE(da_engine.value_stack.empty());
       }},
      {"134 and 137 rebuild the view list only for the sort key they serve",
       [](CommandTest&) {
         auto rebuilt = [](int code) {
           da_engine.view_count = 12345;
           da_command(code, 1);
           return da_engine.view_count != 12345;
         };
         da_command(135, 1);
         da_command(136, 1);
         EXPECT_FALSE(rebuilt(134));
         EXPECT_TRUE(rebuilt(137));
         da_command(136, 0);
         EXPECT_TRUE(rebuilt(134));
         EXPECT_FALSE(rebuilt(137));
         da_command(135, 3);
         EXPECT_FALSE(rebuilt(134));
         EXPECT_FALSE(rebuilt(137));
       }},
      {"60,42 is journaled only with journal_off 0; a pop below 98 journals only the pop",
       [](CommandTest& t) {
         EXPECT_EQ(da_command(60, 42), 0);  // browsing
         da_engine.value_stack.clear();
         da_command(142, 0);
         const int sequence = da_command(42, t.first_->handle);
         EXPECT_EQ(da_command(60, 42), sequence + 1);
         da_command(42, t.second_->handle);
         EXPECT_GT(da_command(59, 0), 0);
         EXPECT_FALSE(da_engine.journal_off);
         EXPECT_EQ(da_engine.current_disk, t.first_->handle);
         EXPECT_EQ(EngineTest::Journal(),
                   (Pairs{{42, t.first_->handle}, {60, 42}, {42, t.second_->handle}, {59, 0}}));
       }},
      {"value-stack ids of 98 and above are never journaled",
       [](CommandTest&) {
         da_command(142, 0);
         EXPECT_EQ(da_command(60, 143), 0);
         EXPECT_EQ(da_command(59, 143), 0);
         EXPECT_EQ(da_command(60, 139), 0);
         EXPECT_EQ(da_command(59, 139), 0);
         EXPECT_EQ(da_journal_count(), 0);
       }},
      {"recording keeps the edits and drops what a new disk voids",
       [](CommandTest& t) {
         da_command(140, 1);
         da_command(76, 63);
         da_command(93, 2000);
         da_command(74, t.second_->handle);
         EXPECT_FALSE(da_engine.recorded_flags[76 - kFirstRecordedCode]);
         EXPECT_TRUE(da_engine.recorded_flags[93 - kFirstRecordedCode]);
         EXPECT_TRUE(da_engine.recorded_flags[74 - kFirstRecordedCode]);
         da_command(28, 0);
         EXPECT_FALSE(da_engine.recording);
         EXPECT_FALSE(da_engine.recorded_flags[93 - kFirstRecordedCode]);
       }},
      {"a recorded folder name (86) is owned once in every path",
       [](CommandTest&) {
         auto folder = [] { return reinterpret_cast<intptr_t>(new char16_t[4]{u"dir"}); };
         da_command(140, 1);
         da_command(86, folder());  // browsing: the command frees its own value
         da_command(28, 0);         // the replay runs with the recording's copy
         da_command(140, 1);
         da_command(86, folder());
         da_command(86, folder());  // the second replaces the first recorded copy
         da_command(140, 0);        // stopping drops the recorded copy
         da_command(142, 0);
         da_command(140, 1);
         da_command(86, folder());  // the journal node owns it, the recording its copy
         da_command(28, 0);
         da_command(140, 1);
         da_command(86, folder());  // left recorded: the shutdown drops it
       }},
      {"walks step through the disk's entries (tables and free regions too) and run off the end",
       [](CommandTest& t) {
         da_command(42, t.first_->handle);
         std::vector<holder*> walked;
         for (da_command(16, 0); da_engine.current_partition; da_command(16, 0))
           walked.push_back(da_engine.current_partition);
         std::vector<holder*> listed;
         for (holder* node = t.first_->partitions.first; node; node = node->next)
           listed.push_back(node);
         EXPECT_EQ(walked, listed);
         EXPECT_LT(EngineTest::Partitions(t.first_).size(), walked.size());
         da_command(51, 0);
         int seen = 0;
         for (da_command(17, 0); da_engine.current_partition; da_command(17, 0)) ++seen;
         EXPECT_EQ(seen, 3);
       }},
      {"52 hands its label over in every path (the leak check of the sanitizer run sees it)",
       [](CommandTest& t) {
         auto label = [] { return reinterpret_cast<intptr_t>(new uint8_t[64]()); };
         const int handle = EngineTest::Partitions(t.first_)[0]->get_handle();
         da_command(51, handle);
         da_command(52, label());  // browsing: freed after use
         da_command(60, 52);       // never pushed
         EXPECT_TRUE(da_engine.value_stack.empty());
         da_command(60, 42);
         da_command(59, 52);  // the saved disk handle is no label to take over
         EXPECT_TRUE(da_engine.value_stack.empty());
         da_command(142, 0);
         da_command(51, handle);
         da_command(52, label());  // the journal node owns it
         da_command(51, handle);
         da_command(52, label());  // merged: the first node is deleted with its label
         EXPECT_EQ(da_journal_count(), 2);
         da_command(109, 1);
         da_command(52, label());  // frozen: refused and freed
         EXPECT_EQ(da_engine.last_error, kDaFrozen);
         da_command(109, 0);
       }},
      {"needs: no computer 19, no disk 3, no partition 7",
       [](CommandTest&) {
         da_command(36, 0);
         da_command(43, 1);
         EXPECT_EQ(da_engine.last_error, kDaNoComputer);
         da_command(42, 0);
         da_command(44, 1);
         EXPECT_EQ(da_engine.last_error, kDaNoDisk);
         da_command(51, 0);
         da_command(119, 1);
         EXPECT_EQ(da_engine.last_error, kDaNoPartition);
         da_command(64, 4);
         EXPECT_EQ(da_engine.last_error, kDaNoPartition);
         da_command(142, 0);
         da_command(3, 0);  // verifying needs an archive computer; journaled all the same
         EXPECT_EQ(da_engine.last_error, kDaNoComputer);
         EXPECT_EQ(EngineTest::Journal(), (Pairs{{3, 0}}));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    da_refresh();
    da_engine.option_block = da_option_block{};
    da_command(36, computer_->handle);
    da_command(142, 1);
    c.run(*this);
  }
}

TEST(PendingFieldTest, RootDirectoryEntriesAndTriStates) {
  for (auto [entries, sectors] : {std::pair{1u, 1u}, {16u, 1u}, {17u, 2u}, {512u, 32u}})
    EXPECT_EQ(root_dir_sectors(entries), sectors) << entries;
  struct Case {
    uint32_t mask, options;
    intptr_t value;
    uint32_t want_mask, want_options;
  };
  const Case cases[] = {
      {0, 0, 2, 4, 4},
      {4, 4, 0, 0, 4},
      {4, 4, 1, 4, 0},
      {0x8, 0x8, 2, 0xC, 0xC},
  };
  for (const Case& c : cases) {
    uint32_t mask = c.mask, options = c.options;
    apply_tri_state(mask, options, 4, c.value);
    EXPECT_EQ(mask, c.want_mask);
    EXPECT_EQ(options, c.want_options);
  }
}

TEST_F(CommandTest, PointerAbove4GiBSurvivesCommandJournalAndStack) {
  const intptr_t pointer = intptr_t(0x7f1234567890);
  da_command(143, pointer);
  EXPECT_EQ(da_query(143), pointer);
  da_command(60, 143);
  da_command(143, 5);
  da_command(59, 143);
  EXPECT_EQ(da_engine.word_143, pointer);
  da_command(142, 0);
  da_command(55, pointer);
  EXPECT_EQ(da_engine.journal_last->value, pointer);
  EXPECT_EQ(da_journal_value_at_undo(false, 0), pointer);
}

TEST_F(CommandTest, SequenceNumbersGrowAcrossUndo) {
  da_command(142, 0);
  const int first = da_command(55, 0);
  EXPECT_GT(first, 0);
  EXPECT_EQ(da_command(42, first_->handle), first + 1);
  EXPECT_EQ(da_command(55, 0), first + 2);
  EXPECT_EQ(da_command(42, second_->handle), first + 3);
  da_set_undo_position(false, false, 0);
  EXPECT_EQ(da_command(46, 1), first + 4);
  EXPECT_EQ(Journal(), (Pairs{{55, 0}, {42, first_->handle}, {46, 1}}));
}

// A partition of the volume disk sits in its flat list only: the disk has no partition tree.
TEST_F(CommandTest, HandleSelectsAPartitionOfTheFlatListsFirst) {
  auto* volumes = new disk_easy_vol;
  computer_->volume_disk = volumes;
  computer_->append_disk(volumes);
  auto* volume = new holder_easy_vol(volumes, nullptr, 999);
  list_append(volumes->partitions, volume);
  da_command(51, volume->get_handle());
  EXPECT_EQ(da_engine.current_partition, volume);
  EXPECT_EQ(da_engine.current_disk, volumes->handle);
}

TEST_F(CommandTest, PushReplaysInTheViewRebuild) {
  da_command(142, 0);
  da_command(42, first_->handle);
  da_command(60, 42);
  da_engine.value_stack.clear();
  da_rebuild_views(1);
  ASSERT_EQ(da_engine.value_stack.size(), 1u);
  EXPECT_EQ(da_engine.value_stack[0].id, 42);
  EXPECT_EQ(da_engine.value_stack[0].value, first_->handle);
}

// The commands that select by identifier text turn the parse's flags into errors 25, 26 and 27
// and select what they found all the same.
TEST(IdentifierCommandTest, SelectionAndErrors) {
  if (!dtest::HaveSfdisk()) GTEST_SKIP() << "needs sfdisk";
  dtest::ImageComputer local(dtest::ImageComputer::kLocal);
  const char* two_ntfs = "start=63, size=1000, type=7\nstart=2048, size=1000, type=7\n";
  stddisk* signed_disk = local.AddDisk(two_ntfs, 0xABCD);
  stddisk* twin_a = local.AddDisk(two_ntfs, 0x1234);
  stddisk* twin_b = local.AddDisk(two_ntfs, 0x1234);
  ASSERT_TRUE(signed_disk && twin_a && twin_b);
  local.Refresh();
  holder* second_ntfs = dtest::NthPartition(*signed_disk, 1);
  const int computer = local.computer()->handle;

  struct Case {
    int code;
    const char* text;
    int error;
    int computer, disk;
    holder* partition;
  };
  const Case cases[] = {
      {61, "\\LOCAL", 0, computer, 0, nullptr},
      {61, "\\remote", kDaNoComputer, 0, 0, nullptr},
      {62, "\\local\\hd_sign(0000abcd)", 0, computer, signed_disk->handle, nullptr},
      {62, "\\local\\hd_sign(0000ABCD)\\part_type(07)num(1)", kDaFurtherLevel, computer,
       signed_disk->handle, nullptr},
      {62, "\\local\\hd_sign(00001234)", kDaPartlyMatched, computer, twin_a->handle, nullptr},
      {62, "\\local\\hd_num(2)", kDaPartlyMatched, computer, twin_a->handle, nullptr},
      {62, "\\local\\hd_num(3)\\part_type(07)num(1)", kDaFurtherAndPartly, computer, twin_b->handle,
       nullptr},
      {62, "\\local\\hd_sign(00009999)", kDaNoDisk, 0, 0, nullptr},
      {63, "\\local\\hd_sign(0000ABCD)\\part_type(07)num(2)", 0, computer, signed_disk->handle,
       second_ntfs},
      {63, "\\local\\hd_sign(0000ABCD)\\part_type(07)num(3)", kDaNoPartition, 0, 0, nullptr},
      {141, "\\local\\hd_sign(0000ABCD)\\part_type(07)num(2)", 0, computer, signed_disk->handle,
       second_ntfs},
      {141, "\\local\\hd_num(3)", kDaPartlyMatched, computer, twin_b->handle, nullptr},
      {141, "\\local\\hd_sign(00009999)", kDaNoDisk, computer, 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    da_engine.current_computer = da_engine.current_disk = 0;
    da_engine.current_partition = nullptr;
    std::string text = c.text;
    std::basic_string<identifier_unit> units(text.begin(), text.end());
    da_command(c.code, reinterpret_cast<intptr_t>(units.c_str()));
    EXPECT_EQ(da_engine.last_error, c.error);
    EXPECT_EQ(da_engine.current_computer, c.computer);
    EXPECT_EQ(da_engine.current_disk, c.disk);
    EXPECT_EQ(da_engine.current_partition, c.partition);
  }
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
