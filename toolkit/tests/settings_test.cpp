// The settings database and its text format: the reader's line rules with their warnings, value
// escapes through write and read, marks, typed entries and the section operations. Files live in
// memory behind the file hooks, except where the C-stream hooks themselves are under test.
#include "toolkit/io/settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "testing/temp_dir.h"
#include "toolkit/tests/settings_test_support.h"
#include "toolkit/tests/string_test_support.h"

namespace VELMORA_TEST_FILE {

namespace {

using fxtest::MemorySettings;
using fxtest::text;
using fxtest::utf8;

struct LineCase {
  const char* name;
  std::string file;     // read as "mem.ini"
  std::string entries;  // fxtest::Contents after reading it
  std::string warnings;
};

// The rows of the format's line table, each in a small file whose last line "probe=1" shows which
// section is current afterwards, and the lines a damaged file may hold.
TEST(SettingsRead, LineTable) {
  const LineCase cases[] = {
      {"section", "[Window]\nprobe=1\n", "WINDOW.PROBE=1", ""},
      {"spaced entry", "[s]\nwidth = 640\n", "S.WIDTH=640", ""},
      {"bare value ends at a blank", "[s]\nkey=abc def\n", "S.KEY=abc", ""},
      {"empty value", "[s]\nkey=\n", "S.KEY=", ""},
      {"unterminated quote", "[s]\nkey = \"x\n", "", "mem.ini:2: error parsing value.\n"},
      {"escaped quotes", "[s]\nt=\"A \\\"B\\\"\"\n", "S.T=A \"B\"", ""},
      {"hex escapes", "[s]\nc=\"\\x41\\x42\"\n", "S.C=AB", ""},
      {"section with a blank", "[a b]\nprobe=1\n", "A B.PROBE=1", ""},
      {"illegal section name", "[s]\n[a+b]\nprobe=1\n", "S.PROBE=1",
       "mem.ini:2: illegal section name.\n"},
      {"entry before a section", "x=1\n", "",
       "mem.ini:1: settings entry should follow a section.\n"},
      // Beyond the table.
      {"comments and blank lines", "# c\n  ; c\n\n \t \n[s]\n\tk=1\n", "S.K=1", ""},
      {"missing bracket, trailing text", "[one\nk=1\n[two] x\nk=2\n", "ONE.K=1 TWO.K=2", ""},
      {"empty section name", "[s]\n[]\nk=1\n", "S.K=1", "mem.ini:2: illegal section name.\n"},
      {"bare bracket", "[s]\n[\nk=1\n", "S.K=1", "mem.ini:2: illegal section name.\n"},
      {"empty key", "[s]\n=x\n  = y\nk=1\n", "S.K=1",
       "mem.ini:2: illegal key name.\nmem.ini:3: illegal key name.\n"},
      {"section name of 200", "[" + std::string(200, 'n') + "]\nk=1\n",
       std::string(200, 'N') + ".K=1", ""},
      {"section name of 201", "[s]\n[" + std::string(201, 'n') + "]\nk=1\n", "S.K=1",
       "mem.ini:2: section name to long.\n"},
      {"key of 199", "[s]\n" + std::string(199, 'k') + "=1\n", "S." + std::string(199, 'K') + "=1",
       ""},
      {"key of 200", "[s]\n" + std::string(200, 'k') + "=1\n", "",
       "mem.ini:2: key name to long.\n"},
      {"key characters", "[s]\na-b_c.d/e\\f:g h  = 1\n", "S.A-B_C.D/E\\F:G H=1", ""},
      {"illegal key", "[s]\na*b=1\n", "", "mem.ini:2: illegal key name.\n"},
      {"no equals sign", "[s]\nabc\n", "", "mem.ini:2: expected FX_C('=') to follow key.\n"},
      {"escapes", "[s]\nk=\"\\a\\b\\t\\n\\v\\f\\r\\\\\\q\"\n", "S.K=\a\b\t\n\v\f\r\\q", ""},
      {"hex digits of any case", "[s]\nk=\"\\x6a\\x6A\"\n", "S.K=jj", ""},
      {"hex escape cut short", "[s]\nk=\"\\x4\n", "", "mem.ini:2: error parsing value.\n"},
      {"escape at the end", "[s]\nk=\"\\\n", "", "mem.ini:2: error parsing value.\n"},
      {"escaped 0 ends the value", "[s]\nk=\"a\\x00b\"\n", "S.K=a", ""},
      {"unit escape", "[s]\nk=\"\\u0100\\u20ac\"\n", "S.K=\xc4\x80\xe2\x82\xac", ""},
      {"u without four digits", "[s]\nk=\"\\u12x\"\n", "S.K=u12x", ""},
      {"text after the quote", "[s]\nk=\"a b\" c d\n", "S.K=a b", ""},
      {"bare value stops at a control", "[s]\nk=ab\x01yz\n", "S.K=ab", ""},
      {"bytes are Latin-1", "[s]\nk=\"\xe9\"\n", "S.K=\xc3\xa9", ""},
      {"carriage return", "[s]\r\nk=1\r\n", "S.K=1", ""},
      {"last line without line feed", "[s]\nk=1", "S.K=1", ""},
      {"later value replaces", "[s]\nk=1\nK=2\n", "S.K=2", ""},
  };
  for (const LineCase& c : cases) {
    MemorySettings settings;
    settings.files["mem.ini"] = c.file;
    testing::internal::CaptureStderr();
    EXPECT_TRUE(settings.readTextFile(text("mem.ini"), false)) << c.name;
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.warnings) << c.name;
    EXPECT_EQ(fxtest::Contents(settings), c.entries) << c.name;
  }
}

// The golden files seed the settings_file fuzz target.
std::string goldenPath(const std::string& name) {
  const char* source = std::getenv("VELMORA_SOURCE_DIR");
  return std::string(source ? source : ".") + "/toolkit/tests/golden/settings/" + name;
}

// Read through the C-stream hooks.
TEST(SettingsRead, DamagedFileLoadsTheRest) {
  FXSettings settings;
  const std::string path = goldenPath("damaged.ini");
  testing::internal::CaptureStderr();
  EXPECT_TRUE(settings.readTextFile(text(path.c_str()), false));
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            path + ":4: illegal section name.\n" + path + ":6: illegal key name.\n" + path +
                ":7: illegal section name.\n" + path + ":9: illegal key name.\n" + path +
                ":11: illegal section name.\n" + path + ":13: error parsing value.\n");
  EXPECT_EQ(fxtest::Contents(settings), "A.X=1 A.Y=2 B.W=4 B.Z=3");
}

