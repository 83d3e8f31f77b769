#include "files/posix_file.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <string>

#include "core/system_root.h"
#include "files/errno_error.h"
#include "files/posix_dir.h"
#include "testing/temp_dir.h"

namespace VELMORA_TEST_FILE {

namespace {

struct LocalFiles : ::testing::Test {
  vtest::TempDir temp;
  posix_dir dir{temp.path()};

  void SetUp() override { ::umask(022); }

  struct stat Stat(const std::string& name) {
    struct stat st {};
    EXPECT_EQ(::stat((temp / name).c_str(), &st), 0) << name;
    return st;
  }
};

TEST(FileErrorFromErrno, MapsTheKnownSystemErrors) {
  const std::pair<int, int32_t> cases[] = {
      {EEXIST, fe_exists},       {ENOSPC, fe_disk_full}, {EROFS, fe_write_protected},
      {ENOMEDIUM, fe_not_ready}, {ENODEV, fe_not_ready}, {EBUSY, fe_not_ready},
      {ENOMEM, fe_no_memory},    {ENOENT, fe_not_found}, {EACCES, fe_cannot_delete},
      {EIO, fe_cannot_delete},
  };
  for (auto [error, code] : cases) {
    errno = error;
    EXPECT_EQ(FileErrorFromErrno(fe_cannot_delete), code) << std::strerror(error);
  }
}

TEST_F(LocalFiles, OpeningReportsTheOperationsCodes) {
  vtest::WriteFileBytes(temp / "present", "x");
  ::mkdir((temp / "sub").c_str(), 0755);

  EXPECT_EQ(dir.create_file(u"missing/new", false, nullptr), nullptr);
  EXPECT_EQ(dir.last_error, fe_cannot_create);
  EXPECT_EQ(dir.open_write(u"absent"), nullptr);
  EXPECT_EQ(dir.last_error, fe_not_found);
  EXPECT_EQ(dir.open_file(u"absent", false), nullptr);
  EXPECT_EQ(dir.last_error, fe_not_found);
  EXPECT_EQ(dir.open_read_write(u"sub"), nullptr);  // EISDIR: the default
  EXPECT_EQ(dir.last_error, fe_cannot_open);

  EXPECT_NE(dir.open_write(u"present"), nullptr);
  EXPECT_EQ(dir.last_error, fe_none);
}

TEST_F(LocalFiles, ChangingEntriesReportsTheOperationsCodes) {
  vtest::WriteFileBytes(temp / "present", "x");
  ::mkdir((temp / "full").c_str(), 0755);
  vtest::WriteFileBytes(temp / "full/inside", "x");

  struct Case {
    const char* what;
    std::function<void()> call;
    int32_t code;
  };
  const Case cases[] = {
      {"make_dir existing", [&] { dir.make_dir(u"present", nullptr); }, fe_exists},
      {"make_dir in missing", [&] { dir.make_dir(u"missing/x", nullptr); }, fe_not_found},
      {"delete missing", [&] { dir.delete_file(u"absent"); }, fe_not_found},
      {"delete directory", [&] { dir.delete_file(u"full"); }, fe_cannot_delete},
      {"remove non-empty", [&] { dir.remove_dir(u"full"); }, fe_cannot_delete},
      {"remove a file", [&] { dir.remove_dir(u"present"); }, fe_cannot_delete},
      {"rename missing", [&] { dir.rename(u"absent", u"other"); }, fe_not_found},
      {"rename file over directory", [&] { dir.rename(u"present", u"full"); }, fe_cannot_rename},
      {"rename", [&] { dir.rename(u"present", u"renamed"); }, fe_none},
      {"delete", [&] { dir.delete_file(u"renamed"); }, fe_none},
  };
  for (const Case& c : cases) {
    dir.last_error = fe_none;
    c.call();
    EXPECT_EQ(dir.last_error, c.code) << c.what;
  }
}

TEST_F(LocalFiles, CreatedEntriesTakeTheirModes) {
  o_dir::creation secret{0, 0600};
  o_dir::creation private_dir{0, 0700};
  EXPECT_NE(dir.create_file(u"plain", false, nullptr), nullptr);
  EXPECT_NE(dir.create_file(u"secret", false, &secret), nullptr);
  dir.make_dir(u"d", nullptr);
  dir.make_dir(u"p", &private_dir);
  EXPECT_EQ(Stat("plain").st_mode & 07777, 0644u);
  EXPECT_EQ(Stat("secret").st_mode & 07777, 0600u);
  EXPECT_EQ(Stat("d").st_mode & 07777, 0755u);
  EXPECT_EQ(Stat("p").st_mode & 07777, 0700u);
}

TEST_F(LocalFiles, CreateTruncatesAndTheFileReadsWritesAndSeeks) {
  vtest::WriteFileBytes(temp / "f", "old contents");
  auto out = file_cast<ro_file>(dir.create_file(u"f", false, nullptr));
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(out->get_size(), 0u);
  uint32_t done = 0;
  out->write("hello world", 11, done);
  EXPECT_EQ(done, 11u);
  out->seek(5);
  EXPECT_EQ(out->get_size(), 11u);
  EXPECT_EQ(out->seek_relative(0), 5u);  // get_size kept the position
  out->set_size(5);
  out->flush();
  EXPECT_EQ(out->last_error, fe_none);
  out.reset();

  auto in = dir.open_read_write(u"f");
  ASSERT_NE(in, nullptr);
  char buffer[16] = {};
  EXPECT_EQ(in->seek_from_end(-3), 2u);
  in->read(buffer, sizeof buffer, done);
  EXPECT_EQ(std::string(buffer, done), "llo");
  EXPECT_EQ(in->rewind(), 0u);
  in->read(buffer, 2, done);
  EXPECT_EQ(std::string(buffer, done), "he");
}

TEST_F(LocalFiles, PendingErrorBlocksTransfersButNotSeeks) {
  vtest::WriteFileBytes(temp / "f", "abcdef");
  auto file = dir.open_read_write(u"f");
  ASSERT_NE(file, nullptr);
  file->last_error = fe_write;
  char buffer[4];
  uint32_t done = 99;
  file->read(buffer, 4, done);
  EXPECT_EQ(done, 0u);
  file->write("zz", 2, done);
  EXPECT_EQ(done, 0u);
  file->set_size(1);
  sftm_request times(5000, 0, 5000);
  file->control(&times);
  EXPECT_EQ(file->last_error, fe_write);
  EXPECT_EQ(file->seek(3), 3u);
  EXPECT_EQ(file->seek_from_end(0), 6u);
  EXPECT_EQ(vtest::ReadFileBytes(temp / "f"), "abcdef");

  // A failing seek reports 0 and sets the seek error even over the pending one.
  EXPECT_EQ(file->seek_relative(-100), 0u);
  EXPECT_EQ(file->last_error, fe_seek);
}

TEST_F(LocalFiles, WriteFailuresMapTheSystemError) {
  posix_dir dev(Processor::SystemPath("/dev"));
  auto full = dev.open_write(u"full");
  ASSERT_NE(full, nullptr);
  uint32_t done = 7;
  full->write("x", 1, done);
  EXPECT_EQ(done, 0u);
  EXPECT_EQ(full->last_error, fe_disk_full);
}

TEST_F(LocalFiles, SetTimesAppliesWholeSecondsAndIgnoresCreation) {
  vtest::WriteFileBytes(temp / "f", "x");
  auto file = dir.open_file(u"f", false);
  ASSERT_NE(file, nullptr);
  sftm_request times(1000000123456ULL, 5ULL, 900000000999ULL);
  file->control(&times);
  EXPECT_EQ(file->last_error, fe_none);
  struct stat st = Stat("f");
  EXPECT_EQ(st.st_mtim.tv_sec, 1000000123);
  EXPECT_EQ(st.st_mtim.tv_nsec, 0);
  EXPECT_EQ(st.st_atim.tv_sec, 900000000);

  gftm_request other;
  file->control(&other);
  EXPECT_EQ(file->last_error, fe_not_supported);
}

// An extent is read at its offset without moving the file, and stays readable after the file
// that gave it is gone.
TEST_F(LocalFiles, ALocalExtentOutlivesItsFile) {
  vtest::WriteFileBytes(temp / "a.bin", "0123456789");
  int32_t error = 0;
  std::unique_ptr<posix_file> file = OpenLocalFile((temp / "a.bin").c_str(), O_RDONLY, 0, error);
  ASSERT_NE(file, nullptr) << error;
  ASSERT_EQ(file->seek(2), 2u);
  const LocalExtent extent = file->FindLocalExtent(6, 3);
  ASSERT_NE(extent.file, nullptr);
  EXPECT_EQ(extent.offset, 6u);
  EXPECT_EQ(file->FindLocalExtent(0, 1).file, extent.file) << "one duplicate per file";
  char next = 0;
  uint32_t done = 0;
  file->read(&next, 1, done);
  EXPECT_EQ(next, '2');
  file.reset();
  char bytes[3] = {};
  ASSERT_EQ(::pread(extent.file->get(), bytes, 3, off_t(extent.offset)), 3);
  EXPECT_EQ(std::string(bytes, 3), "678");
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
