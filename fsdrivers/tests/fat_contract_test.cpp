// The driver framework's contract tests, run again on a FAT volume made by mkfs.fat: what the
// adapters promise must hold over the real driver as over the toy one.
#include <gtest/gtest.h>

#include "core/scoped_mutex.h"
#include "files/file_error.h"
#include "files/fs_file_reference.h"
#include "fsdrivers/tests/fat_image.h"
#include "testing/dir_text.h"

namespace VELMORA_TEST_FILE {

namespace {

using vtest::FatImage;

class FatContract : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!vtest::HaveFatTools()) GTEST_SKIP() << "dosfstools or mtools missing";
    image = std::make_unique<FatImage>(std::vector<std::string>{"-F", "16", "-s", "4"}, 40000);
    root = image->MountRoot();
    ASSERT_NE(root, nullptr);
  }
  void TearDown() override {
    root.reset();
    if (!image) return;
    image->Close();
    image->Fsck();
  }

  std::unique_ptr<FatImage> image;
  std::unique_ptr<FileSystemDriver::RootDirReference> root;
};

TEST_F(FatContract, RemovesOnlyUnusedEmptyDirectoriesAndForgetsTheirPaths) {
  root->make_dir(u"GONE", nullptr);
  root->make_dir(u"GONE\\INNER", nullptr);
  EXPECT_EQ(root->open_dir(u"GONE\\INNER")->iterate()->last_error, fe_end_of_data);
  vtest::WriteText(*root, u"GONE\\FILE", "x");
  root->remove_dir(u"GONE");
  EXPECT_EQ(root->last_error, fe_cannot_delete);
  root->last_error = fe_none;
  FileSystemDriver* driver = root->driver();
  FileSystemDriver::DirectoryObject* inner;
  {
    ScopedMutex operation(driver->operation_lock);
    inner = FileSystemDriver::ResolvePath(driver, u"C:\\GONE\\INNER\\");
    inner->AddUse();
  }
  root->remove_dir(u"GONE\\INNER");
  EXPECT_EQ(root->last_error, fe_cannot_delete);
  inner->DropUse();
  root->last_error = fe_none;
  root->remove_dir(u"GONE\\INNER");
  EXPECT_EQ(root->last_error, fe_none);
  EXPECT_EQ(driver->path_cache.count(u"GONE\\INNER"), 0u);
  root->delete_file(u"GONE\\FILE");
  root->remove_dir(u"GONE");
  EXPECT_EQ(root->last_error, fe_none);
  EXPECT_EQ(root->iterate()->last_error, fe_end_of_data);
}

TEST_F(FatContract, RenamesFilesAcrossDirectoriesAndDirectoriesWithTheirContents) {
  root->make_dir(u"A", nullptr);
  root->make_dir(u"B", nullptr);
  root->make_dir(u"A\\SUB", nullptr);
  vtest::WriteText(*root, u"A\\SUB\\F", "inside");
  vtest::WriteText(*root, u"A\\MOVED", "file");
  root->rename(u"A\\MOVED", u"B\\NEW");
  EXPECT_EQ(root->last_error, fe_none);
  EXPECT_EQ(vtest::ReadText(*root, u"B\\NEW"), "file");
  EXPECT_EQ(vtest::ReadText(*root, u"A\\MOVED"), "<17>");
  root->rename(u"A\\SUB", u"B\\SUB2");
  EXPECT_EQ(root->last_error, fe_none);
  EXPECT_EQ(vtest::ReadText(*root, u"B\\SUB2\\F"), "inside");
  EXPECT_EQ(vtest::ReadText(*root, u"A\\SUB\\F"), "<7>");
  EXPECT_EQ(root->open_dir(u"B\\SUB2")->open_dir(u"..")->get_path(), std::u16string(u"C:\\B\\"));
}

// Unlike the toy, FAT refuses to empty a file that is open (10); readers share as the rules say,
// and the size reaches the entry when the writer closes.
TEST_F(FatContract, AnOpenFileIsNotCreatedAgainAndItsWriterCommitsOnClose) {
  auto writer = root->create_file(u"LOG", false, nullptr);
  ASSERT_TRUE(writer);
  EXPECT_EQ(root->create_file(u"LOG", true, nullptr), nullptr);
  EXPECT_EQ(root->last_error, fe_cannot_create);
  root->last_error = fe_none;
  EXPECT_EQ(root->open_file(u"LOG", true), nullptr);
  EXPECT_EQ(root->last_error, fe_cannot_open);
  uint32_t done = 0;
  writer->write("abc", 3, done);
  EXPECT_EQ(root->iterate_at(u"LOG")->get_size(), 0u);
  writer.reset();
  EXPECT_EQ(root->iterate_at(u"LOG")->get_size(), 3u);
  auto first = root->open_file(u"LOG", true);
  auto second = root->open_file(u"LOG", true);
  ASSERT_TRUE(first && second);
  EXPECT_EQ(root->open_read_write(u"LOG"), nullptr);
  EXPECT_EQ(vtest::ReadText(*root, u"LOG"), "abc");
}

TEST_F(FatContract, RootAnswersLabelSpaceAndIdentifiers) {
  char16_t label[16];
  root->get_label(label, 16);
  EXPECT_EQ(std::u16string(label), u"NO NAME");
  uint64_t total = 0, free = 0, available = 0;
  root->get_space(total, free, available);
  EXPECT_EQ(total, 40000u * 1024);
  EXPECT_GT(free, 0u);
  vtest::WriteText(*root, u"ONE", "1");
  root->make_dir(u"Two words", nullptr);
  auto at = root->iterate_at(u"ONE");
  ASSERT_TRUE(at);
  auto id = at->get_identifier();
  auto again = root->iterate_at_id(*id);
  ASSERT_TRUE(again);
  EXPECT_EQ(std::u16string(again->get_name()), u"ONE");
  EXPECT_EQ(root->compare_ids(*id, *root->iterate()->get_identifier()), 0);
  auto dir = root->iterate_at(u"two WORDS");
  ASSERT_TRUE(dir);
  EXPECT_EQ(dir->get_type(), 128);
  EXPECT_EQ(std::u16string(dir->get_name()), u"Two words");
  EXPECT_NE(root->compare_ids(*id, *dir->get_identifier()), 0);
  EXPECT_EQ(std::u16string(root->open_dir_at(*dir)->get_path()), u"C:\\Two words\\");
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
