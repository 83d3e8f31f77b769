#include "toolkit/io/environment.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "testing/temp_dir.h"
#include "toolkit/tests/forked_child.h"
#include "toolkit/tests/string_test_support.h"

namespace VELMORA_TEST_FILE {

namespace {

using fxtest::text;
using fxtest::utf8;

std::string Shown(const std::optional<FXUnicodeString>& value) {
  return value ? "\"" + utf8(*value) + "\"" : "<none>";
}

TEST(Environment, VariablesAreCopiesOfAnyLength) {
  const std::string longValue(5000, 'v');  // far past any fixed buffer
  fxtest::RunInChild([&](fxtest::ChildChecks& checks) {
    fxtest::SetVariables({{"UNSET", std::nullopt},
                          {"EMPTY", ""},
                          {"LONG", longValue},
                          {"PATH", "/a:/b"}});
    checks.expectEqual(Shown(fxgetenv(text("UNSET"))), "<none>", "fxgetenv(UNSET)");
    checks.expectEqual(Shown(fxgetenv(text("EMPTY"))), "\"\"", "fxgetenv(EMPTY)");
    checks.expectEqual(Shown(fxgetenv(text(""))), "<none>", "fxgetenv of the empty name");
    checks.expectEqual(utf8(fxgetenvstring(text("UNSET"))), "", "fxgetenvstring(UNSET)");
    const FXUnicodeString first = fxgetenvstring(text("LONG"));
    checks.expectEqual(utf8(fxgetenvstring(text("PATH"))), "/a:/b", "PATH");
    checks.expectEqual(utf8(fxsearchpath()), "/a:/b", "fxsearchpath()");
    // An earlier result stays as it was after later calls.
    checks.expectEqual(utf8(first), longValue, "LONG, after another lookup");
  });
}

struct PasswdUser {
  std::string name, home;
};

// A user from the password database (by getent) whose home differs from `notHome`.
std::optional<PasswdUser> OtherUser(const std::string& notHome) {
  std::istringstream lines(fxtest::CommandOutput("getent passwd | cut -d: -f1,6"));
  for (std::string line; std::getline(lines, line);) {
    const size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    PasswdUser user{line.substr(0, colon), line.substr(colon + 1)};
    if (!user.home.empty() && user.home != notHome && user.name.find('\'') == std::string::npos)
      return user;
  }
  return std::nullopt;
}

// HOME wins even when empty; else USER, or LOGNAME when USER is unset, names the entry; else the
// real user id's entry.
TEST(Environment, HomeOfCurrentUserFallsBackInOrder) {
  const std::string realHome = fxtest::GetentHome(std::to_string(::getuid()));
  ASSERT_FALSE(realHome.empty()) << "getent has no entry for the real user id";
  const std::optional<PasswdUser> other = OtherUser(realHome);
  if (!other) {
    vtest::MachineLacks("a second user with its own home in the password database");
    GTEST_SKIP() << "no second user";
  }
  using Variable = std::optional<std::string>;
  struct HomeCase {
    Variable home, user, logname;
    std::string expected;
  };
  const std::vector<HomeCase> cases = {
      {"/h/u", other->name, other->name, "/h/u"},
      {"", other->name, other->name, ""},
      {std::nullopt, other->name, std::nullopt, other->home},
      {std::nullopt, std::nullopt, other->name, other->home},
      {std::nullopt, "no-such-user-velmora", other->name, realHome},
      {std::nullopt, std::nullopt, std::nullopt, realHome},
  };
  fxtest::RunInChild([&](fxtest::ChildChecks& checks) {
    for (const HomeCase& c : cases) {
      fxtest::SetVariables({{"HOME", c.home}, {"USER", c.user}, {"LOGNAME", c.logname}});
      const std::string what = "HOME=" + c.home.value_or("<unset>") +
                               " USER=" + c.user.value_or("<unset>") +
                               " LOGNAME=" + c.logname.value_or("<unset>");
      checks.expectEqual(utf8(fxhomedirof(FXUnicodeString())), c.expected, what);
      checks.expectEqual(utf8(fxhomedir()), c.expected, "fxhomedir, " + what);
    }
  });
}

TEST(Environment, HomeOfNamedUser) {
  EXPECT_EQ(utf8(fxhomedirof(text("root"))), fxtest::GetentHome("root"));
  EXPECT_EQ(utf8(fxhomedirof(text("no-such-user-velmora"))), "/");
}

TEST(Environment, GetHomeIsReadOnce) {
  fxtest::RunInChild([](fxtest::ChildChecks& checks) {
    fxtest::SetVariables({{"HOME", "/first"}});
    checks.expectEqual(utf8(fxgethome()), "/first", "fxgethome");
    fxtest::SetVariables({{"HOME", "/second"}});
    checks.expectEqual(utf8(fxgethome()), "/first", "fxgethome after HOME changed");
  });
}

// The current directory has no length limit: a directory deeper than 4096 bytes still reads.
TEST(Environment, CurrentDirectoryOfAnyDepth) {
  vtest::TempDir sandbox;
  fxtest::RunInChild([&](fxtest::ChildChecks& checks) {
    if (!checks.expect(::chdir(sandbox.path().c_str()) == 0, "chdir into the sandbox")) return;
    const std::string name(200, 'd');
    std::string expected = sandbox.path();
    for (int level = 0; level < 25; ++level) {
      if (!checks.expect(::mkdir(name.c_str(), 0755) == 0 && ::chdir(name.c_str()) == 0,
                         "making level " + std::to_string(level)))
        return;
      expected += "/" + name;
    }
    checks.expectEqual(utf8(fxcurrentdir()), expected, "fxcurrentdir");
    checks.expect(fxchangedir(text("..")), "fxchangedir(..)");
    checks.expectEqual(utf8(fxcurrentdir()), expected.substr(0, expected.size() - name.size() - 1),
                       "fxcurrentdir after ..");
  });
}

TEST(EnvironmentDeathTest, GetCurrentDirStopsWhenTheDirectoryIsGone) {
  vtest::TempDir sandbox;
  const std::string gone = sandbox / "gone";
  ASSERT_EQ(::mkdir(gone.c_str(), 0755), 0);
  EXPECT_DEATH(
      {
        if (::chdir(gone.c_str()) != 0 || ::rmdir(gone.c_str()) != 0) std::abort();
        EXPECT_TRUE(fxcurrentdir().empty());
        fxgetcurrentdir();
      },
      "fxgetcurrentdir: failed\\.");
}

TEST(Environment, ProcessIdAndDrive) {
  EXPECT_EQ(fxgetpid(), int(::getpid()));
  EXPECT_TRUE(fxcurrentdrive().empty());
  EXPECT_TRUE(fxchangedrive(text("c:")));
  EXPECT_EQ(utf8(fxusername(0)), "root");
  EXPECT_EQ(utf8(fxgroupname(0)), "root");
  EXPECT_EQ(utf8(fxusername(uid_t(2147000123))), "2147000123");
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