TEST(SettingsRead, MissingFileIsFalseWithoutWarning) {
  MemorySettings settings;
  testing::internal::CaptureStderr();
  EXPECT_FALSE(settings.readTextFile(text("absent.ini"), false));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_FALSE(settings.isModified());
}

// A line of any length: the C-stream hook reads it in pieces, which the reader joins.
TEST(SettingsRead, LongLinesThroughTheFileHooks) {
  vtest::TempDir dir;
  const std::string value(5000, 'v');
  std::string file = "[s]\nlong=" + value + "\n";
  // The piece boundary of the 2000-byte buffer falls right before the line feed.
  file += "edge=" + std::string(1999 - 5, 'e') + "\nafter=1\n";
  vtest::WriteFileBytes(dir / "long.ini", file);
  FXSettings settings;
  testing::internal::CaptureStderr();
  ASSERT_TRUE(settings.readTextFile(text((dir / "long.ini").c_str()), false));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(utf8(settings.readStringEntry(text("s"), text("long"))), value);
  EXPECT_EQ(utf8(settings.readStringEntry(text("s"), text("edge"))).size(), 1994u);
  EXPECT_EQ(settings.readIntEntry(text("s"), text("after")), 1);
}

struct QuoteCase {
  std::u16string value;
  std::string written;
};

