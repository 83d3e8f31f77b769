// The path history and its settings section.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/files/file_history.h"
#include "testing/temp_dir.h"
#include "toolkit/io/settings.h"

namespace VELMORA_TEST_FILE {

FXUnicodeString text(const std::string& bytes) {
  return FXUnicodeString::fromCodepage(bytes.c_str(), "UTF-8");
}

std::vector<std::string> entriesOf(const FileHistory& history) {
  std::vector<std::string> all;
  for (const FXUnicodeString& entry : history.entries()) {
    std::string bytes(size_t(entry.length()) * 3 + 1, '\0');
    bytes.resize(size_t(entry.toCodepage(bytes.data(), int32_t(bytes.size()), "UTF-8")));
    all.push_back(bytes);
  }
  return all;
}

const FXUnicodeString kSection = FXUnicodeString::fromUtf16(u"FileHistory");

TEST(FileHistoryTest, AddPutsThePathFirstOnce) {
  FileHistory history;
  for (const char* path : {"/a", "/b", "/A", "/a"}) history.add(text(path));
  EXPECT_EQ(entriesOf(history), (std::vector<std::string>{"/a", "/A", "/b"}));
}

TEST(FileHistoryTest, SaveKeepsTwentyAndReplacesTheSection) {
  FileHistory history;
  for (int i = 0; i < 25; ++i) history.add(text("/backups/b" + std::to_string(i) + ".vov"));
  FXSettings settings;
  settings.writeStringEntry(kSection, text("21"), text("stale"));
  history.save(settings, kSection);

  vtest::TempDir dir;
  ASSERT_TRUE(settings.writeTextFile(text(dir / "app.ini")));
  std::string expected = "[FILEHISTORY]\n";
  for (int i = 0; i < 20; ++i) {
    expected += std::to_string(i) + "=/backups/b" + std::to_string(24 - i) + ".vov\n";
  }
  EXPECT_EQ(vtest::ReadFileBytes(dir / "app.ini"), expected + "\n");

  FileHistory reloaded;
  reloaded.load(settings, kSection);
  EXPECT_EQ(entriesOf(reloaded), std::vector<std::string>(entriesOf(history).begin(),
                                                          entriesOf(history).begin() + 20));
}

TEST(FileHistoryTest, LoadTakesDuplicatesLastAndKeepsMemoryInFront) {
  FXSettings settings;
  const char* values[] = {"/x", "/y", "/x", "/z"};
  for (int i = 0; i < 4; ++i) settings.writeStringEntry(kSection, text(std::to_string(i)), text(values[i]));
  settings.writeStringEntry(kSection, text("5"), text("/after-gap"));

  FileHistory history;
  history.add(text("/kept"));
  history.add(text("/z"));
  history.load(settings, kSection);
  EXPECT_EQ(entriesOf(history), (std::vector<std::string>{"/kept", "/y", "/x", "/z"}));
}

}  // namespace VELMORA_TEST_FILE
