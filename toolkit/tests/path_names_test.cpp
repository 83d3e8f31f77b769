#include "toolkit/io/path_names.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "testing/temp_dir.h"
#include "toolkit/tests/forked_child.h"
#include "toolkit/tests/string_test_support.h"

namespace VELMORA_TEST_FILE {

namespace {

using fxtest::text;
using fxtest::utf8;

enum class Call { Expand, Simplify, Absolute, AbsoluteTo, Search };

struct PathCase {
  Call call;
  std::string first;   // the path, or the base / directory list
  std::string second;  // the path or file of the two-argument calls
  std::string expected;
};

std::string Evaluate(const PathCase& c) {
  switch (c.call) {
    case Call::Expand: return utf8(fxpathexpand(text(c.first.c_str())));
    case Call::Simplify: return utf8(fxpathsimplify(text(c.first.c_str())));
    case Call::Absolute: return utf8(fxpathabsolute(text(c.first.c_str())));
    case Call::AbsoluteTo:
      return utf8(fxpathabsoluteto(text(c.first.c_str()), text(c.second.c_str())));
    case Call::Search: return utf8(fxpathsearch(text(c.first.c_str()), text(c.second.c_str())));
  }
  return {};
}

std::string Describe(const PathCase& c) {
  static const char* const names[] = {"expand", "simplify", "absolute", "absoluteto", "search"};
  return std::string(names[int(c.call)]) + "(\"" + c.first + "\"" +
         (c.call >= Call::AbsoluteTo ? ", \"" + c.second + "\"" : std::string()) + ")";
}

// The paths' examples as one table. The variables live in a forked child's environment, whose
// current directory is the sandbox; the search finds files made there.
TEST(PathNames, ExamplesTable) {
  vtest::TempDir sandbox;
  const std::string s = sandbox.path();
  ASSERT_EQ(::mkdir((s + "/etc").c_str(), 0755), 0);
  ASSERT_EQ(::mkdir((s + "/usr").c_str(), 0755), 0);
  ASSERT_EQ(::mkdir((s + "/usr/lib").c_str(), 0755), 0);
  vtest::WriteFileBytes(s + "/usr/lib/toolkitrc", "system\n");
  vtest::WriteFileBytes(s + "/etc/both", "first\n");
  vtest::WriteFileBytes(s + "/usr/lib/both", "second\n");
  const std::string rootHome = fxtest::GetentHome("root");
  ASSERT_FALSE(rootHome.empty()) << "getent passwd root gave no home";

  const std::vector<PathCase> cases = {
      {Call::Expand, "", "", ""},
      {Call::Expand, "~/x", "", "/home/u/x"},
      {Call::Expand, "~", "", "/home/u"},
      {Call::Expand, "~root/x", "", rootHome + "/x"},
      {Call::Expand, "a~b", "", "a~b"},
      {Call::Expand, "x/~/y", "", "x/~/y"},
      {Call::Expand, "$HOME/x", "", "/home/u/x"},
      {Call::Expand, "${HOME}/x", "", "/home/u/x"},
      {Call::Expand, "$(HOME)/x", "", "/home/u/x"},
      {Call::Expand, "${HOME)/x", "", "/home/u/x"},
      {Call::Expand, "$HOME}x", "", "/home/ux"},
      {Call::Expand, "$UNSET/x", "", "/x"},
      {Call::Expand, "a/$", "", "a/"},
      {Call::Expand, "$/x", "", "/x"},
      {Call::Expand, "$DIR_2/$NESTED", "", "/d2/$HOME"},
      {Call::Expand, "$EMPTY.x", "", ".x"},
      {Call::Simplify, "", "", ""},
      {Call::Simplify, "/a/./b/../c", "", "/a/c"},
      {Call::Simplify, "a//b", "", "a/b"},
      {Call::Simplify, "a/b/", "", "a/b/"},
      {Call::Simplify, "/../x", "", "/x"},
      {Call::Simplify, "../../a/../b", "", "../../b"},
      {Call::Simplify, "a/../../b", "", "b"},
      {Call::Simplify, "..", "", ".."},
      {Call::Simplify, "../..", "", "../.."},
      {Call::Simplify, "a/..", "", ""},
      {Call::Simplify, ".", "", ""},
      {Call::Simplify, "./", "", ""},
      {Call::Simplify, "/", "", "/"},
      {Call::Simplify, "//a//b", "", "/a/b"},
      {Call::Simplify, "/a/b/../../..", "", "/"},
      {Call::Absolute, "", "", ""},
      {Call::Absolute, "x/../y", "", s + "/y"},
      {Call::Absolute, "$UNSET", "", s + "/"},
      {Call::Absolute, "/a/../b", "", "/b"},
      {Call::Absolute, "~/x/..", "", "/home/u/"},
      {Call::AbsoluteTo, "/base", "x", "/base/x"},
      {Call::AbsoluteTo, "usr", "lib/../x", s + "/usr/x"},
      {Call::AbsoluteTo, "/base", "/abs/./y", "/abs/y"},
      {Call::AbsoluteTo, "/base", "", ""},
      {Call::Search, ":" + s + "/etc::" + s + "/usr/lib:", "toolkitrc", s + "/usr/lib/toolkitrc"},
      {Call::Search, ":" + s + "/etc::" + s + "/usr/lib:", "both", s + "/etc/both"},
      {Call::Search, "usr/lib:etc", "both", s + "/usr/lib/both"},
      {Call::Search, "/nowhere", s + "/usr/lib/toolkitrc", s + "/usr/lib/toolkitrc"},
      {Call::Search, s + "/usr/lib", s + "/etc/toolkitrc", ""},
      {Call::Search, "", "toolkitrc", ""},
      {Call::Search, ":::", "toolkitrc", ""},
      {Call::Search, s + "/etc", "missing", ""},
      {Call::Search, "$SANDBOX/usr/lib", "./toolkitrc", s + "/usr/lib/toolkitrc"},
  };
  fxtest::RunInChild([&](fxtest::ChildChecks& checks) {
    fxtest::SetVariables({{"HOME", "/home/u"},
                          {"UNSET", std::nullopt},
                          {"DIR_2", "/d2"},
                          {"NESTED", "$HOME"},
                          {"EMPTY", ""},
                          {"SANDBOX", s}});
    if (!checks.expect(::chdir(s.c_str()) == 0, "chdir into the sandbox")) return;
    for (const PathCase& c : cases) checks.expectEqual(Evaluate(c), c.expected, Describe(c));
  });
}

// A U+FFFF inside a path is a unit like any other, not the end of the text.
TEST(PathNames, NoncharacterInsidePathDoesNotStallSimplify) {
  const char16_t units[] = {u'a', 0xFFFF, u'/', u'.', u'.', u'/', u'b', 0};
  EXPECT_EQ(utf8(fxpathsimplify(FXUnicodeString::fromUtf16(units))), "b");
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
