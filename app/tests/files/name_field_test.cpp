// The completion's quick prefix tests against the full case mapping they stand in for, over names
// that stay ASCII, change length when capitalised, capitalise "i" by the locale, or hold bytes
// that are no UTF-8.
#include <gtest/gtest.h>
#include <unicode/locid.h>

#include "app/files/file_name_field_worker.h"
#include "files/posix_dir.h"
#include "files/posix_dir_iterator.h"
#include "testing/temp_dir.h"

namespace VELMORA_TEST_FILE {

FXUnicodeString Text(const char16_t* text) { return FXUnicodeString::fromUtf16(text); }

void ExpectQuickTestMatchesTheFullMapping() {
  const char16_t* const names[] = {u"match01.dat", u"Match",  u"MATCHES",  u"mat",   u"",
                                   u"stra\u00DFe", u"\uFB01le", u"file",     u"image", u"\u0131x",
                                   u"\u0130mage",  u"m\u00E4rz", u"M\u00C4RZ", u"ma\u00DF"};
  const char16_t* const prefixes[] = {u"",     u"MA",    u"MATCH",  u"STRASSE", u"STRAS",
                                      u"FI",   u"I",     u"IMAGE",  u"M\u00C4", u"\u0130",
                                      u"MASS", u"MATCH01.DAT"};
  const bool plain = namefield::capitalIIsPlain();
  for (const char16_t* name : names) {
    for (const char16_t* prefix : prefixes) {
      const FXUnicodeString wanted = Text(prefix);
      const bool full = namefield::beginsWith(namefield::upperCopy(Text(name)), wanted);
      EXPECT_EQ(namefield::upperBeginsWith(name, wanted, plain), full)
          << std::u16string(name).size() << " units, prefix of " << wanted.length();
    }
  }
}

TEST(CompletionPrefix, QuickTestAnswersAsTheFullCaseMapping) {
  ExpectQuickTestMatchesTheFullMapping();
}

// In Turkish "i" capitalises as a dotted capital I.
TEST(CompletionPrefix, QuickTestAnswersAsTheFullCaseMappingInTurkish) {
  const icu::Locale previous = icu::Locale::getDefault();
  UErrorCode status = U_ZERO_ERROR;
  icu::Locale::setDefault(icu::Locale("tr"), status);
  ASSERT_TRUE(U_SUCCESS(status));
  EXPECT_FALSE(namefield::capitalIIsPlain());
  ExpectQuickTestMatchesTheFullMapping();
  icu::Locale::setDefault(previous, status);
  EXPECT_TRUE(namefield::capitalIIsPlain());
}

// Local entries judged by their bytes answer as their converted names do, where the bytes decide.
TEST(CompletionPrefix, BytesDecideAsTheConvertedNames) {
  ASSERT_TRUE(namefield::localCodePageKeepsAscii());
  vtest::TempDir folder;
  for (const char* name : {"match01.dat", "Match", "MATCHES", "mat", "M\xC3\xA4rz", "ma\xFFx",
                           "\xFFmatch", "image", "stra\xC3\x9F" "e", "x"})
    vtest::WriteFileBytes(folder / name, "");
  const char16_t* const prefixes[] = {u"", u"MA", u"MATCH", u"M\u00C4", u"IMAGE", u"STRASSE", u"X"};
  posix_dir dir(folder.path());
  int decided = 0;
  std::unique_ptr<i_dir::iterator> entry = dir.iterate();
  for (; entry != nullptr && entry->get_name() != nullptr; entry->next()) {
    auto& local = dynamic_cast<posix_dir::stat_iterator&>(*entry);
    const FXUnicodeString name = Text(local.get_name());
    for (const char16_t* prefix : prefixes) {
      const FXUnicodeString wanted = Text(prefix);
      const auto answer = namefield::asciiPrefixAnswer(local.disk_name(), wanted, true);
      if (answer == namefield::PrefixAnswer::Undecided) continue;
      ++decided;
      EXPECT_EQ(answer == namefield::PrefixAnswer::Yes,
                namefield::beginsWith(namefield::upperCopy(name), wanted))
          << local.disk_name() << " / prefix of " << wanted.length();
    }
  }
  EXPECT_GT(decided, 40);
}

}  // namespace VELMORA_TEST_FILE
