#include "toolkit/io/path_parts.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "testing/temp_dir.h"
#include "toolkit/io/path_legacy.h"
#include "toolkit/text/wildcard.h"
#include "toolkit/tests/forked_child.h"
#include "toolkit/tests/string_test_support.h"

namespace VELMORA_TEST_FILE {

namespace {

using fxtest::text;
using fxtest::utf8;

struct PartCase {
  const char* name;
  std::function<FXUnicodeString(const FXUnicodeString&)> part;
  const char* path;
  const char* expected;
};

TEST(PathParts, PartsOfPaths) {
  const std::vector<PartCase> cases = {
      {"dirpart", fxpathdirpart, "/a", "/"},
      {"dirpart", fxpathdirpart, "/a/b.c", "/a"},
      {"dirpart", fxpathdirpart, "a", ""},
      {"filepart", fxpathfilepart, "/a/b.c", "b.c"},
      {"filepart", fxpathfilepart, "b", "b"},
      {"stem", fxpathstem, "/x.d/a.tar.gz", "a.tar"},
      {"stem", fxpathstem, "/x.d/.profile", ".profile"},
      {"stem", fxpathstem, "/x.d/file", "file"},
      {"extpart", fxpathextpart, "/x.d/a.tar.gz", "gz"},
      {"extpart", fxpathextpart, "/x.d/.profile", ""},
      {"extpart", fxpathextpart, "/x.d/file", ""},
      {"noext", fxpathnoext, "/x.d/a.tar.gz", "/x.d/a.tar"},
      {"noext", fxpathnoext, "/x.d/.profile", "/x.d/.profile"},
      {"drivepart", fxpathdrivepart, "c:/x", ""},
      {"parent", fxpathparent, "/a/b/", "/a"},
      {"parent", fxpathparent, "/a/b", "/a"},
      {"parent", fxpathparent, "/a", "/"},
      {"parent", fxpathparent, "/", "/"},
      {"filenameof", fxfilenameof, "c:name.txt", "name.txt"},
      {"titleof", fxtitleof, "/d/name.txt", "name"},
      {"extensionof", fxextensionof, "/d/name.txt", "txt"},
      {"simplifypath", fxsimplifypath, "a/./b/..", "a/"},
      {"uplevel", fxuplevel, "/", "/"},
      {"uplevel", fxuplevel, "c:/", "c:/"},
      {"uplevel", fxuplevel, "/a/b", "/a"},
  };
  for (const PartCase& c : cases)
    EXPECT_EQ(utf8(c.part(text(c.path))), c.expected) << c.name << "(\"" << c.path << "\")";
}

TEST(PathParts, RelationsAndTests) {
  struct Relative {
    const char* base;
    const char* path;
    const char* expected;
  };
  for (const Relative& c : std::vector<Relative>{{"/a/b", "/a/b", "."},
                                                 {"/a/b", "/a/b/c/d", "c/d"},
                                                 {"/a/b/c", "/a/x", "../../x"},
                                                 {"/a/b", "/", "../.."}})
    EXPECT_EQ(utf8(fxpathrelativeto(text(c.base), text(c.path))), c.expected)
        << c.base << " -> " << c.path;
  EXPECT_TRUE(fxpathisabsolute(text("/x")));
  EXPECT_FALSE(fxpathisabsolute(text("x/")));
  EXPECT_FALSE(fxpathisabsolute(text("")));
  EXPECT_TRUE(fxpathisroot(text("/")));
  EXPECT_FALSE(fxpathisroot(text("//")));
  EXPECT_TRUE(fxistopdir(text("c:/")));
  EXPECT_FALSE(fxistopdir(text("c:/x")));
  EXPECT_TRUE(fxpathmatch(text("*.png|*.gif"), text("a.gif"), 0));
  EXPECT_FALSE(fxpathmatch(text("*.png"), text("a.gif"), 0));
  EXPECT_EQ(fxendsmatch(text("archive.tar"), text(".tar")), 0);
  EXPECT_LT(fxendsmatch(text("archive.aaa"), text(".tar")), 0);
  EXPECT_GT(fxendsmatch(text("archive.zzz"), text(".tar")), 0);
}

// What /bin/sh, run in `directory`, makes of a quoted word: printf prints each argument it gets.
std::string ShellWord(const std::string& directory, const std::string& quoted) {
  int pipes[2];
  if (::pipe(pipes) != 0) return "<pipe failed>";
  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(pipes[1], 1);
    ::close(pipes[0]);
    if (::chdir(directory.c_str()) != 0) ::_exit(126);
    const std::string script = "printf '%s|' " + quoted;
    ::execl("/bin/sh", "sh", "-c", script.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(pipes[1]);
  std::string output;
  char buffer[256];
  for (ssize_t count; (count = ::read(pipes[0], buffer, sizeof buffer)) > 0;)
    output.append(buffer, size_t(count));
  ::close(pipes[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  return output;
}

// The shell must read a quoted name back as exactly one word, the name itself: an apostrophe
// inside quotes must neither end the word early nor let the rest run as a command.
TEST(PathParts, QuotedNamesAreOneShellWord) {
  struct Quote {
    const char* name;
    bool force;
    const char* quoted;
  };
  const std::vector<Quote> cases = {
      {"plain", false, "plain"},
      {"plain", true, "'plain'"},
      {"it's", false, "it\\'s"},
      {"back\\slash", false, "back\\\\slash"},
      {"two words", false, "'two words'"},
      {"x'; touch pwned; echo '", false, "'x'\\''; touch pwned; echo '\\'''"},
      {"$HOME and `id`", false, "'$HOME and `id`'"},
      {"~user", false, "'~user'"},
      {"#note", false, "'#note'"},
      {"a\\b c", false, "'a\\b c'"},
      {"tab\there", false, "'tab\there'"},
  };
  vtest::TempDir sandbox;
  const std::string before = fxtest::CommandOutput("ls -A '" + sandbox.path() + "'");
  for (const Quote& c : cases) {
    const FXUnicodeString quoted = fxpathquote(text(c.name), c.force);
    EXPECT_EQ(utf8(quoted), c.quoted) << c.name;
    EXPECT_EQ(ShellWord(sandbox.path(), utf8(quoted)),
              std::string(c.name) + "|")
        << c.name;
    EXPECT_EQ(utf8(fxpathunquote(quoted)), c.name) << c.name;
  }
  EXPECT_EQ(fxtest::CommandOutput("ls -A '" + sandbox.path() + "'"), before);
  EXPECT_EQ(utf8(fxpathunquote(text("  'a b'c\\ d rest"))), "a bc d");
}

TEST(PathParts, UniqueNameSkipsExistingNames) {
  vtest::TempDir sandbox;
  const std::string base = sandbox / "report.txt";
  EXPECT_EQ(utf8(fxpathuniquename(text(base.c_str()))), base);
  vtest::WriteFileBytes(base, "x");
  vtest::WriteFileBytes(sandbox / "report0.txt", "x");
  EXPECT_EQ(utf8(fxpathuniquename(text(base.c_str()))), sandbox / "report1.txt");
  vtest::WriteFileBytes(sandbox / "plain", "x");
  EXPECT_EQ(utf8(fxpathuniquename(text((sandbox / "plain").c_str()))), sandbox / "plain0");
}

TEST(PathParts, DirectoryOfAndJoin) {
  vtest::TempDir sandbox;
  const std::string s = sandbox.path();
  EXPECT_EQ(utf8(fxdirectoryof(text(s.c_str()))), s);
  EXPECT_EQ(utf8(fxdirectoryof(text((s + "/missing.txt").c_str()))), s + "/");
  EXPECT_EQ(utf8(fxjoinpath(text("/a/"), text("b"))), "/a/b");
  EXPECT_EQ(utf8(fxjoinpath(text("/a"), text("b"))), "/a/b");
  fxtest::RunInChild([](fxtest::ChildChecks& checks) {
    fxtest::SetVariables({{"HOME", "/home/u"}});
    checks.expectEqual(utf8(fxexpandtilde(text("~/x"))), "/home/u/x", "expandtilde(~/x)");
    checks.expectEqual(utf8(fxexpandtilde(text("~"))), "/home/u", "expandtilde(~)");
    checks.expectEqual(utf8(fxexpandtilde(text("~root/x"))), "~root/x", "expandtilde(~root/x)");
    checks.expectEqual(utf8(fxjoinpath(text("~"), text("b"))), "/home/u/b", "joinpath(~, b)");
  });
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
