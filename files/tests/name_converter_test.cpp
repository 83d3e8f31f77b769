#include "files/name_converter.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/message_catalogue.h"
#include "core/system_root.h"
#include "testing/checker.h"
#include "testing/temp_dir.h"

namespace VELMORA_TEST_FILE {

namespace {

// The conversion results as comparable values; "(null)" for a failed conversion.
std::string ToBytes(const std::u16string& name) {
  std::unique_ptr<char[]> bytes = FileNameToBytes(name.c_str());
  return bytes ? std::string(bytes.get()) : "(null)";
}

std::u16string FromBytes(const std::string& bytes) {
  std::unique_ptr<char16_t[]> name = FileNameFromBytes(bytes.c_str());
  return name ? std::u16string(name.get()) : u"(null)";
}

std::u16string FromUtf16Le(const std::string& bytes) {
  std::u16string text;
  for (size_t i = 0; i + 1 < bytes.size(); i += 2)
    text.push_back(char16_t(uint8_t(bytes[i]) | uint8_t(bytes[i + 1]) << 8));
  return text;
}

std::string ToUtf16Le(const std::u16string& text) {
  std::string bytes;
  for (char16_t unit : text) {
    bytes.push_back(char(unit & 0xFF));
    bytes.push_back(char(unit >> 8));
  }
  return bytes;
}

// uconv's "%XHH" escapes of undecodable bytes turned into the reserved code points.
std::u16string EscapesToReserved(const std::u16string& text) {
  std::u16string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'%' && i + 3 < text.size() && text[i + 1] == u'X') {
      out.push_back(
          char16_t(kByteCodePointBase +
                   std::stoi(std::string{char(text[i + 2]), char(text[i + 3])}, nullptr, 16)));
      i += 3;
      continue;
    }
    out.push_back(text[i]);
  }
  return out;
}

void LoadTestCatalogue() {
  static const bool loaded = LoadMessageCatalogFile(VELMORA_MESSAGE_CATALOGUE);
  ASSERT_TRUE(loaded);
}

TEST(NameConverter, Utf8KeepsUndecodableBytesAsReservedCodePoints) {
  SetFileNameConverterName("utf8");
  struct Case {
    const char* bytes;
    std::u16string name;
  };
  const Case cases[] = {
      {"\xC3(", u"\uF8C3("},
      {"caf\xC3\xA9", u"caf\u00E9"},
      {"a\xE2\x82", u"a\uF8E2\uF882"},  // cut short at the end
      {"\xFF\xFE x", u"\uF8FF\uF8FE x"},
      {"\xF0\x9F\x98\x80", u"\U0001F600"},
      {"", u""},
  };
  for (const Case& c : cases) EXPECT_EQ(FromBytes(c.bytes), c.name) << c.bytes;
  EXPECT_EQ(ToBytes(u"\u00E9"), "\xC3\xA9");
  EXPECT_EQ(ToBytes(u""), "");
  // Every undecodable byte comes back as itself, although UTF-8 could encode the reserved range.
  for (const Case& c : cases) EXPECT_EQ(ToBytes(c.name), c.bytes) << c.bytes;
  EXPECT_EQ(ToBytes(u"a\xD800"), "(null)");  // an unpaired surrogate
}

TEST(NameConverter, FastDecodingAgreesWithTheConverter) {
  auto through = [](const std::string& bytes) {
    std::u16string name;
    return FileNameTextThroughConverter(bytes.c_str(), name) ? name : u"(null)";
  };
  std::vector<std::string> names = {
      "plain.txt",        "caf\xC3\xA9",      "\xEF\xBB\xBF" "bom",   "\xF0\x9F\x98\x80 x",
      "\xF4\x8F\xBF\xBF",  "\xF4\x90\x80\x80",  "\xED\x9F\xBF",       "\xED\xA0\x80",
      "\xE0\x9F\xBF",     "\xE0\xA0\x80",     "\xF0\x8F\xBF\xBF",    "\xC0\xAF",
      "\xC1\xBF",         "\xEF\xA2\x80",     "\xEF\xBF\xBE\xEF\xBF\xBF", "a\xE2\x82",
      "\xF0\x9F\x98",     "\x80\xBF",         "\xF5\x80\x80\x80",    "\xFF",
  };
  // Every lead byte with every second byte, then with a continuation and a third byte.
  for (int lead = 0x80; lead <= 0xFF; ++lead)
    for (int second = 1; second <= 0xFF; ++second) {
      names.push_back({char(lead), char(second)});
      names.push_back({char(lead), char(second), '\x80', '\xBF'});
    }
  // The two code pages with a fast path, and one without.
  for (const char* code_page : {"utf8", "us-ascii", "iso-8859-8"}) {
    SetFileNameConverterName(code_page);
    through("");  // opens the converter: from here on well-formed names take the fast path
    for (const std::string& bytes : names)
      EXPECT_EQ(FromBytes(bytes), through(bytes)) << code_page << ": " << bytes;
  }
  SetFileNameConverterName("utf8");
}

TEST(NameConverter, BeforeOpeningAsciiAndReservedNamesNeedNoConverter) {
  // A code page that cannot be opened shows whether a conversion opened the converter.
  SetFileNameConverterName("no-such-code-page");
  EXPECT_EQ(ToBytes(u"abc"), "abc");
  EXPECT_EQ(ToBytes(u"name\uF8E9.txt"), "name\xE9.txt");
  EXPECT_EQ(ToBytes(u""), "");
  EXPECT_DEATH(ToBytes(u"\u00E9"), "cannot open the file-name code page \"no-such-code-page\"");
  SetFileNameConverterName("utf8");
}