// How values reach the file, and that each comes back unchanged.
TEST(SettingsWrite, ValuesAreEscapedAndReadBack) {
  const QuoteCase cases[] = {
      {u"plain", "plain"},
      {u"", ""},
      {u"A \"B\"", "\"A \\\"B\\\"\""},
      {u"\\x41\\x42", "\"\\\\x41\\\\x42\""},
      {u"%s%d%%", "%s%d%%"},
      {u"\u00e9", "\"\\xE9\""},
      {u"\u0100", "\"\\u0100\""},
      {u"\U0001F600", "\"\\uD83D\\uDE00\""},
      {u"a\x7f", "\"a\\x7F\""},
      {u"\a\b\t\n\v\f\r", "\"\\a\\b\\t\\n\\v\\f\\r\""},
      {u"\x01\x1f", "\"\\x01\\x1F\""},
      {u"~!#;[]=", "~!#;[]="},
      {std::u16string(5000, u'x') + u" y", "\"" + std::string(5000, 'x') + " y\""},
  };
  for (const QuoteCase& c : cases) {
    const FXUnicodeString value = FXUnicodeString::fromUtf16(c.value.c_str());
    EXPECT_EQ(utf8(FXSettings::quoteValueText(value)), c.written) << utf8(value);
    MemorySettings settings;
    settings.writeStringEntry(text("s"), text("k"), value);
    ASSERT_TRUE(settings.writeTextFile(text("out.ini")));
    EXPECT_EQ(settings.files["out.ini"], "[S]\nK=" + c.written + "\n\n") << utf8(value);
    MemorySettings again;
    again.files = settings.files;
    testing::internal::CaptureStderr();
    ASSERT_TRUE(again.readTextFile(text("out.ini"), true));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(again.readStringEntry(text("s"), text("k"), text("absent")), value) << utf8(value);
  }
}

// Every kind of value in one file through the C-stream hooks, byte for byte as the golden file
// holds it (sections and entries follow the dictionaries' slots), and read back.
TEST(SettingsWrite, WrittenFileIsGolden) {
  vtest::TempDir dir;
  const FXUnicodeString path = text((dir / "written.ini").c_str());
  FXSettings settings;
  const char16_t* const values[] = {u"plain",  u"",       u"A \"B\"", u"\\x41\\x42",        u"%s%d",
                                    u"\u00e9", u"\u0100", u"a\x7f",   u"\a\b\t\n\v\f\r\x01"};
  for (size_t i = 0; i < std::size(values); ++i) {
    settings.writeStringEntry(text("values"), text(("v" + std::to_string(i)).c_str()),
                              FXUnicodeString::fromUtf16(values[i]));
  }
  settings.writeIntEntry(text("Numbers"), text("int"), -42);
  settings.writeUnsignedEntry(text("Numbers"), text("unsigned"), 4000000000u);
  settings.writeRealEntry(text("Numbers"), text("real"), 2.5e-7);
  settings.writeStringEntry(text("Window 1"), text("size/x:y"), text("640"));
  ASSERT_TRUE(settings.writeTextFile(path));
  EXPECT_EQ(vtest::ReadFileBytes(dir / "written.ini"),
            vtest::ReadFileBytes(goldenPath("written.ini")));
  FXSettings again;
  ASSERT_TRUE(again.readTextFile(path, true));
  EXPECT_EQ(fxtest::Contents(again, true), fxtest::Contents(settings, true));
}

// Names are written byte for byte as the reader reads them; one that no byte can hold is written
// so that the reader rejects it rather than take another name.
TEST(SettingsWrite, NamesAreWrittenByteWise) {
  MemorySettings settings;
  settings.writeStringEntry(text("caf\xc3\xa9"), text("n\xc3\xa9"), text("1"));
  settings.writeStringEntry(text("s"), text("\xc4\x80x"), text("2"));
  ASSERT_TRUE(settings.writeTextFile(text("out.ini")));
  const std::string& file = settings.files["out.ini"];
  EXPECT_NE(file.find("[CAF\xc9]\nN\xc9=1\n"), std::string::npos) << file;
  EXPECT_NE(file.find("[S]\n?X=2\n"), std::string::npos) << file;
}

TEST(SettingsWrite, OnlyMarkedEntriesAndTheirSections) {
  MemorySettings settings;
  settings.files["in.ini"] = "[kept]\na=1\n[unmarked]\nb=2\n";
  ASSERT_TRUE(settings.readTextFile(text("in.ini"), false));
  settings.writeStringEntry(text("kept"), text("c"), text("3"));
  ASSERT_TRUE(settings.writeTextFile(text("out.ini")));
  EXPECT_EQ(settings.files["out.ini"], "[KEPT]\nC=3\n\n");

  // Sections but nothing marked: the file is opened, and so emptied.
  MemorySettings unmarked;
  unmarked.files = {{"in.ini", "[s]\na=1\n"}, {"out.ini", "old"}};
  ASSERT_TRUE(unmarked.readTextFile(text("in.ini"), false));
  EXPECT_TRUE(unmarked.writeTextFile(text("out.ini")));
  EXPECT_EQ(unmarked.files["out.ini"], "");

  // No sections: the file is left as it was.
  MemorySettings empty;
  empty.files["out.ini"] = "old";
  EXPECT_TRUE(empty.writeTextFile(text("out.ini")));
  EXPECT_EQ(empty.files["out.ini"], "old");
  EXPECT_EQ(empty.opens, 0);
}

