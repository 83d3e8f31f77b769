#include "files/file_object.h"

#include <gtest/gtest.h>

#include "testing/mem_file.h"

namespace VELMORA_TEST_FILE {

namespace {

TEST(FourCC, IsLittleEndianOfTheCharacters) {
  struct Case {
    uint32_t code;
    uint32_t expected;
  };
  const Case cases[] = {
      {files::kWpad, 0x44415057}, {files::kSwlk, 0x4B4C5753}, {files::kDmnt, 0x544E4D44},
      {files::kGsyp, 0x50595347}, {files::kSftm, 0x4D544653},
  };
  for (const Case& c : cases) EXPECT_EQ(c.code, c.expected);
}

TEST(FileObject, UnknownControlSetsNotSupportedUnlessAnErrorIsPending) {
  struct Case {
    int32_t pending;
    int32_t after;
  };
  const Case cases[] = {
      {fe_none, fe_not_supported}, {fe_write, fe_write}, {fe_not_supported, fe_not_supported}};
  for (const Case& c : cases) {
    vtest::MemFile file;
    file.last_error = c.pending;
    control_request unknown(files::FourCC("ZZZZ"));
    file.control(&unknown);
    EXPECT_EQ(file.last_error, c.after) << "pending " << c.pending;
  }
}

TEST(FileObject, GetSizeKeepsThePosition) {
  vtest::MemFile file(std::vector<uint8_t>(100, 7));
  file.seek(37);
  EXPECT_EQ(file.get_size(), 100u);
  EXPECT_EQ(file.position(), 37u);
  EXPECT_EQ(file.rewind(), 0u);
  EXPECT_EQ(file.position(), 0u);
}

TEST(FileObject, DestroyingThroughAnySideReleasesTheWholeObject) {
  // ASan reports a mismatched or partial delete here.
  o_file* writer = new vtest::MemFile(std::vector<uint8_t>(10));
  delete writer;
  std::unique_ptr<i_file> reader = std::make_unique<vtest::MemFile>();
  reader.reset();
  sized_file* sized = new vtest::MemFile();
  delete dynamic_cast<file_object*>(sized);
}

TEST(FileObject, FileCastNarrowsOrDropsTheObject) {
  std::unique_ptr<si_file> opened = std::make_unique<vtest::MemFile>();
  std::unique_ptr<rio_file> both = file_cast<rio_file>(std::move(opened));
  ASSERT_TRUE(both);
  EXPECT_FALSE(opened);

  struct OnlyReads : si_file {
    void read(void*, uint32_t, uint32_t& done) override { done = 0; }
    uint64_t rewind() override { return 0; }
    uint64_t get_size() override { return 0; }
  };
  std::unique_ptr<i_file> stream = std::make_unique<OnlyReads>();
  EXPECT_FALSE(file_cast<ro_file>(std::move(stream)));
}

TEST(MemFile, InjectedFaultsFailTheTransfersThatTouchThem) {
  vtest::MemFile file(std::vector<uint8_t>(64, 1));
  file.faults().read_fails_at = 32;
  uint8_t buffer[16];
  uint32_t done = 99;
  file.seek(16);
  file.read(buffer, 16, done);
  EXPECT_EQ(done, 16u);
  file.read(buffer, 16, done);
  EXPECT_EQ(done, 0u);
  EXPECT_EQ(file.last_error, fe_read);

  vtest::MemFile full;
  full.faults().capacity = 10;
  full.write("0123456789abcdef", 16, done);
  EXPECT_EQ(done, 10u);
  EXPECT_EQ(full.last_error, fe_disk_full);
  full.last_error = fe_none;
  full.write("x", 1, done);
  EXPECT_EQ(done, 0u);
  EXPECT_EQ(full.last_error, fe_disk_full);
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