TEST(NameConverter, SingleByteCodePageRoundTripsUnassignedBytes) {
  // ISO 8859-8 leaves 0xA1 and 0xD0 unassigned; 0xE0 is alef.
  SetFileNameConverterName("iso-8859-8");
  const std::string bytes =
      "a\xD0\xA1"
      "b\xE0";
  const std::u16string name = u"a\uF8D0\uF8A1b\u05D0";
  EXPECT_EQ(FromBytes(bytes), name);
  EXPECT_EQ(ToBytes(name), bytes);
  EXPECT_EQ(ToBytes(u"\u4E00"), "(null)");   // not in the code page, not reserved
  EXPECT_EQ(ToBytes(u"x\uF87F"), "(null)");  // just below the reserved range
  EXPECT_EQ(ToBytes(u""), "");
  SetFileNameConverterName("utf8");
}

TEST(NameConverter, AgreesWithUconv) {
  if (!vtest::HaveTool("uconv")) GTEST_SKIP() << "uconv (icu-devtools) is not installed";
  struct Case {
    const char* code_page;
    const char* bytes;
  };
  const Case cases[] = {
      {"utf8", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80"},
      {"utf8", "bad \xC3( \xFF \xE2\x82"},
      {"iso-8859-8",
       "a\xD0\xA1"
       "b\xE0\xFA"},
      {"ibm-437", "\x82t\xE9 \x9B"},
      {"windows-1252", "\x80 \xE9\x81"},
  };
  for (const Case& c : cases) {
    SetFileNameConverterName(c.code_page);
    vtest::CheckerResult decoded = vtest::RunChecker(
        {"uconv", "-f", c.code_page, "-t", "utf-16le", "--from-callback", "escape-icu"}, c.bytes);
    ASSERT_EQ(decoded.exit_code, 0) << decoded.err;
    const std::u16string name = FromBytes(c.bytes);
    EXPECT_EQ(name, EscapesToReserved(FromUtf16Le(decoded.out))) << c.code_page << ": " << c.bytes;
    const bool escaped = std::any_of(name.begin(), name.end(), [](char16_t unit) {
      return unit >= kFirstByteCodePoint && unit <= kLastByteCodePoint;
    });
    if (escaped) continue;  // uconv cannot write back what it escaped
    vtest::CheckerResult encoded =
        vtest::RunChecker({"uconv", "-f", "utf-16le", "-t", c.code_page}, ToUtf16Le(name));
    ASSERT_EQ(encoded.exit_code, 0) << encoded.err;
    EXPECT_EQ(ToBytes(name), encoded.out) << c.code_page << ": " << c.bytes;
  }
  SetFileNameConverterName("utf8");
}

TEST(NameConverter, DiskNamesUseTheCataloguesCodePage) {
  LoadTestCatalogue();
  ASSERT_STREQ(CatalogText8(kPrimaryCodePageSlot), "ibm-437");
  icu::UnicodeString name("stale");
  ASSERT_TRUE(DecodeDiskName(name, "\x82t\x82", 3));
  EXPECT_EQ(name, icu::UnicodeString(u"\u00E9t\u00E9"));

  const icu::UnicodeString upper(u"\u00C9T\u00C9");  // É is 0x90 in code page 437
  char buffer[8] = "xxxxxxx";
  EXPECT_EQ(EncodeDiskName(buffer, sizeof buffer, upper), 3);
  EXPECT_STREQ(buffer, "\x90T\x90");
  std::fill(std::begin(buffer), std::end(buffer), 'x');
  EXPECT_EQ(EncodeDiskName(buffer, 3, upper), 3);
  EXPECT_EQ(std::string(buffer, 4), "\x90T\x90x");  // exactly full: no terminator
  EXPECT_EQ(EncodeDiskName(buffer, 2, upper), 0);
  // Code page 437 has neither the euro sign nor A with macron: no substitute byte stands in.
  for (const char16_t* lacking : {u"A\u20AC", u"\u0100B"}) {
    std::fill(std::begin(buffer), std::end(buffer), 'x');
    EXPECT_EQ(EncodeDiskName(buffer, sizeof buffer, icu::UnicodeString(lacking)), 0);
  }

  if (!vtest::HaveTool("uconv")) return;
  vtest::CheckerResult encoded =
      vtest::RunChecker({"uconv", "-f", "utf-16le", "-t", "ibm-437"}, ToUtf16Le(u"\u00C9T\u00C9"));
  EXPECT_EQ(encoded.out, "\x90T\x90");
}

TEST(NameConverter, CaseMappingIsFull) {
  icu::UnicodeString name(u"stra\u00DFe \u01C6 \u00E9cole");
  UpcaseName(name);
  EXPECT_EQ(name, icu::UnicodeString(u"STRASSE \u01C4 \u00C9COLE"));
  DowncaseName(name);
  EXPECT_EQ(name, icu::UnicodeString(u"strasse \u01C6 \u00E9cole"));
}

TEST(NameConverter, ProgramPathWidensItsBytesOnce) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh process: the path is kept once read
  vtest::TempDir dir;
  auto check = [&] {
    ::mkdir((dir / "proc").c_str(), 0755);
    ::mkdir((dir / "proc/self").c_str(), 0755);
    if (::symlink("/opt/r\xE9scue/app", (dir / "proc/self/exe").c_str()) != 0) std::_Exit(2);
    Processor::SetSystemRoot(dir.path());
    const std::u16string& first = GetProgramPath();
    ::unlink((dir / "proc/self/exe").c_str());
    const bool same = &GetProgramPath() == &first && first == u"/opt/r\uF8E9scue/app";
    std::filesystem::remove_all(dir.path());
    std::_Exit(same ? 0 : 1);
  };
  EXPECT_EXIT(check(), testing::ExitedWithCode(0), "");
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
