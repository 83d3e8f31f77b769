// Name filters made from file-dialog filter lines, and the kind mask.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/files/file_filter.h"

namespace VELMORA_TEST_FILE {

FXUnicodeString text(const char16_t* units) { return FXUnicodeString::fromUtf16(units); }

std::u16string units(const FXUnicodeString& value) {
  return std::u16string(value.array(), size_t(value.length()));
}

std::vector<std::u16string> patternsOf(const FileFilter& filter) {
  std::vector<std::u16string> all;
  for (const FXUnicodeString& pattern : filter.patterns) all.push_back(units(pattern));
  return all;
}

struct ParseCase {
  const char16_t* line;
  std::vector<std::u16string> patterns;
  const char16_t* extension;
};

TEST(FileFilterTest, PatternsAndDefaultExtensionFromOneLine) {
  const ParseCase cases[] = {
      {u"Archives (*.vov; *.VOV2;)", {u"*.VOV", u" *.VOV2"}, u"vov"},
      {u"All files (*)", {u"*"}, u""},
      {u"No list here", {}, u""},
      {u"Open (*.img;*.Iso", {u"*.IMG", u"*.ISO"}, u"img"},
      {u"Odd (*.;x.tar.gz) (*.z)", {u"*.", u"X.TAR.GZ"}, u"gz"},
      {u"Empty ()", {}, u""},
  };
  for (const ParseCase& c : cases) {
    FileFilter filter = FileFilter::fromText(text(c.line));
    EXPECT_EQ(units(filter.description), c.line);
    EXPECT_EQ(patternsOf(filter), c.patterns) << std::string(c.line, c.line + 5);
    EXPECT_EQ(units(filter.defaultExtension), c.extension);
  }
}

TEST(FileFilterTest, MatchingIgnoresCaseAndStopsAtSlash) {
  FileFilter archives = FileFilter::fromText(text(u"Archives (*.vov; *.VOV2;)"));
  FileFilter none = FileFilter::fromText(text(u"Nothing"));
  FileFilter all = FileFilter::fromText(text(u"All files (*)"));
  const struct {
    const FileFilter& filter;
    const char16_t* name;
    bool matches;
  } cases[] = {
      {archives, u"Backup.Vov", true},  {archives, u"backup.vov", true},
      {archives, u"x.vov2", false},     {archives, u"sub/x.vov", false},
      {archives, u"x.vo", false},       {none, u"Backup.Vov", false},
      {all, u"anything.at.all", true},  {all, u"a\\b", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.filter.matches(text(c.name)), c.matches) << units(text(c.name)).size();
  }
}

TEST(FileFilterTest, LinesMakeFiltersInOrder) {
  auto filters = parseFileFilters(text(u"Archives (*.vov)\n\nAll files (*)\n"));
  ASSERT_EQ(filters.size(), 2u);
  EXPECT_EQ(units(filters[0].description), u"Archives (*.vov)");
  EXPECT_EQ(units(filters[1].description), u"All files (*)");
  EXPECT_TRUE(parseFileFilters(text(u"\n\n")).empty());
}

TEST(FileFilterTest, KindMaskLetsUnlistedKindsThrough) {
  const uint32_t mask = FileKindDirectories | FileKindPlainFiles;
  const struct {
    int32_t kind;
    bool shown;
  } cases[] = {
      {0, true},     {128, true},   {129, false}, {130, false}, {131, false},
      {132, false},  {133, false},  {134, false}, {136, false}, {137, false},
      {139, false},  {138, true},   {140, true},  {141, true},  {142, true},
      {5, true},     {1, true},
  };
  for (const auto& c : cases) EXPECT_EQ(fileKindShown(mask, c.kind), c.shown) << c.kind;
  EXPECT_TRUE(fileKindShown(0xFF, 133));
  EXPECT_FALSE(fileKindShown(0, 0));
}

}  // namespace VELMORA_TEST_FILE
