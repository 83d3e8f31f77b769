#include "files/windows_dir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/null_dir.h"

namespace VELMORA_TEST_FILE {

namespace {

// A drive directory whose open_dir only records what it was asked.
struct RecordingDir : vtest::NullDir<windows_dir> {
  std::vector<std::u16string> opened;
  bool open_succeeds = true;

  explicit RecordingDir(std::u16string path) { set_path(std::move(path)); }

  std::unique_ptr<i_dir> open_dir(const char16_t* name) override {
    opened.emplace_back(name);
    if (!open_succeeds) {
      last_error = fe_cannot_open;
      return nullptr;
    }
    return std::make_unique<RecordingDir>(u"X:\\");
  }
};

struct OtherIdentifier : file_identifier {
  std::unique_ptr<file_identifier> clone() const override {
    return std::make_unique<OtherIdentifier>();
  }
};

TEST(WindowsDir, OpenPathSplitsAtTheLastSeparatorOrColon) {
  struct Case {
    const char16_t* path;
    const char16_t* opened;
    size_t rest;  // characters the pointer moves by
  };
  const Case cases[] = {
      {u"C:\\dir\\file", u"C:\\dir\\", 7},
      {u"sub/file", u"sub/", 4},
      {u"D:file", u"D:", 2},
      {u"file", u".", 0},
  };
  for (const Case& c : cases) {
    RecordingDir dir(u"C:\\");
    const char16_t* cursor = c.path;
    EXPECT_NE(dir.open_path(&cursor), nullptr);
    ASSERT_EQ(dir.opened.size(), 1u);
    EXPECT_EQ(dir.opened[0], c.opened);
    EXPECT_EQ(cursor, c.path + c.rest);
  }
}

TEST(WindowsDir, FailedOpenPathLeavesThePointer) {
  RecordingDir dir(u"C:\\");
  dir.open_succeeds = false;
  const char16_t* path = u"C:\\missing\\file";
  const char16_t* cursor = path;
  EXPECT_EQ(dir.open_path(&cursor), nullptr);
  EXPECT_EQ(cursor, path);
  EXPECT_EQ(dir.last_error, fe_cannot_open);
}

TEST(WindowsDir, OpenDirByIdUsesTheIdentifiersName) {
  RecordingDir dir(u"C:\\");
  EXPECT_NE(dir.open_dir_by_id(the_identifier(u"sub", "k", 1)), nullptr);
  EXPECT_EQ(dir.opened.back(), u"sub");
  EXPECT_EQ(dir.open_dir_by_id(OtherIdentifier()), nullptr);
  EXPECT_EQ(dir.last_error, fe_cannot_open);
}

TEST(WindowsDir, ResolvesNamesAgainstItsPath) {
  RecordingDir dir(u"C:\\dir\\");
  EXPECT_EQ(std::u16string(dir.get_path()), u"C:\\dir\\");
  std::u16string resolved;
  EXPECT_TRUE(dir.ResolveName(resolved, u"..\\x"));
  EXPECT_EQ(resolved, u"C:\\x\\");
  EXPECT_FALSE(dir.ResolveName(resolved, u"con"));
}

TEST(WindowsDirRootIterator, DescribesTheComputerRootAndEnds) {
  windows_dir::root_iterator root;
  EXPECT_EQ(root.get_type(), dk_computer);
  EXPECT_EQ(std::u16string(root.get_name()), u"");
  EXPECT_EQ(root.get_size(), 0u);
  EXPECT_EQ(root.get_identifier(), nullptr);
  EXPECT_EQ(root.last_error, fe_none);
  // A caller that walks it stops at once.
  root.next();
  EXPECT_EQ(root.last_error, fe_end_of_data);
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
