#include "toolkit/text/wildcard.h"

#include <fnmatch.h>
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "toolkit/tests/string_test_support.h"
#include "toolkit/text/unicode_string.h"

namespace VELMORA_TEST_FILE {

namespace {

static_assert(MatchPathName == FNM_PATHNAME && MatchNoEscape == FNM_NOESCAPE &&
              MatchLeadingDot == FNM_PERIOD && MatchLeadingDir == FNM_LEADING_DIR &&
              MatchFoldCase == FNM_CASEFOLD);

std::u16string units(const std::string& ascii) { return std::u16string(ascii.begin(), ascii.end()); }

bool wildmatch(const std::string& pattern, const std::string& name, uint32_t flags) {
  return fxwildmatch(units(pattern).c_str(), units(name).c_str(), flags);
}

bool listmatch(const char* patterns, const char* name, uint32_t flags) {
  return fxwildmatchlist(fxtest::text(patterns), fxtest::text(name), flags);
}

struct Case {
  const char* pattern;
  const char* name;
  uint32_t flags;
  bool matches;
};

// Patterns of the kind both rules read alike, with the answers fnmatch gives.
const Case kAgreeing[] = {
    {"*.txt", "readme.txt", 0, true},
    {"*.txt", "readme.txt.bak", 0, false},
    {"*", "", 0, true},
    {"?", "", 0, false},
    {"a?c", "abc", 0, true},
    {"a*b*c", "axxbyyc", 0, true},
    {"a*b*c", "axxbyy", 0, false},
    {"**a", "ba", 0, true},
    {"[a-c]x", "bx", 0, true},
    {"[a-c]x", "dx", 0, false},
    {"[!a-c]x", "dx", 0, true},
    {"[^a-c]x", "ax", 0, false},
    {"[a-]", "-", 0, true},
    {"[\\]]", "]", 0, true},
    {"[\\]]", "]", MatchNoEscape, false},
    {"\\*", "*", 0, true},
    {"\\*", "x", 0, false},
    {"\\a", "\\a", MatchNoEscape, true},
    {"*", "a/b", MatchPathName, false},
    {"*", "a/b", 0, true},
    {"*/b", "a/b", MatchPathName, true},
    {"?", "/", MatchPathName, false},
    {"a?b", "a/b", 0, true},
    {"*", ".profile", MatchLeadingDot, false},
    {".*", ".profile", MatchLeadingDot, true},
    {"?profile", ".profile", MatchLeadingDot, false},
    {"[.]x", ".x", MatchLeadingDot, false},
    {"d/*", "d/.x", MatchLeadingDot | MatchPathName, false},
    {"d/*", "d/.x", MatchLeadingDot, true},
    {"a", "a/b/c", MatchLeadingDir, true},
    {"a", "a/b/c", 0, false},
    {"a*", "ab/c", MatchLeadingDir | MatchPathName, true},
    {"*", "a/b", MatchLeadingDir | MatchPathName, true},
    {"a/*", "a/b/c", MatchLeadingDir | MatchPathName, true},
    {"*.TXT", "readme.txt", MatchFoldCase, true},
    {"*.TXT", "readme.txt", 0, false},
    {"[A-C]", "b", MatchFoldCase, true},
    {"[a-c]", "B", MatchFoldCase, true},
    {"[A-C]", "b", 0, false},
    {"a*a*a*a*a*a*a*a*a*b", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", 0, false},
};

TEST(WildcardTest, AgreesWithFnmatchOnTheCommonRules) {
  for (const Case& c : kAgreeing) {
    EXPECT_EQ(wildmatch(c.pattern, c.name, c.flags), c.matches)
        << c.pattern << " " << c.name << " flags " << c.flags;
    EXPECT_EQ(fnmatch(c.pattern, c.name, int(c.flags)) == 0, c.matches)
        << "fnmatch " << c.pattern << " " << c.name << " flags " << c.flags;
  }
}

// Random patterns and names over a small alphabet, left out where the two rules differ on
// purpose: groups and lists, escapes before "/", "/" in bracket sets, a leading dot after a "*"
// with path names (the dot rule ends at the first "*"), and negated sets meeting a "/".
bool rulesAgree(const std::string& pattern, const std::string& name, uint32_t flags) {
  const uint32_t both = MatchLeadingDot | MatchPathName;
  if ((flags & both) == both && pattern.find('*') != std::string::npos &&
      name.find("/.") != std::string::npos)
    return false;
  if ((flags & MatchPathName) && name.find('/') != std::string::npos &&
      (pattern.find("[!") != std::string::npos || pattern.find("[^") != std::string::npos))
    return false;
  return true;
}

std::string randomPattern(std::mt19937& random) {
  static const char* const kTokens[] = {"a", "b", ".", "/", "*", "?", "**", "[ab]", "[!a]",
                                        "[a-b]", "[^.]", "\\a", "\\*", "A", "[.a]"};
  std::string pattern;
  const int count = int(random() % 6);
  for (int i = 0; i < count; ++i) pattern += kTokens[random() % std::size(kTokens)];
  return pattern;
}

std::string randomName(std::mt19937& random) {
  static const char kUnits[] = "ab./A*\\";
  std::string name;
  const int count = int(random() % 7);
  for (int i = 0; i < count; ++i) name += kUnits[random() % (sizeof kUnits - 1)];
  return name;
}

TEST(WildcardTest, RandomPatternsAgreeWithFnmatch) {
  std::mt19937 random(20261215);
  int compared = 0;
  for (int i = 0; i < 40000; ++i) {
    const std::string pattern = randomPattern(random);
    const std::string name = randomName(random);
    const uint32_t flags = random() % 32;
    if (!rulesAgree(pattern, name, flags)) continue;
    ++compared;
    const bool expected = fnmatch(pattern.c_str(), name.c_str(), int(flags)) == 0;
    ASSERT_EQ(wildmatch(pattern, name, flags), expected)
        << "pattern '" << pattern << "' name '" << name << "' flags " << flags;
  }
  EXPECT_GT(compared, 30000);
}

TEST(WildcardTest, GroupsAndTheirOwnRules) {
  const Case cases[] = {
      {"*.(png|gif)", "x.gif", 0, true},
      {"*.(png|gif)", "x.png", 0, true},
      {"*.(png|gif)", "x.jpg", 0, false},
      {"(a|b)*", "bzz", 0, true},
      {"(a|b)*", "czz", 0, false},
      {"x(a,(b|c)d)y", "xcdy", 0, true},
      {"x(a,(b|c)d)y", "xay", 0, true},
      {"x(a,(b|c)d)y", "xcy", 0, false},
      {"(\\,|\\))", ",", 0, true},
      {"(\\,|\\))", ")", 0, true},
      {"(ab", "ab", 0, true},    // an unclosed group acts as closed at the end
      {"[ab", "a", 0, false},    // an unclosed set never matches
      {"a)b", "ab", 0, true},    // a lone ")" is passed over
      {"*.txt,*.doc", "a.txt", 0, true},   // top-level "," ends the pattern ...
      {"*.txt,*.doc", "a.doc", 0, false},  // ... the other alternatives belong to the list
      {"[a/]", "a", MatchPathName, false},
      {"[/a]", "a", MatchPathName, true},
      {"[/-a]", "a", MatchPathName, true},
      {"*/*", "a/.b", MatchLeadingDot | MatchPathName, true},
      {"\\", "\\", 0, true},      // a final "\" is itself
      {"[!a]", "/", MatchPathName, true},
      {"\xc3", "\xc3", 0, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(wildmatch(c.pattern, c.name, c.flags), c.matches)
        << c.pattern << " " << c.name << " flags " << c.flags;

  EXPECT_TRUE(fxwildmatch(u"*\u00e9", u"caf\u00e9", 0));
  EXPECT_TRUE(fxwildmatch(u"CAF\u00c9", u"caf\u00e9", MatchFoldCase));
  EXPECT_TRUE(fxwildmatch(u"[\u00e0-\u00ff]", u"\u00e9", 0));
  EXPECT_FALSE(fxwildmatch(nullptr, u"a", 0));
}

TEST(WildcardTest, Lists) {
  const Case cases[] = {
      {"*.txt,*.doc", "a.doc", 0, true},
      {"*.txt,*.doc", "a.txt", 0, true},
      {"*.txt,*.doc", "a.png", 0, false},
      {"*.txt|*.doc", "a.doc", 0, true},
      {"*.(txt,doc),*.png", "a.png", 0, true},
      {"*.(txt,doc),*.png", "a.doc", 0, true},
      {"a\\,b,c", "a,b", 0, true},
      {"a\\,b,c", "c", 0, true},
      {"x),a", "a", 0, false},  // a ")" that closes more than was opened ends the list
      {"", "", 0, true},
      {",", "x", 0, false},
      {"*.TXT,*.DOC", "A.doc", MatchFoldCase, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(listmatch(c.pattern, c.name, c.flags), c.matches)
        << c.pattern << " " << c.name << " flags " << c.flags;

  const FXUnicodeString invalid = FXUnicodeString::fromCodepage("*", "no-such-code-page");
  EXPECT_FALSE(fxwildmatchlist(invalid, fxtest::text("a"), 0));
  EXPECT_FALSE(fxwildmatchlist(fxtest::text("*"), invalid, 0));
}

TEST(WildcardTest, ManyStarsStayPolynomial) {
  // Trying every way of spreading the name over the stars would take longer than the age of the
  // machine for any of these.
  auto repeated = [](const std::string& piece, size_t times) {
    std::string text;
    for (size_t i = 0; i < times; ++i) text += piece;
    return text;
  };
  struct Long {
    std::string pattern;
    size_t nameLength;  // of a name of "a"s
    bool matches;
  };
  const Long cases[] = {
      {std::string(4096, '*'), 4000, true},
      {std::string(4095, '*') + "b", 4000, false},
      {repeated("*a", 2000) + "b", 4000, false},
      {repeated("*a", 2000), 4000, true},
      {repeated("*a", 2000) + "*[b]", 4000, false},
      // Groups (and sets, matching path names) take the recursive walk, which records its failed
      // attempts.
      {repeated("*a", 200) + "*[b]", 400, false},
      {repeated("*a", 200) + "*(b|c)", 400, false},
      {repeated("(*a|*a)", 100) + "b", 400, false},
      {std::string(200, '(') + "*a" + std::string(200, ')') + "*b", 400, false},
  };
  for (const Long& c : cases) {
    const std::string name(c.nameLength, 'a');
    EXPECT_EQ(wildmatch(c.pattern, name, 0), c.matches) << c.pattern.substr(0, 40);
    if (c.nameLength <= 400) {
      EXPECT_EQ(wildmatch(c.pattern, name, MatchPathName | MatchFoldCase), c.matches)
          << c.pattern.substr(0, 40);
    }
  }
}

TEST(WildcardTest, BothWalksAgree) {
  // A pattern inside a group takes the recursive walk; bare, the walk without recursion.
  std::mt19937 random(151226);
  for (int i = 0; i < 20000; ++i) {
    const std::string pattern = randomPattern(random);
    const std::string name = randomName(random);
    const uint32_t flags = random() % 32;
    ASSERT_EQ(wildmatch("(" + pattern + ")", name, flags), wildmatch(pattern, name, flags))
        << "pattern '" << pattern << "' name '" << name << "' flags " << flags;
  }
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
