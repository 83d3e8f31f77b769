#include "toolkit/text/unicode_string.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "toolkit/tests/string_test_support.h"

namespace VELMORA_TEST_FILE {

namespace {

using fxtest::text;
using fxtest::utf8;
using Probe = FXUnicodeStringProbe;

// A string made by another module's static object before main: it must find the empty record
// alive, and copying it must not allocate.
FXUnicodeString staticString;
const FXUnicodeString staticCopy(staticString);

TEST(UnicodeStringTest, EmptyRecordIsSharedAndNeverChanged) {
  EXPECT_EQ(Probe::record(staticString), Probe::emptyRecord());
  EXPECT_EQ(Probe::record(staticCopy), Probe::emptyRecord());
  const FXUnicodeString made;
  const FXUnicodeString fromNull = FXUnicodeString::fromUtf16(nullptr);
  EXPECT_EQ(Probe::record(made), Probe::emptyRecord());
  EXPECT_EQ(Probe::record(fromNull), Probe::emptyRecord());
  EXPECT_TRUE(made.empty());
  ASSERT_NE(made.text(), nullptr);
  EXPECT_EQ(made.text()[0], 0);

  FXUnicodeString changed;
  changed.appendChar(u'x');
  EXPECT_NE(Probe::record(changed), Probe::emptyRecord());
  EXPECT_EQ(utf8(changed), "x");
  FXUnicodeString cleared;
  cleared.clear();
  EXPECT_NE(Probe::record(cleared), Probe::emptyRecord());
  EXPECT_EQ(Probe::emptyRecord()->text->length(), 0);
  EXPECT_TRUE(FXUnicodeString().empty());
}

TEST(UnicodeStringTest, CopiesShareUntilOneChanges) {
  FXUnicodeString first = text("abc");
  const FXUnicodeStringData* record = Probe::record(first);
  FXUnicodeString second(first);
  FXUnicodeString third;
  third = first;
  EXPECT_EQ(Probe::record(second), record);
  EXPECT_EQ(Probe::record(third), record);
  EXPECT_EQ(Probe::count(first), 3);

  second.appendUtf16(u"def");
  EXPECT_EQ(utf8(first), "abc");
  EXPECT_EQ(utf8(second), "abcdef");
  EXPECT_NE(Probe::record(second), record);
  EXPECT_EQ(Probe::count(first), 2);

  // A private record is changed in place.
  const FXUnicodeStringData* own = Probe::record(second);
  second.appendChar(u'g');
  EXPECT_EQ(Probe::record(second), own);

  third = third;
  EXPECT_EQ(Probe::count(first), 2);
  third.assignUtf16(u"new");  // replaces without copying the shared text
  EXPECT_EQ(utf8(third), "new");
  EXPECT_EQ(utf8(first), "abc");
  EXPECT_EQ(Probe::count(first), 1);

  first.append(first);
  EXPECT_EQ(utf8(first), "abcabc");
}

TEST(UnicodeStringTest, ConstructionFromUnitsAndCodePages) {
  const char16_t units[] = u"hello";
  EXPECT_EQ(utf8(FXUnicodeString::fromUtf16N(units, 4)), "hell");
  EXPECT_EQ(utf8(FXUnicodeString::fromChar(u'q')), "q");
  EXPECT_EQ(utf8(FXUnicodeString::fromRepeatedChar(8, 0x1F600, 2)), "\U0001F600\U0001F600");
  EXPECT_EQ(utf8(FXUnicodeString::fromWide(L"wide\u00e9")), "wide\u00e9");
  EXPECT_EQ(utf8(FXUnicodeString::fromConcat(u"ab", u"cd")), "abcd");
  EXPECT_EQ(utf8(FXUnicodeString::fromUnicodeString(icu::UnicodeString(u"icu"))), "icu");
  EXPECT_EQ(utf8(FXUnicodeString::fromCodepage("caf\xe9", "ISO-8859-1")), "caf\u00e9");
  EXPECT_EQ(utf8(FXUnicodeString::fromCodepage("plain", "")), "plain");
  EXPECT_EQ(utf8(FXUnicodeString::fromCodepage("caf\xc3\xa9", nullptr)), "caf\u00e9");

  // An alias reads the caller's units; a change copies them first.
  char16_t buffer[] = u"alias";
  FXUnicodeString alias = FXUnicodeString::aliasUtf16(true, buffer, 5);
  EXPECT_EQ(alias.array(), buffer);
  alias.setCharAt(0, u'A');
  EXPECT_EQ(utf8(alias), "Alias");
  EXPECT_EQ(buffer[0], u'a');

  char16_t storage[16] = u"ab";
  FXUnicodeString wrapped = FXUnicodeString::wrapBuffer(storage, 2, 16);
  wrapped.appendChar(u'c');
  EXPECT_EQ(storage[2], u'c');
  EXPECT_EQ(utf8(wrapped), "abc");
}

TEST(UnicodeStringTest, InvalidTextsFromUnknownCodePages) {
  FXUnicodeString invalid = FXUnicodeString::fromCodepage("abc", "no-such-code-page");
  EXPECT_EQ(invalid.length(), 0);
  EXPECT_TRUE(invalid.empty());
  EXPECT_EQ(invalid.array(), nullptr);
  EXPECT_EQ(invalid.text(), nullptr);
  EXPECT_EQ(invalid.charAt(0), 0xFFFF);

  const FXUnicodeString other = FXUnicodeString::fromCodepageN("x", 1, "no-such-code-page");
  const FXUnicodeString empty;
  EXPECT_TRUE(invalid == other);
  EXPECT_FALSE(invalid == empty);
  EXPECT_EQ(invalid.compare(empty), -1);
  EXPECT_EQ(empty.compare(invalid), 1);
  EXPECT_EQ(invalid.compare(other), 0);
  EXPECT_TRUE(invalid < empty);
  EXPECT_EQ(FXUnicodeString::fromConverter("abc", 3, nullptr).text(), nullptr);

  // Only the whole-text removal and truncation to 0 make an invalid text valid.
  FXUnicodeString removed(invalid);
  removed.remove(0, INT32_MAX);
  EXPECT_NE(removed.array(), nullptr);
  FXUnicodeString truncated(invalid);
  EXPECT_FALSE(truncated.truncate(0));
  EXPECT_NE(truncated.array(), nullptr);
  FXUnicodeString cleared(invalid);
  cleared.clear();
  EXPECT_NE(cleared.array(), nullptr);
  EXPECT_EQ(invalid.array(), nullptr);

  FXUnicodeString assigned;
  assigned.assignCodepage("abc", "no-such-code-page");
  EXPECT_EQ(assigned.text(), nullptr);
  assigned.assignCodepageN("abc", 2, "UTF-8");
  EXPECT_EQ(utf8(assigned), "ab");
}

TEST(UnicodeStringTest, UnitsOutsideTheTextReadAsFFFF) {
  const FXUnicodeString s = text("ab");
  EXPECT_EQ(s.charAt(-1), 0xFFFF);
  EXPECT_EQ(s.charAt(2), 0xFFFF);
  EXPECT_EQ(s.unitAt(1), u'b');
}

TEST(UnicodeStringTest, CopyingOut) {
  const FXUnicodeString s = text("h\u00e9llo");
  char16_t units[8] = {};
  EXPECT_EQ(s.toUtf16(units, 8), 5);
  EXPECT_EQ(std::u16string(units), u"h\u00e9llo");
  s.copyUnits(1, 2, units, 0);
  EXPECT_EQ(units[0], u'\u00e9');
  EXPECT_EQ(units[1], u'l');

  FXUnicodeString part;
  s.extract(1, 3, part);
  EXPECT_EQ(utf8(part), "\u00e9ll");

  char bytes[16] = {};
  EXPECT_EQ(s.toCodepage(bytes, 16, "UTF-8"), 6);
  EXPECT_STREQ(bytes, "h\xc3\xa9llo");
  EXPECT_EQ(s.toCodepage(bytes, 3, "UTF-8"), 6);  // the size the whole text needs
  EXPECT_EQ(s.toCodepageRange(1, 1, nullptr, "ISO-8859-1"), 1);
  EXPECT_EQ(s.toCodepageRangeN(1, 2, bytes, 16, "ISO-8859-1"), 2);
  EXPECT_EQ(std::string(bytes, 2), "\xe9l");

  FXUnicodeString open = text("ab");
  char16_t* buffer = open.getBuffer(10);
  EXPECT_EQ(open.array(), nullptr);
  buffer[0] = u'x';
  buffer[1] = u'y';
  buffer[2] = u'z';
  open.releaseBuffer(3);
  EXPECT_EQ(utf8(open), "xyz");
}

TEST(UnicodeStringTest, Searches) {
  const FXUnicodeString s = text("abcabc");
  struct Case {
    int32_t found;
    int32_t expected;
  };
  const char16_t needle[] = u"bc";
  const Case cases[] = {
      {s.indexOfChar(u'b'), 1},
      {s.lastIndexOfChar(u'b'), 4},
      {s.indexOfChar(u'z'), -1},
      {s.indexOfCharFrom(u'a', 1), 3},
      {s.indexOfCharFrom(u'a', -5), 0},
      {s.indexOfCharFrom(u'a', 99), -1},
      {s.lastIndexOfCharFrom(u'a', 1), 3},
      {s.lastIndexOfCharFrom(u'a', 4), -1},
      {s.lastIndexOfCharBefore(u'a', 3), 0},
      {s.lastIndexOfCharBefore(u'a', 4), 3},
      {s.lastIndexOfCharBefore(u'a', 0), -1},
      {s.indexOf(text("ca")), 2},
      {s.lastIndexOf(text("ab")), 3},
      {s.indexOf(FXUnicodeString()), -1},
      {s.indexOf(FXUnicodeString::fromCodepage("a", "no-such-code-page")), -1},
      {s.indexOfUtf16From(u"bc", 2), 4},
      {s.indexOfUtf16From(u"", 0), -1},
      {s.indexOfUtf16From(nullptr, 0), -1},
      {s.lastIndexOfUtf16(u"bc"), 4},
      {s.lastIndexOfUtf16N(needle, 1), 4},
      {s.lastIndexOfUtf16NFrom(needle, 2, 2), 4},
      {s.lastIndexOfUtf16NFrom(needle, 2, 5), -1},
      {s.lastIndexOfUtf16NBefore(needle, 2, 5), 1},
      {s.lastIndexOfUtf16NBefore(needle, 2, 2), -1},
      {s.lastIndexOfUtf16NBefore(needle, 0, 6), -1},
  };
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(cases[i].found, cases[i].expected) << "case " << i;
}

TEST(UnicodeStringTest, Sections) {
  struct Case {
    const char* text;
    int32_t n;
    const char* field;
  };
  const Case cases[] = {
      {"a,b", 0, "a"}, {"a,b", 1, "b"}, {"a,b", 2, ""}, {"a,,c", 1, ""}, {"a,,c", 2, "c"},
      {"", 0, ""},     {",", 0, ""},    {",", 1, ""},   {"abc", 0, "abc"}, {"abc", -1, "abc"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(utf8(text(c.text).section(c.n, u',')), c.field) << c.text << " " << c.n;

  const FXUnicodeString ab = text("a,b");
  int32_t position = 0;
  EXPECT_EQ(utf8(ab.sectionFrom(0, u',', position)), "a");
  EXPECT_EQ(position, 2);
  EXPECT_EQ(utf8(ab.sectionFrom(0, u',', position)), "b");
  EXPECT_EQ(position, 4);
  position = 0;
  EXPECT_EQ(utf8(ab.sectionFrom(3, u',', position)), "");
  EXPECT_EQ(position, 2);  // left where the missing delimiter was searched from
  position = -1;
  EXPECT_EQ(utf8(ab.sectionFrom(0, u',', position)), "");

  const FXUnicodeString label = text("&Open\tOpen a file\t&&Help");
  EXPECT_EQ(utf8(label.sectionRemoving(0, u'\t', u'&')), "Open");
  EXPECT_EQ(utf8(label.sectionRemoving(1, u'\t', u'&')), "Open a file");
  EXPECT_EQ(utf8(label.sectionRemoving(2, u'\t', u'&')), "Help");
}

TEST(UnicodeStringTest, NthSearches) {
  struct Case {
    const char* text;
    int32_t n;
    const char* before;
    const char* after;
  };
  const Case cases[] = {
      {"a/b/c", -1, "a/b", "c"}, {"a/b/c", -2, "a", "b/c"}, {"a/b/c", -3, "", "a/b/c"},
      {"a/b/c", 1, "a", "b/c"},  {"a/b/c", 2, "a/b", "c"},  {"a/b/c", 3, "a/b/c", ""},
      {"abc", -1, "", "abc"},    {"abc", 1, "abc", ""},     {"abc", 0, "", ""},
      {"a/b/c", 0, "", ""},      {"/", 1, "", ""},          {"/", -1, "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(utf8(text(c.text).beforeNth(u'/', c.n)), c.before) << c.text << " " << c.n;
    EXPECT_EQ(utf8(text(c.text).afterNth(u'/', c.n)), c.after) << c.text << " " << c.n;
  }
}

TEST(UnicodeStringTest, CodePoints) {
  FXUnicodeString s = text("a");
  s.appendCodePoint(0x1F600);
  EXPECT_EQ(s.length(), 3);
  EXPECT_EQ(s.charAt(1), 0xD83D);
  EXPECT_EQ(s.charAt(2), 0xDE00);
  s.appendCodePoint(0x110000);
  s.appendCodePoint(-1);
  EXPECT_EQ(s.length(), 3);
  s.insertCodePoint(0, 0x10FFFF);
  EXPECT_EQ(s.length(), 5);
  s.insertCodePoint(0, 0x110000);
  EXPECT_EQ(s.length(), 5);

  FXUnicodeString assigned = text("old");
  assigned.assignCodePoint(0x20AC);
  EXPECT_EQ(utf8(assigned), "\u20ac");
  assigned.assignCodePoint(0x10400);
  EXPECT_EQ(assigned.length(), 2);
  assigned.assignCodePoint(0x110000);
  EXPECT_TRUE(assigned.empty());

  FXUnicodeString replaced = text("abc");
  replaced.replaceCodePoint(1, 1, 0x1F600);
  EXPECT_EQ(utf8(replaced), "a\U0001F600c");
}

TEST(UnicodeStringTest, Edits) {
  struct Case {
    FXUnicodeString result;
    const char* expected;
  };
  const FXUnicodeString abc = text("abc");
  auto edited = [&](auto change) {
    FXUnicodeString copy(abc);
    change(copy);
    return copy;
  };
  const Case cases[] = {
      {edited([](FXUnicodeString& s) { s.appendCharAlt(u'd'); }), "abcd"},
      {edited([](FXUnicodeString& s) { s += text("de"); }), "abcde"},
      {edited([](FXUnicodeString& s) { s.appendUtf16Range(u"xyz", 1, 2); }), "abcyz"},
      {edited([](FXUnicodeString& s) { s.appendUtf16(nullptr); }), "abc"},
      {edited([](FXUnicodeString& s) { s.prependString(text(">")); }), ">abc"},
      {edited([](FXUnicodeString& s) { s.prependUnit(u'0'); }), "0abc"},
      {edited([](FXUnicodeString& s) { s.prependRepeated(u' ', 3); }), "   abc"},
      {edited([](FXUnicodeString& s) { s.prependRepeated(u' ', -1); }), "abc"},
      {edited([](FXUnicodeString& s) { s.insert(1, text("XY")); }), "aXYbc"},
      {edited([](FXUnicodeString& s) { s.insert(99, text("!")); }), "abc!"},
      {edited([](FXUnicodeString& s) { s.insertRange(0, text("0123"), 1, 2); }), "12abc"},
      {edited([](FXUnicodeString& s) { s.insertUtf16N(3, u"de", 2); }), "abcde"},
      {edited([](FXUnicodeString& s) { s.insertChar(-4, u'^'); }), "^abc"},
      {edited([](FXUnicodeString& s) { s.replace(1, 1, text("BB")); }), "aBBc"},
      {edited([](FXUnicodeString& s) { s.replaceWithRange(0, 2, text("wxyz"), 2, 9); }), "yzc"},
      {edited([](FXUnicodeString& s) { s.replaceUtf16N(2, 5, u"C", 1); }), "abC"},
      {edited([](FXUnicodeString& s) { s.replaceChar(0, 3, u'-'); }), "-"},
      {edited([](FXUnicodeString& s) { s.remove(1, 1); }), "ac"},
      {edited([](FXUnicodeString& s) { s.remove(-1, 2); }), "c"},
      {edited([](FXUnicodeString& s) { s.remove(-3, 4); }), ""},
      {edited([](FXUnicodeString& s) { s.removeBetween(1, 99); }), "a"},
      {edited([](FXUnicodeString& s) { s.setCharAt(2, u'C'); }), "abC"},
      {edited([](FXUnicodeString& s) { s.upper(); }), "ABC"},
      {edited([](FXUnicodeString& s) { s.assignChar(u'z'); }), "z"},
      {edited([](FXUnicodeString& s) { s.assignUnicodeString(icu::UnicodeString(u"u")); }), "u"},
  };
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(utf8(cases[i].result), cases[i].expected) << "case " << i;
  EXPECT_EQ(utf8(abc), "abc");

  FXUnicodeString all = text("a-b-c");
  all.replaceAll(text("-"), text("--"));
  EXPECT_EQ(utf8(all), "a--b--c");
  FXUnicodeString spaced = text(" \t\u2003word word\u3000 ");
  spaced.trim();
  EXPECT_EQ(utf8(spaced), "word word");
  FXUnicodeString titled = text("hello wide world");
  titled.title();
  EXPECT_EQ(utf8(titled), "Hello Wide World");
  FXUnicodeString lowered = text("\u00c9COLE");
  lowered.lower();
  EXPECT_EQ(utf8(lowered), "\u00e9cole");
}

TEST(UnicodeStringTest, TruncateOnlyShortens) {
  struct Case {
    int32_t n;
    bool cut;
    const char* left;
  };
  const Case cases[] = {{-1, false, "abc"}, {0, true, ""}, {2, true, "ab"},
                        {3, false, "abc"}, {4, false, "abc"}, {INT32_MIN, false, "abc"}};
  for (const Case& c : cases) {
    FXUnicodeString s = text("abc");
    EXPECT_EQ(s.truncate(c.n), c.cut) << c.n;
    EXPECT_EQ(utf8(s), c.left) << c.n;
  }
}

TEST(UnicodeStringTest, NewStringsFromOld) {
  const FXUnicodeString s = text("abcdef");
  EXPECT_EQ(utf8(s.left(2)), "ab");
  EXPECT_EQ(utf8(s.left(-1)), "");
  EXPECT_EQ(utf8(s.left(99)), "abcdef");
  EXPECT_EQ(utf8(s.right(2)), "ef");
  EXPECT_EQ(utf8(s.right(99)), "abcdef");
  EXPECT_EQ(utf8(s.right(-2)), "");
  EXPECT_EQ(utf8(s.mid(2, 3)), "cde");
  EXPECT_EQ(utf8(s.mid(-2, 3)), "abc");
  EXPECT_EQ(utf8(s.mid(5, 9)), "f");
  EXPECT_EQ(utf8(FXUnicodeString::concat(s, text("!"))), "abcdef!");
  EXPECT_EQ(utf8(FXUnicodeString::concatUtf16(s, u"?")), "abcdef?");
  EXPECT_EQ(utf8(FXUnicodeString::concatChar(s, u'.')), "abcdef.");
  EXPECT_EQ(utf8(FXUnicodeString::prependUtf16(u"<", s)), "<abcdef");
  EXPECT_EQ(utf8(FXUnicodeString::prependChar(u'>', s)), ">abcdef");
  EXPECT_EQ(utf8(s), "abcdef");
}

TEST(UnicodeStringTest, CodeUnitComparisons) {
  const FXUnicodeString abc = text("abc");
  const FXUnicodeString abd = text("abd");
  const FXUnicodeString high = FXUnicodeString::fromChar(0xFF21);
  const FXUnicodeString surrogate = FXUnicodeString::fromRepeatedChar(2, 0x10000, 1);
  EXPECT_EQ(abc.compare(abd), -1);
  EXPECT_EQ(abd.compare(abc), 1);
  EXPECT_EQ(abc.compare(abc), 0);
  // Code-unit order, not code-point order: U+FF21 sorts after a surrogate.
  EXPECT_EQ(high.compare(surrogate), 1);
  EXPECT_EQ(abc.compareUtf16(u"abc"), 0);
  EXPECT_EQ(abc.compareUtf16(u"ab"), 1);
  EXPECT_EQ(abc.compareUtf16(nullptr), 1);
  EXPECT_EQ(abc.compareUtf16N(u"abz", 2), 1);
  EXPECT_EQ(abc.compareRange(1, 2, text("bc")), 0);
  EXPECT_EQ(FXUnicodeString::compareStrings(abd, abc), 1);
  EXPECT_EQ(abc.compareUtf16Prefix(u"abz", 2), 0);
  EXPECT_EQ(abc.comparePrefix(abd, 2), 0);
  EXPECT_EQ(abc.comparePrefix(abd, 3), -1);
  EXPECT_TRUE(abc != abd);
  EXPECT_TRUE(abc <= abc);
  EXPECT_TRUE(abd >= abc);
  EXPECT_TRUE(abd > abc);

  EXPECT_EQ(FXUnicodeString::compareTexts(u"abc", u"abd"), 'c' - 'd');
  EXPECT_EQ(FXUnicodeString::compareTexts(u"ab", u"a"), 'b');
  EXPECT_EQ(FXUnicodeString::compareTexts(u"\xff21", u"a"), 0xFF21 - 'a');
  EXPECT_EQ(FXUnicodeString::compareTextsN(u"abc", u"abd", 2), 0);
  EXPECT_EQ(FXUnicodeString::compareUtf16With(u"abc", abc), 0);
  EXPECT_EQ(FXUnicodeString::compareUtf16WithN(u"abz", abc, 3), 'z' - 'c');
}

TEST(UnicodeStringTest, CaseInsensitiveComparisons) {
  const FXUnicodeString word = text("Stra\u00dfe");
  EXPECT_EQ(word.compareNoCase(text("STRASSE")), 0);  // full case folding
  EXPECT_EQ(word.compareNoCase(text("strasse!")), -1);
  EXPECT_EQ(word.compareNoCaseUtf16(u"STRASSF"), -1);
  EXPECT_EQ(word.compareNoCaseUtf16N(u"STRASSEX", 7), 0);
  EXPECT_EQ(word.compareNoCaseUtf16Alt(u"strasse"), 0);
  EXPECT_EQ(word.compareNoCaseUtf16NAlt(u"STRA", 4), 1);
  EXPECT_EQ(word.caseCompare(text("a")), 1);
  EXPECT_EQ(word.caseCompareUtf16(u"z"), -1);
  EXPECT_EQ(text("ab").caseCompareN(text("ABC"), 2), 0);
  EXPECT_EQ(FXUnicodeString::compareNoCaseUnits(u"ABX", text("ab"), 2), 0);
  EXPECT_EQ(FXUnicodeString::compareNoCaseUnits(u"ABX", text("ab"), 3), -1);
  EXPECT_EQ(FXUnicodeString::compareNoCaseUtf16With(u"B", text("a")), -1);
  EXPECT_EQ(FXUnicodeString::compareNoCaseTexts(u"\u00c9t\u00e9", u"\u00e9T\u00c9"), 0);
  EXPECT_EQ(FXUnicodeString::compareNoCaseTexts(u"b", u"A"), 1);
}

TEST(UnicodeStringTest, FormatWidensOnlyRealStringConversions) {
  struct Case {
    FXUnicodeString result;
    const char* expected;
  };
  auto formatted = [](const char16_t* format, auto... arguments) {
    FXUnicodeString s = text("old text");
    s.format(format, arguments...);
    return s;
  };
  const Case cases[] = {
      {formatted(u"%s", L"wide"), "wide"},
      {formatted(u"%%s|%s|%%", L"x"), "%s|x|%"},
      {formatted(u"%%%s", L"y"), "%y"},
      {formatted(u"%d items, %s", 3, L"\u00e9t\u00e9"), "3 items, \u00e9t\u00e9"},
      {formatted(u"%ls", L"already wide"), "already wide"},
      {formatted(u"%5.1f|%x", 2.25, 255u), "  2.2|ff"},
      {formatted(u"no conversions"), "no conversions"},
      {formatted(u""), ""},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(utf8(cases[i].result), cases[i].expected) << "case " << i;
  }

  FXUnicodeString wide;
  wide.formatWide(L"%i-%u-%ls-%s", -4, 7u, L"w", "n");
  EXPECT_EQ(utf8(wide), "-4-7-w-n");
  FXUnicodeString colour;
  colour.formatWide(L"#%02x%02x%02x", 1, 0xab, 255);
  EXPECT_EQ(utf8(colour), "#01abff");
}

TEST(UnicodeStringTest, FormatterFailureGivesValidEmptyText) {
  const std::wstring huge(40000, L'x');
  FXUnicodeString s = text("before");
  s.format(u"%s", huge.c_str());
  EXPECT_EQ(s.length(), 0);
  EXPECT_NE(s.array(), nullptr);
  FXUnicodeString shared(s);
  shared.formatWide(L"%ls", huge.c_str());
  EXPECT_EQ(shared.length(), 0);
  EXPECT_NE(shared.array(), nullptr);

  const std::wstring fits(32766, L'y');
  s.format(u"%s", fits.c_str());
  EXPECT_EQ(s.length(), 32766);
}

TEST(UnicodeStringTest, NumbersToText) {
  struct Case {
    FXUnicodeString result;
    const char* expected;
  };
  const Case cases[] = {
      {FXUnicodeString::fromUnsigned(255, 16), "FF"},
      {FXUnicodeString::fromUnsigned(0, 2), "0"},
      {FXUnicodeString::fromUnsigned(5, 2), "101"},
      {FXUnicodeString::fromUnsigned(0xFFFFFFFF, 2), "11111111111111111111111111111111"},
      {FXUnicodeString::fromUnsigned(4294967295u, 10), "4,294,967,295"},
      {FXUnicodeString::fromUnsigned(35, 8), "43"},
      {FXUnicodeString::fromInt(-1, 16), "FFFFFFFF"},
      {FXUnicodeString::fromInt(-1234567, 10), "-1,234,567"},
      {FXUnicodeString::fromInt(INT32_MIN), "-2,147,483,648"},
      {FXUnicodeString::fromInt(0), "0"},
      {FXUnicodeString::fromFloat(0.5f, 1, FXUnicodeString::FormatFixed), "0.5"},
      {FXUnicodeString::fromDouble(1234.5, 2, FXUnicodeString::FormatExponent), "1.23E+03"},
      {FXUnicodeString::fromDouble(1234.5, 3, FXUnicodeString::FormatGeneral), "1.23E+03"},
      {FXUnicodeString::fromDouble(0.25, 6, FXUnicodeString::FormatGeneral), "0.25"},
      {FXUnicodeString::fromDouble(-2.0, 0, FXUnicodeString::FormatFixed), "-2"},
  };
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(utf8(cases[i].result), cases[i].expected) << "case " << i;
}

TEST(UnicodeStringTest, TextToNumbersByTheLocale) {
  EXPECT_EQ(text("abc").toInt(), 0);
  EXPECT_EQ(text("42").toInt(), 42);  // a failed parse leaves nothing behind
  struct Case {
    const char* text;
    int32_t asInt;
    uint32_t asUnsigned;
    double asDouble;
  };
  const Case cases[] = {
      {"5", 5, 5, 5.0},
      {"1,234", 1234, 1234, 1234.0},
      {"-3.9", -3, 0xFFFFFFFDu, -3.9},
      {"2.5E3", 2500, 2500, 2500.0},
      {"4294967297", INT32_MAX, 1, 4294967297.0},
      {"-99999999999", INT32_MIN, uint32_t(uint64_t(-99999999999LL)), -99999999999.0},
      {"", 0, 0, 0.0},
      {"x1", 0, 0, 0.0},
  };
  for (const Case& c : cases) {
    const FXUnicodeString s = text(c.text);
    EXPECT_EQ(s.toInt(), c.asInt) << c.text;
    EXPECT_EQ(s.toUnsigned(), c.asUnsigned) << c.text;
    EXPECT_DOUBLE_EQ(s.toDouble(), c.asDouble) << c.text;
    EXPECT_FLOAT_EQ(s.toFloat(), float(c.asDouble)) << c.text;
  }
  EXPECT_EQ(FXUnicodeString::fromCodepage("1", "no-such-code-page").toInt(), 0);
  EXPECT_EQ(text("1e999").toFloat(), std::numeric_limits<float>::infinity());
}

TEST(UnicodeStringTest, TextToNumbersByTheCLibrary) {
  struct Case {
    FXUnicodeString text;
    int32_t base;
    long value;
    bool ok;
  };
  const Case cases[] = {
      {text("12"), 10, 12, true},
      {text(" 12"), 10, 12, false},
      {text("1 2"), 10, 12, false},
      {text(""), 10, 0, false},
      {text("\u0100"), 10, 0, false},
      {text("1\u0100"), 10, 0, false},
      {text("0x1f"), 16, 31, true},
      {text("0x1f"), 0, 31, true},
      {text("017"), 0, 15, true},
      {text("-8"), 10, -8, true},
      {text("12abc"), 10, 12, false},
      {FXUnicodeString::fromUtf16N(u"1\0" "2", 3), 10, 1, false},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    bool ok = !cases[i].ok;
    EXPECT_EQ(cases[i].text.toLong(cases[i].base, &ok), cases[i].value) << "case " << i;
    EXPECT_EQ(ok, cases[i].ok) << "case " << i;
  }
  bool ok = false;
  EXPECT_EQ(text("4294967295").toULong(10, &ok), 4294967295ul);
  EXPECT_TRUE(ok);
  EXPECT_EQ(text("7").toLong(10), 7);  // no flag asked for
}

}  // namespace

namespace {

TEST(UnicodeStringDeathTest, MisusedNumberTextsStopTheProgram) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(FXUnicodeString::fromUnsigned(7, 1),
               "^FXUnicodeString::fromUnsigned: base 1 out of range.\n$");
  EXPECT_DEATH(FXUnicodeString::fromInt(7, 17),
               "^FXUnicodeString::fromUnsigned: base 17 out of range.\n$");
  EXPECT_DEATH(FXUnicodeString::fromDouble(1.0, 2, 3),
               "^FXUnicodeString::fromDouble: unknown style 3.\n$");
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
