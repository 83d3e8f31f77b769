// The check of a chosen file: its answers and boxes, and the writability probe that never opens
// an existing entry for writing.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/files/file_browser.h"
#include "app/files/file_checks.h"
#include "app/tests/files/name_field_fixture.h"
#include "testing/temp_dir.h"
#include "widgets/tests/dialogs/message_fixture.h"

namespace VELMORA_TEST_FILE {

using nametest::Text;

size_t entryCount(const std::string& path) {
  size_t count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(path)) ++count;
  return count;
}

TEST(FileProbeTest, LeavesExistingFilesAndNoLitter) {
  vtest::TempDir dir;
  vtest::WriteFileBytes(dir / "backup.vov", "archive bytes");
  posix_dir directory(dir.path());
  EXPECT_EQ(probeDirectoryWritable(directory), 0);
  EXPECT_EQ(directory.last_error, 0);
  EXPECT_EQ(vtest::ReadFileBytes(dir / "backup.vov"), "archive bytes");
  EXPECT_EQ(entryCount(dir.path()), 1u);
}

TEST(FileProbeTest, ReportsTheCreateErrorAndClearsIt) {
  vtest::TempDir dir;
  auto controls = std::make_shared<nametest::DirControls>();
  controls->createError = 12;
  nametest::ControlledDir directory(std::make_unique<posix_dir>(dir.path()), controls);
  EXPECT_EQ(probeDirectoryWritable(directory), 12);
  EXPECT_EQ(directory.last_error, 0);
  posix_dir missing(dir / "gone");
  EXPECT_NE(probeDirectoryWritable(missing), 0);
  EXPECT_EQ(missing.last_error, 0);
}

// Every name seems taken: the probe gives up rather than create over one.
TEST(FileProbeTest, NeverCreatesOverAnExistingName) {
  struct Crowded : vtest::NullDir<rio_dir> {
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
  } directory;
  EXPECT_NE(probeDirectoryWritable(directory), 0);
  EXPECT_EQ(directory.creates, 0);
}

class ValidateTest : public msgtest::MessageTest {
 protected:
  void SetUp() override {
    MessageTest::SetUp();
    nametest::MakeTree(folder.path(), {"backup.vov", "sub/"});
    controls = std::make_shared<nametest::DirControls>();
    dir = std::make_unique<nametest::ControlledDir>(std::make_unique<posix_dir>(folder.path()),
                                                   controls);
    browser = new FXVFileBrowser(dir.get(), &*app, nullptr, 0);
  }
  void TearDown() override {
    browser->Release();
    dir.reset();
    MessageTest::TearDown();
  }
  void choose(const char16_t* name) {
    FXVFileBrowserItem item(dir.get(), Text(name), false);
    browser->setCurrentItem(&item, false);
  }
  // The answer of the check; each box it shows is answered by the key, and its caption kept.
  int32_t validate(uint32_t flags, int keysym = msgtest::kEscape) {
    captions.clear();
    script({[this, keysym](FXWindow& box) {
      captions.push_back(msgtest::text16(static_cast<FXTopWindow&>(box).getTitle()));
      key(keysym);
    }});
    const int32_t answer = browser->validateCurrentFile(owner, flags);
    boxScript.steps.clear();
    return answer;
  }

  vtest::TempDir folder;
  std::shared_ptr<nametest::DirControls> controls;
  std::unique_ptr<nametest::ControlledDir> dir;
  FXVFileBrowser* browser = nullptr;
  std::vector<std::u16string> captions;
};

TEST_F(ValidateTest, ExistingFilesAskOnlyWithTheReplaceFlag) {
  choose(u"backup.vov");
  EXPECT_EQ(validate(0), 1);
  EXPECT_TRUE(captions.empty());
  EXPECT_EQ(validate(ValidateAskReplace, msgtest::kReturn), 1);
  EXPECT_EQ(captions.size(), 1u);
  EXPECT_EQ(validate(ValidateAskReplace, msgtest::kEscape), 0);
  choose(u"sub");
  EXPECT_EQ(validate(ValidateNewFile), 0);
  EXPECT_TRUE(captions.empty());
}

TEST_F(ValidateTest, NewNamesAreProbedWithoutCreatingThem) {
  choose(u"new.vov");
  EXPECT_EQ(validate(0), 1);
  EXPECT_TRUE(captions.empty());
  EXPECT_FALSE(std::filesystem::exists(folder / "new.vov"));
  EXPECT_EQ(entryCount(folder.path()), 2u);
}

// The look-up says "no such file" though the file is there: the check must not cost its bytes.
TEST_F(ValidateTest, AFileWhoseLookUpFailsKeepsItsBytes) {
  controls->lookupsFail = true;
  choose(u"backup.vov");
  EXPECT_EQ(validate(0), 1);
  EXPECT_EQ(vtest::ReadFileBytes(folder / "backup.vov"), "backup.vov");
}

TEST_F(ValidateTest, UnwritableFoldersRefuseUnlessRemovable) {
  choose(u"new.vov");
  const struct {
    int32_t error;
    int32_t kind;
    uint32_t flags;
    int32_t answer;
    size_t boxes;
  } cases[] = {
      {12, 0, 0, 0, 1}, {10, 0, 0, 0, 1}, {12, 0, ValidateNewFile, 1, 0},
      {12, 129, 0, 1, 0}, {12, 130, 0, 1, 0}, {12, 133, 0, 1, 0}, {12, 134, 0, 1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.error * 1000 + c.kind);
    controls->createError = c.error;
    controls->kind = c.kind;
    EXPECT_EQ(validate(c.flags), c.answer);
    EXPECT_EQ(captions.size(), c.boxes);
  }
}

TEST_F(ValidateTest, NoCurrentItemOrNoNameRefusesQuietlyOrWithABox) {
  EXPECT_EQ(validate(ValidateNewFile), 0);
  EXPECT_TRUE(captions.empty());
  FXVFileBrowserItem unnamed(dir.get(), FXUnicodeString(), true);
  browser->setCurrentItem(&unnamed, false);
  EXPECT_EQ(validate(ValidateNewFile), 0);
  EXPECT_EQ(captions.size(), 1u);
}

}  // namespace VELMORA_TEST_FILE
