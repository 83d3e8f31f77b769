#include "files/windows_path.h"

#include <gtest/gtest.h>

#include <string>

namespace VELMORA_TEST_FILE {

namespace {

struct NormaliseCase {
  std::u16string base;
  std::u16string name;
  bool ok;
  std::u16string expected;  // when ok
};

const std::u16string kDrive = u"C:\\dir\\";
const std::u16string kShare = u"\\\\srv\\share\\dir\\";

std::u16string Repeat(char16_t c, size_t n) { return std::u16string(n, c); }

TEST(NormaliseWindowsPath, ResolvesAndRefusesNames) {
  const NormaliseCase cases[] = {
      // Relative names, drives and the root of the current drive.
      {kDrive, u"file.txt", true, u"C:\\dir\\file.txt\\"},
      {kDrive, u"..\\x", true, u"C:\\x\\"},
      {kDrive, u"\\y", true, u"C:\\y\\"},
      {kDrive, u"D:z", true, u"D:\\z\\"},
      {kDrive, u"c:z", true, u"C:\\dir\\z\\"},
      {kDrive, u"c:\\z", true, u"C:\\z\\"},
      {kDrive, u"C:", true, u"C:\\dir\\"},
      {u"", u"e:", true, u"E:\\"},
      {kDrive, u"a/./b//c", true, u"C:\\dir\\a\\b\\c\\"},
      {kDrive, u"..\\..", true, u""},
      {kDrive, u"..\\..\\x", false, u""},
      // Shares and UNC forms.
      {kShare, u"\\x", true, u"\\\\srv\\share\\x\\"},
      {kShare, u"..", true, u"\\\\srv\\share\\"},
      {kShare, u"..\\..\\..", true, u""},
      {u"\\\\srv\\", u"\\x", false, u""},
      {kDrive, u"\\\\srv\\share", true, u"\\\\srv\\share\\"},
      {kDrive, u"\\\\?\\UNC\\srv\\share", true, u"\\\\srv\\share\\"},
      {kDrive, u"//?/unc/srv/share", true, u"\\\\srv\\share\\"},
      {kDrive, u"\\\\", false, u""},
      {kDrive, u"\\\\?\\", false, u""},
      {kDrive, u"\\\\?\\dev", true, u"\\\\?\\dev\\"},
      {kDrive, u"\\\\?\\d:\\x", true, u"D:\\x\\"},
      // Trailing dots and spaces, lengths.
      {kDrive, u"name. . ", true, u"C:\\dir\\name\\"},
      {kDrive, u"...", false, u""},
      {kDrive, u" ", false, u""},
      {kDrive, Repeat(u'a', 255), true, kDrive + Repeat(u'a', 255) + u"\\"},
      {kDrive, Repeat(u'a', 256), false, u""},
      {kDrive, Repeat(u'a', 255) + u"..", true, kDrive + Repeat(u'a', 255) + u"\\"},
      // Reserved device names.
      {kDrive, u"nul", false, u""},
      {kDrive, u"CON", false, u""},
      {kDrive, u"con.txt", false, u""},
      {kDrive, u"Com3.txt", false, u""},
      {kDrive, u"LPT9 ", false, u""},
      {kDrive, u"LPT1 .log", false, u""},
      {kDrive, u"sub\\aux\\x", false, u""},
      {kDrive, u"NULL", true, u"C:\\dir\\NULL\\"},
      {kDrive, u"COM10", true, u"C:\\dir\\COM10\\"},
      {kDrive, u"COM0", true, u"C:\\dir\\COM0\\"},
      {kDrive, u"CONFIG", true, u"C:\\dir\\CONFIG\\"},
      // Forbidden characters, empty names, the computer root.
      {kDrive, u"", false, u""},
      {kDrive, u"a*b", false, u""},
      {kDrive, u"a\\b:c", false, u""},
      {kDrive, u"a\x1f", false, u""},
      {kDrive, u"what?", false, u""},
      {u"", u"file", false, u""},
      {u"", u"\\file", false, u""},
  };
  for (const NormaliseCase& c : cases) {
    std::u16string out = u"untouched";
    bool ok = NormaliseWindowsPath(c.base, out, c.name.c_str());
    std::string label(c.name.begin(), c.name.end());
    EXPECT_EQ(ok, c.ok) << label;
    EXPECT_EQ(out, c.ok ? c.expected : u"untouched") << label;
  }
}

TEST(NormaliseWindowsPath, NullNameFails) {
  std::u16string out;
  EXPECT_FALSE(NormaliseWindowsPath(kDrive, out, nullptr));
}

TEST(IsValidFileName, FollowsTheNamingRules) {
  struct Case {
    const char16_t* name;
    bool drive;
    bool valid;
  };
  const Case cases[] = {
      {u" . ", false, false},   {u"a", false, true},    {u"C:", true, true},
      {u"c:", true, true},      {u"C:", false, false},  {u"C:x", true, false},
      {u"a", true, false},      {u"1:", true, false},   {u"a/b", false, false},
      {u"a\\b", false, false},  {u"...", false, false}, {u"", false, false},
      {u"a\x01", false, false}, {u"a|b", false, false}, {u".profile", false, true},
      {u"a b.", false, true},
  };
  for (const Case& c : cases) {
    std::u16string name(c.name);
    EXPECT_EQ(IsValidFileName(c.name, c.drive), c.valid)
        << std::string(name.begin(), name.end()) << " " << c.drive;
  }
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
