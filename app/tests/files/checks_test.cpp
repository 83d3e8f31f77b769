// The writability probe of the file checks: it never opens an existing entry for writing.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/files/file_checks.h"
#include "files/posix_dir.h"
#include "testing/null_dir.h"
#include "testing/temp_dir.h"

namespace VELMORA_TEST_FILE {

size_t entryCount(const std::string& path) {
  size_t count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(path)) ++count;
  return count;
}

TEST(FileChecksTest, ProbeLeavesExistingFilesAndNoLitter) {
  vtest::TempDir dir;
  vtest::WriteFileBytes(dir / "backup.vov", "archive bytes");
  posix_dir directory(dir.path());
  EXPECT_EQ(probeDirectoryWritable(directory), 0);
  EXPECT_EQ(directory.last_error, 0);
  EXPECT_EQ(vtest::ReadFileBytes(dir / "backup.vov"), "archive bytes");
  EXPECT_EQ(entryCount(dir.path()), 1u);
}

TEST(FileChecksTest, ProbeReportsTheCreateError) {
  if (geteuid() == 0) {
    // Root writes through permission bits; a missing directory fails the create all the same.
    vtest::TempDir dir;
    posix_dir missing(dir / "gone");
    EXPECT_NE(probeDirectoryWritable(missing), 0);
    EXPECT_EQ(missing.last_error, 0);
    return;
  }
  vtest::TempDir dir;
  ASSERT_EQ(chmod(dir.path().c_str(), 0555), 0);
  posix_dir directory(dir.path());
  EXPECT_NE(probeDirectoryWritable(directory), 0);
  EXPECT_EQ(directory.last_error, 0);
  chmod(dir.path().c_str(), 0755);
}

// A directory whose every name seems taken: the probe gives up rather than create over one.
struct CrowdedDir : vtest::NullDir<rio_dir> {
  struct Entry : i_dir::iterator {
    void next() override { last_error = 2; }
    std::unique_ptr<file_identifier> get_identifier() override { return nullptr; }
    const char16_t* get_name() override { return u"x"; }
    uint64_t get_size() override { return 0; }
    int32_t get_type() override { return 0; }
  };
  std::unique_ptr<i_dir> open_dir(const char16_t*) override { return nullptr; }
  std::unique_ptr<i_dir> open_dir_by_id(const file_identifier&) override { return nullptr; }
  std::unique_ptr<i_dir> open_path(const char16_t**) override { return nullptr; }
  std::unique_ptr<iterator> iterate_at(const char16_t*) override {
    return std::make_unique<Entry>();
  }
  std::unique_ptr<o_file> create_file(const char16_t*, bool, const creation*) override {
    ++creates;
    return nullptr;
  }
  int creates = 0;
};

TEST(FileChecksTest, ProbeNeverCreatesOverAnExistingName) {
  CrowdedDir directory;
  EXPECT_NE(probeDirectoryWritable(directory), 0);
  EXPECT_EQ(directory.creates, 0);
}

}  // namespace VELMORA_TEST_FILE