TEST(SettingsWrite, FailuresAreReported) {
  MemorySettings settings;
  settings.writeStringEntry(text("s"), text("k"), text("v"));
  settings.refuseOpen = true;
  EXPECT_FALSE(settings.writeTextFile(text("out.ini")));
  settings.refuseOpen = false;
  settings.failWrites = true;
  EXPECT_FALSE(settings.writeTextFile(text("out.ini")));
  settings.failWrites = false;
  settings.failClose = true;
  EXPECT_FALSE(settings.writeTextFile(text("out.ini")));
}

// A value read without mark never replaces one read with it; a marked read replaces either.
TEST(SettingsMarks, MarkedValuesWin) {
  MemorySettings settings;
  settings.files = {{"user", "[s]\na=user\n"},
                    {"system", "[s]\na=system\nb=system\n"},
                    {"later", "[s]\nb=later\n"}};
  ASSERT_TRUE(settings.readTextFile(text("user"), true));
  ASSERT_TRUE(settings.readTextFile(text("system"), false));
  EXPECT_EQ(fxtest::Contents(settings, true), "S.A=user* S.B=system");
  ASSERT_TRUE(settings.readTextFile(text("later"), true));
  EXPECT_EQ(fxtest::Contents(settings, true), "S.A=user* S.B=later*");
  EXPECT_FALSE(settings.isModified());
}

struct IntCase {
  const char* value;
  int32_t expected;
};

TEST(SettingsEntries, IntegersReadInAnyBase) {
  const IntCase cases[] = {
      {"0x10", 16},  {"010", 8},   {"-12", -12}, {"\"12 \"", -1},     {"\" 12\"", -1},
      {"12abc", -1}, {"\"\"", -1}, {"abc", -1},  {"\"\\u0100\"", -1},
  };
  for (const IntCase& c : cases) {
    MemorySettings settings;
    settings.files["in"] = std::string("[s]\nk=") + c.value + "\n";
    ASSERT_TRUE(settings.readTextFile(text("in"), false));
    EXPECT_EQ(settings.readIntEntry(text("s"), text("k"), -1), c.expected) << c.value;
  }
  MemorySettings settings;
  settings.files["in"] = "[s]\nu=0xFFFFFFFF\nr=1.5abc\nx=abc\n";
  ASSERT_TRUE(settings.readTextFile(text("in"), false));
  EXPECT_EQ(settings.readUnsignedEntry(text("s"), text("u"), 7), 0xFFFFFFFFu);
  EXPECT_EQ(settings.readUnsignedEntry(text("s"), text("x"), 7), 7u);
  EXPECT_EQ(settings.readRealEntry(text("s"), text("r"), -1), 1.5);
  EXPECT_EQ(settings.readRealEntry(text("s"), text("x"), -1), -1);
  EXPECT_EQ(settings.readIntEntry(text("s"), text("absent"), 5), 5);
  EXPECT_EQ(settings.readIntEntry(text("absent"), text("k"), 5), 5);
  EXPECT_EQ(utf8(settings.readStringEntry(text("absent"), text("k"), text("d"))), "d");
}

TEST(SettingsEntries, NumbersRoundTrip) {
  MemorySettings settings;
  settings.writeIntEntry(text("n"), text("int"), -2147483647 - 1);
  settings.writeUnsignedEntry(text("n"), text("unsigned"), 4294967295u);
  settings.writeRealEntry(text("n"), text("real"), 0.1);
  settings.writeRealEntry(text("n"), text("big"), -1.25e300);
  EXPECT_EQ(utf8(settings.readStringEntry(text("n"), text("int"))), "-2147483648");
  EXPECT_EQ(utf8(settings.readStringEntry(text("n"), text("real"))), "0.1");
  ASSERT_TRUE(settings.writeTextFile(text("out")));
  MemorySettings again;
  again.files = settings.files;
  ASSERT_TRUE(again.readTextFile(text("out"), false));
  EXPECT_EQ(again.readIntEntry(text("n"), text("int")), -2147483647 - 1);
  EXPECT_EQ(again.readUnsignedEntry(text("n"), text("unsigned")), 4294967295u);
  EXPECT_EQ(again.readRealEntry(text("n"), text("real")), 0.1);
  EXPECT_EQ(again.readRealEntry(text("n"), text("big")), -1.25e300);
}

