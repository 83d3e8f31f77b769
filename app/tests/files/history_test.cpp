// The path history: its list rules, its settings section as text, and the browser's round trip
// through the application's registry.
#include <gtest/gtest.h>

#include <algorithm>
#include <list>
#include <sstream>
#include <string>
#include <vector>

#include "app/files/file_history.h"
#include "app/tests/files/name_field_fixture.h"
#include "testing/temp_dir.h"
#include "toolkit/io/registry.h"
#include "toolkit/io/settings.h"

namespace VELMORA_TEST_FILE {

FXUnicodeString text(const std::string& bytes) {
  return FXUnicodeString::fromCodepage(bytes.c_str(), "UTF-8");
}

std::vector<std::string> bytesOf(const std::list<FXUnicodeString>& history) {
  std::vector<std::string> all;
  for (const FXUnicodeString& entry : history) {
    std::string bytes(size_t(entry.length()) * 3 + 1, '\0');
    bytes.resize(size_t(entry.toCodepage(bytes.data(), int32_t(bytes.size()), "UTF-8")));
    all.push_back(bytes);
  }
  return all;
}

std::vector<std::string> sortedLines(std::vector<std::string> lines) {
  std::sort(lines.begin(), lines.end());
  return lines;
}

std::vector<std::string> sortedLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return sortedLines(std::move(lines));
}

const FXUnicodeString kSection = FXUnicodeString::fromUtf16(u"FileHistory");

TEST(FileHistoryTest, AddPutsThePathFirstOnce) {
  std::list<FXUnicodeString> history;
  for (const char* path : {"/a", "/b", "/A", "/a"}) addFileHistory(history, text(path));
  EXPECT_EQ(bytesOf(history), (std::vector<std::string>{"/a", "/A", "/b"}));
}

TEST(FileHistoryTest, SaveWritesTwentyKeysInPlaceOfTheSection) {
  std::list<FXUnicodeString> history;
  for (int i = 0; i < 25; ++i) addFileHistory(history, text("/b/" + std::to_string(i) + ".vov"));
  FXSettings settings;
  settings.writeStringEntry(kSection, text("21"), text("stale"));
  saveFileHistory(settings, kSection, history);

  vtest::TempDir dir;
  ASSERT_TRUE(settings.writeTextFile(text(dir / "app.ini")));
  // The file's lines, in the order the settings keep their keys.
  std::vector<std::string> expected = {"", "[FILEHISTORY]"};
  for (int i = 0; i < 20; ++i) expected.push_back(std::to_string(i) + "=/b/" + std::to_string(24 - i) + ".vov");
  EXPECT_EQ(sortedLines(vtest::ReadFileBytes(dir / "app.ini")), sortedLines(expected));

  std::list<FXUnicodeString> reloaded;
  loadFileHistory(settings, kSection, reloaded);
  std::vector<std::string> first20 = bytesOf(history);
  first20.resize(20);
  EXPECT_EQ(bytesOf(reloaded), first20);
}

TEST(FileHistoryTest, LoadTakesDuplicatesLastAndStopsAtAGap) {
  FXSettings settings;
  const char* values[] = {"/x", "/y", "/x", "/z"};
  for (int i = 0; i < 4; ++i) settings.writeStringEntry(kSection, text(std::to_string(i)), text(values[i]));
  settings.writeStringEntry(kSection, text("5"), text("/after-gap"));

  std::list<FXUnicodeString> history;
  addFileHistory(history, text("/kept"));
  loadFileHistory(settings, kSection, history);
  EXPECT_EQ(bytesOf(history), (std::vector<std::string>{"/kept", "/y", "/x", "/z"}));
}

using BrowserHistoryTest = nametest::FileBrowserTest;

TEST_F(BrowserHistoryTest, SavedAndLoadedOnlyWithASection) {
  FXVFileBrowser* browser = makeBrowser(folderDir.get());
  FXRegistry& registry = *app->getRegistry();
  for (int i = 0; i < 25; ++i) browser->addHistory(text("/p" + std::to_string(i % 22)));
  browser->saveHistory();
  EXPECT_FALSE(registry.existingSection(kSection));

  browser->setHistorySection(kSection);
  browser->saveHistory();
  EXPECT_TRUE(registry.existingEntry(kSection, text("19")));
  EXPECT_FALSE(registry.existingEntry(kSection, text("20")));

  FXVFileBrowser* other = makeBrowser(folderDir.get());
  other->setHistorySection(kSection);
  other->loadHistory();
  std::vector<std::string> saved = bytesOf(browser->getHistory());
  saved.resize(20);
  EXPECT_EQ(bytesOf(other->getHistory()), saved);
  EXPECT_EQ(bytesOf(other->getHistory()).front(), "/p2");
}

TEST_F(BrowserHistoryTest, TheCurrentFileGoesInByItsFullPath) {
  nametest::MakeTree(folder.path(), {"backup.vov"});
  FXVFileBrowser* browser = makeBrowser(folderDir.get());
  browser->addCurrentToHistory();
  EXPECT_TRUE(browser->getHistory().empty());
  auto at = folderDir->iterate_at(u"backup.vov");
  browser->setCurrentEntry(folderDir.get(), at.get(), false);
  browser->addCurrentToHistory();
  EXPECT_EQ(bytesOf(browser->getHistory()), std::vector<std::string>{folder / "backup.vov"});
}

}  // namespace VELMORA_TEST_FILE
