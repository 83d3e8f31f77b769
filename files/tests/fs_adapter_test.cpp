#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/scoped_mutex.h"
#include "files/fs_dir_reference.h"
#include "files/fs_file_reference.h"
#include "files/tests/log_capture.h"
#include "files/tests/toy_volume.h"
#include "testing/dir_text.h"

namespace VELMORA_TEST_FILE {

namespace {

using vtest::ToyVolume;

TEST(DriverDirectories, TranslateTheDriversCodesIntoTheOperations) {
  ToyVolume volume;
  auto& root = *volume.root;
  std::u16string too_long(41, u'N');
  struct Case {
    const char* what;
    std::function<void()> run;
    int32_t expected;
  };
  root.make_dir(u"FULL", nullptr);
  vtest::WriteText(root, u"FULL\\F", "x");
  root.make_dir(u"A", nullptr);
  root.make_dir(u"A\\B", nullptr);
  vtest::WriteText(root, u"FILE", "data");
  std::vector<Case> cases = {
      {"create with a name the driver rejects with 17",
       [&] { root.create_file(too_long.c_str(), false, nullptr); }, fe_cannot_create},
      {"make a directory the driver rejects with 17",
       [&] { root.make_dir(too_long.c_str(), nullptr); }, fe_cannot_create},
      {"create with an invalid name", [&] { root.create_file(u"A?", false, nullptr); },
       fe_cannot_create},
      {"remove a directory with an entry", [&] { root.remove_dir(u"FULL"); }, fe_cannot_delete},
      {"delete a directory as a file", [&] { root.delete_file(u"A"); }, fe_cannot_delete},
      {"move a directory below itself", [&] { root.rename(u"A", u"A\\B\\C"); }, fe_cannot_rename},
      {"move a directory into itself", [&] { root.rename(u"A", u"A\\A"); }, fe_cannot_rename},
      {"open a missing file", [&] { root.open_file(u"NONE", false); }, fe_cannot_open},
      {"open a file in a missing directory", [&] { root.open_file(u"NO\\F", false); },
       fe_cannot_open},
      {"label of a subdirectory",
       [&] {
         char16_t label[8] = u"junk";
         root.open_dir(u"A")->get_label(label, 8);
         EXPECT_EQ(label[0], 0);
         root.last_error = root.open_dir(u"A")->last_error;
         auto sub = root.open_dir(u"A");
         sub->get_label(label, 8);
         root.last_error = sub->last_error;
       },
       fe_not_supported},
      {"iterate a directory that does not exist",
       [&] {
         auto missing = root.open_dir(u"NOWHERE");
         EXPECT_EQ(root.last_error, fe_none);
         missing->iterate();
         root.last_error = missing->last_error;
       },
       fe_cannot_open},
      {"move to front on the toy",
       [&] {
         mkff_request request(u"FILE", nullptr);
         root.control(&request);
       },
       fe_not_supported},
  };
  for (auto& test : cases) {
    root.last_error = fe_none;
    test.run();
    EXPECT_EQ(root.last_error, test.expected) << test.what;
  }
  EXPECT_EQ(vtest::ReadText(root, u"FULL\\F"), "x");
  EXPECT_EQ(vtest::ReadText(root, u"FILE"), "data");
}

TEST(DriverDirectories, RemovesOnlyUnusedEmptyDirectoriesAndForgetsTheirPaths) {
  ToyVolume volume;
  auto& root = *volume.root;
  root.make_dir(u"GONE", nullptr);
  root.make_dir(u"GONE\\INNER", nullptr);
  EXPECT_EQ(root.open_dir(u"GONE\\INNER")->iterate()->last_error, fe_end_of_data);
  FileSystemDriver* driver = volume.driver();
  EXPECT_EQ(driver->path_cache.count(u"GONE\\INNER"), 1u);

  FileSystemDriver::DirectoryObject* inner;
  {
    ScopedMutex operation(driver->operation_lock);
    inner = FileSystemDriver::ResolvePath(driver, u"C:\\GONE\\INNER\\");
    inner->AddUse();
  }
  root.remove_dir(u"GONE\\INNER");
  EXPECT_EQ(root.last_error, fe_cannot_delete);
  inner->DropUse();
  root.last_error = fe_none;
  root.remove_dir(u"GONE\\INNER");
  EXPECT_EQ(root.last_error, fe_none);
  EXPECT_EQ(driver->path_cache.count(u"GONE\\INNER"), 0u);
  EXPECT_EQ(root.open_dir(u"GONE\\INNER")->iterate(), nullptr);
  root.remove_dir(u"GONE");
  EXPECT_EQ(root.last_error, fe_none);
  EXPECT_EQ(root.iterate()->last_error, fe_end_of_data);
}

TEST(DriverDirectories, RenamesFilesAcrossDirectoriesAndDirectoriesWithTheirContents) {
  ToyVolume volume;
  auto& root = *volume.root;
  root.make_dir(u"A", nullptr);
  root.make_dir(u"B", nullptr);
  root.make_dir(u"A\\SUB", nullptr);
  vtest::WriteText(root, u"A\\SUB\\F", "inside");
  vtest::WriteText(root, u"A\\MOVED", "file");
  EXPECT_EQ(vtest::ReadText(root, u"A\\SUB\\F"), "inside");
  ASSERT_EQ(volume.driver()->path_cache.count(u"A\\SUB"), 1u);

  root.rename(u"A\\MOVED", u"B\\NEW");
  EXPECT_EQ(root.last_error, fe_none);
  EXPECT_EQ(volume.driver()->path_cache.count(u"A\\SUB"), 1u);
  EXPECT_EQ(vtest::ReadText(root, u"B\\NEW"), "file");
  EXPECT_EQ(vtest::ReadText(root, u"A\\MOVED"), "<7>");

  root.rename(u"A\\SUB", u"B\\SUB2");
  EXPECT_EQ(root.last_error, fe_none);
  EXPECT_EQ(vtest::ReadText(root, u"B\\SUB2\\F"), "inside");
  EXPECT_EQ(vtest::ReadText(root, u"A\\SUB\\F"), "<7>");
}

TEST(DriverDirectories, ThePathCacheEmptiesAfter257Directories) {
  ToyVolume volume;
  auto& root = *volume.root;
  FileSystemDriver* driver = volume.driver();
  for (int i = 0; i < 257; ++i) {
    std::u16string name = u"D" + std::u16string(1, char16_t(u'A' + i / 26)) +
                          std::u16string(1, char16_t(u'A' + i % 26));
    root.make_dir(name.c_str(), nullptr);
    root.open_dir(name.c_str())->iterate();
    EXPECT_EQ(driver->path_cache.size(), size_t(i == 256 ? 0 : i + 1)) << i;
  }
}

TEST(DriverDirectories, CompareDirectoriesOfOneVolumeOnly) {
  ToyVolume first, second;
  auto& root = *first.root;
  auto a = root.open_dir(u"A");
  auto lower_a = root.open_dir(u"a");
  auto ab = root.open_dir(u"AB");
  auto below = root.open_dir(u"A\\B");
  EXPECT_EQ(a->compare_dir(*below), 1);
  EXPECT_EQ(a->compare_dir(*ab), 2);
  EXPECT_EQ(a->compare_dir(*a), 0);
  EXPECT_EQ(a->compare_dir(*lower_a), 0);
  EXPECT_EQ(below->compare_dir(*a), 2);
  // The same path on another volume is another directory.
  EXPECT_EQ(root.compare_dir(*second.root), 2);
  EXPECT_EQ(a->compare_dir(*second.root->open_dir(u"A")), 2);
}

TEST(DriverDirectories, RootAnswersLabelSpaceSelfAndRequests) {
  ToyVolume volume(16384, u"SPARE");
  auto& root = *volume.root;
  char16_t label[16];
  root.get_label(label, 16);
  EXPECT_EQ(std::u16string(label), u"SPARE");
  uint64_t total = 0, free = 0, available = 0;
  root.get_space(total, free, available);
  EXPECT_EQ(total, 16384u * 512);
  EXPECT_GT(free, 0u);
  auto self = root.self_iterator();
  EXPECT_EQ(std::u16string(self->get_name()), u"C:");
  EXPECT_EQ(self->get_type(), dk_local);
  self->next();
  EXPECT_EQ(self->last_error, fe_not_supported);
  EXPECT_EQ(root.kind(), dk_default);

  volume.driver()->partition_identity = 221;
  gsyp_request where;
  root.open_dir(u"ANY")->control(&where);
  EXPECT_EQ(where.partition_identity, 221u);
  control_request unknown(files::FourCC("ABCD"));
  root.control(&unknown);
  EXPECT_EQ(root.last_error, fe_not_supported);
}

TEST(DriverIterators, WalkEntriesAndEndForGood) {
  ToyVolume volume;
  auto& root = *volume.root;
  vtest::WriteText(root, u"ONE", "1");
  root.make_dir(u"TWO", nullptr);
  root.set_attributes(u"TWO", 0x02);
  auto entries = root.iterate();
  ASSERT_TRUE(entries);
  EXPECT_EQ(std::u16string(entries->get_name()), u"ONE");
  EXPECT_EQ(entries->get_size(), 1u);
  EXPECT_EQ(entries->get_type(), 0);
  EXPECT_FALSE(entries->is_hidden());
  entries->next();
  EXPECT_EQ(std::u16string(entries->get_name()), u"TWO");
  EXPECT_EQ(entries->get_type(), 128);
  EXPECT_TRUE(entries->is_hidden());
  auto sub = root.open_dir_at(*entries);
  EXPECT_EQ(std::u16string(sub->get_path()), u"C:\\TWO\\");
  entries->next();
  EXPECT_EQ(entries->last_error, fe_end_of_data);
  EXPECT_EQ(entries->get_name(), nullptr);
  EXPECT_EQ(entries->get_attributes(), -1);
  EXPECT_TRUE(entries->is_hidden());
  entries->last_error = fe_none;
  EXPECT_EQ(entries->get_name(), nullptr);
  EXPECT_EQ(entries->last_error, fe_end_of_data);

  auto at = root.iterate_at(u"one");
  ASSERT_TRUE(at);
  auto file = root.open_file_at(*at, false);
  ASSERT_TRUE(file);
  auto id = at->get_identifier();
  EXPECT_EQ(root.compare_ids(*id, *root.iterate()->get_identifier()), 0);
  auto again = root.iterate_at_id(*id);
  ASSERT_TRUE(again);
  EXPECT_EQ(std::u16string(again->get_name()), u"ONE");
  EXPECT_EQ(std::u16string(root.open_dir(u"TWO")->self_iterator()->get_name()), u"TWO");
}

TEST(DriverFiles, SharingRules) {
  struct Open {
    bool writable;
    bool share;
  };
  struct Case {
    Open first, second;
    bool second_opens;
  };
  const Case cases[] = {
      {{false, false}, {false, false}, true}, {{false, false}, {true, false}, false},
      {{true, true}, {false, true}, true},    {{true, true}, {false, false}, false},
      {{true, false}, {false, true}, false},  {{false, false}, {true, true}, false},
      {{false, true}, {true, true}, true},    {{true, true}, {true, true}, true},
      {{true, false}, {true, true}, false},
  };
  ToyVolume volume;
  auto& root = *volume.root;
  vtest::WriteText(root, u"F", "shared");
  auto open = [&](Open how) -> std::unique_ptr<file_object> {
    if (how.writable) return root.create_file(u"F", how.share, nullptr);
    return root.open_file(u"F", how.share);
  };
  for (const Case& test : cases) {
    root.last_error = fe_none;
    auto first = open(test.first);
    ASSERT_TRUE(first);
    auto second = open(test.second);
    EXPECT_EQ(bool(second), test.second_opens)
        << test.first.writable << test.first.share << test.second.writable << test.second.share;
    EXPECT_EQ(root.last_error, test.second_opens ? fe_none : fe_cannot_open);
  }
  EXPECT_EQ(volume.driver()->Uses(), 1);
}

TEST(DriverFiles, OnlyTheLastWriterCommitsAndErrorsStickUntilCleared) {
  ToyVolume volume;
  auto& root = *volume.root;
  auto first = root.create_file(u"LOG", true, nullptr);
  auto second = dynamic_cast<rio_file*>(root.create_file(u"LOG", true, nullptr).release());
  std::unique_ptr<rio_file> second_owned(second);
  auto reader = root.open_file(u"LOG", true);
  uint32_t done = 0;
  first->write("abc", 3, done);
  reader.reset();
  first.reset();
  // Not committed yet: the entry still has the size it was created with.
  EXPECT_EQ(root.iterate_at(u"LOG")->get_size(), 0u);
  second_owned->seek_from_end(0);
  second_owned->write("de", 2, done);
  second_owned.reset();
  EXPECT_EQ(root.iterate_at(u"LOG")->get_size(), 5u);
  EXPECT_EQ(vtest::ReadText(root, u"LOG"), "abcde");

  auto file = root.open_read_write(u"LOG");
  ASSERT_TRUE(file) << root.last_error;
  dfrg_request relocate(1, 2);
  file->control(&relocate);
  EXPECT_EQ(file->last_error, fe_not_supported);
  char buffer[8];
  file->read(buffer, 8, done);
  EXPECT_EQ(done, 0u);
  file->last_error = fe_none;
  file->read(buffer, 8, done);
  EXPECT_EQ(done, 5u);
  gsec_request sector;
  file->seek(0);
  file->control(&sector);
  EXPECT_GT(sector.sector, vtest::ToyFileSystem::kTableSectors);
  file.reset();

  auto read_only = root.open_file(u"LOG", true);
  auto* adapter = dynamic_cast<rio_file*>(read_only.get());
  ASSERT_TRUE(adapter);
  adapter->control(&relocate);
  EXPECT_EQ(adapter->last_error, fe_write_protected);
  adapter->last_error = fe_none;
  sftm_request times(1, 2, 3);
  adapter->control(&times);
  EXPECT_EQ(adapter->last_error, fe_write_protected);
}

TEST(DriverFiles, ALastWritersFailedCommitIsLogged) {
  ToyVolume volume;
  auto& root = *volume.root;
  auto file = root.create_file(u"F", false, nullptr);
  uint32_t done = 0;
  file->write("x", 1, done);
  // The file's entry (the first of the table, at sector 1) can no longer be read once it has left
  // the cache.
  dmnt_request flush;
  root.control(&flush);
  volume.driver()->DiscardBlock(1);
  volume.disk->FailReads(ToyVolume::kVolumeStart + 1);
  ftest::LogCapture log;
  file.reset();
  ASSERT_EQ(log.texts().size(), 1u);
  EXPECT_NE(log.texts()[0].find("commit"), std::string::npos) << log.texts()[0];
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