struct ColourCase {
  const char* value;
  uint32_t expected;
};

// Without a catalogue the table has no names: the "#" forms are what this program's files hold.
TEST(SettingsEntries, Colours) {
  const ColourCase cases[] = {
      {"#ff0000", 0xFF0000FF},
      {"\"# 10 20 30 80\"", 0x80302010},
      {"#12345", 0},
      {"nosuchcolour", 0},
      {"", 0},
  };
  for (const ColourCase& c : cases) {
    MemorySettings settings;
    settings.files["in"] = std::string("[s]\nc=") + c.value + "\n";
    ASSERT_TRUE(settings.readTextFile(text("in"), false));
    EXPECT_EQ(settings.readColorEntry(text("s"), text("c"), 7), c.expected) << c.value;
  }
  MemorySettings settings;
  EXPECT_EQ(settings.readColorEntry(text("s"), text("absent"), 7), 7u);
  settings.writeColorEntry(text("s"), text("opaque"), 0xFF302010);
  settings.writeColorEntry(text("s"), text("clear"), 0x80302010);
  EXPECT_EQ(utf8(settings.readStringEntry(text("s"), text("opaque"))), "#102030");
  EXPECT_EQ(utf8(settings.readStringEntry(text("s"), text("clear"))), "#10203080");
  ASSERT_TRUE(settings.writeTextFile(text("out")));
  MemorySettings again;
  again.files = settings.files;
  ASSERT_TRUE(again.readTextFile(text("out"), false));
  EXPECT_EQ(again.readColorEntry(text("s"), text("opaque")), 0xFF302010u);
  EXPECT_EQ(again.readColorEntry(text("s"), text("clear")), 0x80302010u);
}

TEST(SettingsSections, DeleteAndClear) {
  MemorySettings settings;
  EXPECT_TRUE(settings.deleteEntry(text("absent"), text("k")));
  EXPECT_TRUE(settings.existingSection(text("ABSENT")));
  EXPECT_FALSE(settings.existingEntry(text("absent"), text("k")));
  EXPECT_TRUE(settings.isModified());

  settings.setModified(false);
  settings.writeStringEntry(text("s"), text("k"), text(""));
  EXPECT_TRUE(settings.existingEntry(text("S"), text("K")));
  EXPECT_TRUE(settings.isModified());
  settings.setModified(false);
  EXPECT_TRUE(settings.deleteEntry(text("s"), text("k")));
  EXPECT_FALSE(settings.existingEntry(text("s"), text("k")));
  EXPECT_TRUE(settings.existingSection(text("s")));
  EXPECT_TRUE(settings.isModified());

  settings.setModified(false);
  EXPECT_TRUE(settings.deleteSection(text("s")));
  EXPECT_FALSE(settings.existingSection(text("s")));
  EXPECT_TRUE(settings.isModified());

  settings.setModified(false);
  EXPECT_TRUE(settings.clearAll());
  EXPECT_FALSE(settings.existingSection(text("absent")));
  EXPECT_TRUE(settings.isModified());
  settings.writeIntEntry(text("s"), text("k"), 1);
  EXPECT_EQ(settings.readIntEntry(text("s"), text("k")), 1);
}

TEST(SettingsDeathTest, EmptySectionOrKeyStops) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  FXSettings settings;
  EXPECT_DEATH(settings.readIntEntry(text("s"), FXUnicodeString()),
               "^FXSettings::readIntEntry: NULL key argument\\.\n$");
  EXPECT_DEATH(settings.writeStringEntry(FXUnicodeString(), text("k"), text("v")),
               "^FXSettings::writeStringEntry: NULL section argument\\.\n$");
  EXPECT_DEATH(settings.existingSection(FXUnicodeString()),
               "^FXSettings::existingSection: NULL section argument\\.\n$");
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
