// The share browser against the test share program: what it runs, with which arguments, and
// what it makes of the answers.

#include "files/samba_browser.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

#include "core/scoped_mutex.h"
#include "files/file_error.h"
#include "files/tests/share_root.h"
#include "testing/temp_dir.h"

namespace VELMORA_TEST_FILE {

namespace {

using Host = SambaBrowser::HostInfo;

// The runs of one command word.
std::vector<std::string> RunsOf(const ShareRoot& root, const std::string& command) {
  std::vector<std::string> runs;
  for (const std::string& run : root.Runs())
    if (run.rfind("argv " + command, 0) == 0) runs.push_back(run);
  return runs;
}

// Lists the workgroups; the named host's record.
Host* ListedHost(SambaBrowser& browser, const char16_t* name) {
  EXPECT_EQ(browser.BrowseWorkgroups(), fe_none);
  return browser.FindKnownHost(name, nullptr);
}

void InstallProgram(const ShareRoot& root, const std::string& script) {
  vtest::WriteFileBytes(root.Path("bin/netmnt"), "#!/bin/sh\n" + script);
  chmod(root.Path("bin/netmnt").c_str(), 0755);
}

TEST(ShareProgram, RunHelperReadsWholeLinesAndFeedsInput) {
  ShareRoot root;
  InstallProgram(root,
                 "read -r line\n"
                 "printf 'in=%s\\nenv=%s\\n' \"$line\" \"$ONLY\"\n"
                 "i=0; while [ $i -lt 300 ]; do printf '%0100d\\n' $i; i=$((i+1)); done\n"
                 "printf 'unterminated'\n"
                 "exit 3\n");
  std::vector<std::string> lines;
  const SambaBrowser::LineParser parser = [&](std::string_view line) { lines.emplace_back(line); };
  const std::vector<std::string> environment{"ONLY=this"};
  const std::string input = "secret\n";
  const pid_t pid = SambaBrowser::RunHelper({"/bin/netmnt"}, &parser, &environment, &input);
  ASSERT_GT(pid, 0);
  EXPECT_EQ(SambaBrowser::WaitHelper(pid), 3);
  ASSERT_EQ(lines.size(), 302u);  // across many read blocks, the last line dropped
  EXPECT_EQ(lines[0], "in=secret");
  EXPECT_EQ(lines[1], "env=this");
  EXPECT_EQ(lines[301], std::string(97, '0') + "299");

  std::remove(root.Path("bin/netmnt").c_str());
  EXPECT_EQ(SambaBrowser::WaitHelper(SambaBrowser::RunHelper({"/bin/netmnt"}, nullptr, nullptr)),
            127);
  EXPECT_EQ(SambaBrowser::WaitHelper(-1), -1);
}

TEST(ShareBrowsing, NoInterfaceMeansNoNetworkAndNoRuns) {
  ShareRoot root(std::vector<std::string>{});
  SambaBrowser browser;
  EXPECT_FALSE(browser.NetworkAvailable());
  EXPECT_EQ(browser.BrowseWorkgroups(), fe_cannot_open);
  EXPECT_EQ(browser.FindHost(u"ALPHA", nullptr), nullptr);
  EXPECT_EQ(browser.GetNetworkState(), SambaBrowser::kNoInterface);
  EXPECT_TRUE(root.Runs().empty());
}

TEST(ShareBrowsing, MastersAreAskedUntilOneAnswersAtMostEightTimes) {
  ShareRoot root;
  {
    SambaBrowser browser;
    EXPECT_EQ(browser.BrowseWorkgroups(), fe_none);
    EXPECT_EQ(RunsOf(root, "masters").size(), 8u);
    EXPECT_EQ(browser.BrowseWorkgroups(), fe_none);  // listed: not asked again
    EXPECT_EQ(RunsOf(root, "masters").size(), 8u);
  }
  root.AddAnswer("masters", "*", "192.0.2.1 MASTER1 WORK M");
  root.AddAnswer("masters", "*", "192.0.2.2 \\x82COLE W\\x94RK M");
  SambaBrowser browser;
  EXPECT_EQ(browser.BrowseWorkgroups(), fe_none);
  EXPECT_EQ(RunsOf(root, "masters").size(), 9u);
  SambaBrowser::WorkgroupInfo* work = browser.FindWorkgroup(u"work");
  ASSERT_NE(work, nullptr);
  EXPECT_EQ(Utf8(work->name), "WORK");
  Host* master = browser.FindKnownHost(u"master1", nullptr);
  ASSERT_NE(master, nullptr);
  EXPECT_EQ(master->address, "192.0.2.1");
  EXPECT_EQ(master->browseState, 1);
  EXPECT_EQ(master->workgroup, work);
  Host* ecole = browser.FindKnownHost(u"\u00C9COLE", browser.FindWorkgroup(u"W\u00F6rk"));
  ASSERT_NE(ecole, nullptr);
  EXPECT_EQ(ecole->rawName,
            "\x82"
            "COLE");
}

TEST(ShareBrowsing, HostsComeFromEachMasterOnceAndNameTheirMaster) {
  ShareRoot root;
  root.AddAnswers({
      {"masters", "*", "192.0.2.1 MASTER1 WORK M"},
      {"masters", "*", "192.0.2.9 LONE OTHER -"},
      {"hosts", "192.0.2.1", "BETA WORK the printer room"},
      {"hosts", "192.0.2.1", "GAMMA WORK "},
      {"hosts", "192.0.2.1", "-DELTA WORK unsafe"},
      {"master", "OTHER", "192.0.2.8 M2 OTHER M"},
      {"hosts", "192.0.2.8", "EPSILON OTHER "},
      {"hosts", "192.0.2.8", "ZETA OTHER"},  // no comment field
  });
  SambaBrowser browser;
  ASSERT_EQ(browser.BrowseWorkgroups(), fe_none);
  SambaBrowser::WorkgroupInfo* work = browser.FindWorkgroup(u"WORK");
  ASSERT_EQ(browser.BrowseHosts(work), fe_none);
  ASSERT_EQ(browser.BrowseHosts(work), fe_none);
  EXPECT_EQ(RunsOf(root, "hosts"), std::vector<std::string>{"argv hosts 192.0.2.1 MASTER1"});
  EXPECT_EQ(work->hosts.size(), 3u);
  Host* beta = browser.FindKnownHost(u"beta", work);
  ASSERT_NE(beta, nullptr);
  EXPECT_EQ(Utf8(beta->comment), "the printer room");
  EXPECT_EQ(beta->listedBy, browser.FindKnownHost(u"MASTER1", nullptr));
  EXPECT_EQ(beta->listedBy->browseState, 2);

  // A workgroup without a known master asks for one first.
  SambaBrowser::WorkgroupInfo* other = browser.FindWorkgroup(u"OTHER");
  ASSERT_EQ(browser.BrowseHosts(other), fe_none);
  EXPECT_EQ(RunsOf(root, "master "), std::vector<std::string>{"argv master OTHER"});
  EXPECT_NE(browser.FindKnownHost(u"EPSILON", other), nullptr);
  EXPECT_EQ(browser.FindKnownHost(u"ZETA", other), nullptr);
  EXPECT_EQ(browser.BrowseHosts(nullptr), fe_cannot_open);

  // A host without an address is resolved by broadcast, then at its master; none answers.
  EXPECT_EQ(browser.BrowseShares(beta), fe_not_ready);
  EXPECT_EQ(RunsOf(root, "resolve"),
            (std::vector<std::string>{"argv resolve BETA", "argv resolve BETA 192.0.2.1"}));
}

TEST(ShareBrowsing, AnUnknownHostIsAskedOnceUntilALeaseIsBound) {
  ShareRoot root;
  root.AddAnswers({
      {"dhcp", "eth0", "request=bound"},
      {"dhcp", "eth0", "interface=eth0"},
      {"dhcp", "eth0", "ip=192.0.2.10"},
      {"dhcp", "eth0", "wins=192.0.2.53"},
      {"resolve", "KNOWN", "192.0.2.44 KNOWN WORK -"},
  });
  SambaBrowser browser;
  EXPECT_EQ(browser.FindHost(u"nowhere", nullptr), nullptr);
  const std::vector<std::string> asked{"argv resolve nowhere 192.0.2.53", "argv resolve nowhere",
                                       "argv status nowhere"};
  std::vector<std::string> runs = root.Runs();
  runs.erase(runs.begin());  // the DHCP client
  EXPECT_EQ(runs, asked);
  EXPECT_EQ(browser.FindHost(u"NOWHERE", nullptr), nullptr);
  EXPECT_EQ(root.Runs().size(), 4u);

  ASSERT_TRUE(root.PostEvent("request=bound\ninterface=eth0\nip=192.0.2.10\n"));
  ASSERT_TRUE(WaitUntil([&] {
    ScopedMutex records(browser.browserLock);
    return browser.hostIndex.count(u"NOWHERE") == 0;  // the failed name is forgotten
  }));
  EXPECT_EQ(browser.FindHost(u"NOWHERE", nullptr), nullptr);
  EXPECT_EQ(root.Runs().size(), 6u);  // no WINS server in the new lease

  Host* known = browser.FindHost(u"KNOWN", nullptr);
  ASSERT_NE(known, nullptr);
  EXPECT_EQ(known->address, "192.0.2.44");
  EXPECT_EQ(browser.FindHost(u"-o", nullptr), nullptr);  // never an argument that reads as option
  EXPECT_EQ(root.Runs().size(), 7u);                     // one broadcast answered
}

TEST(ShareBrowsing, ARefusedLogonPromptsAndRetriesWithTheCredentialsOnInput) {
  ShareRoot root;
  root.AddAnswers({
      {"masters", "*", "192.0.2.1 ALPHA WORK M"},
      {"shares", "192.0.2.1", "exit=5"},
      {"mount", "192.0.2.1", "exit=5"},
  });
  PromptingBrowser browser;
  Host* alpha = ListedHost(browser, u"ALPHA");
  ASSERT_NE(alpha, nullptr);
  EXPECT_EQ(browser.BrowseShares(alpha), fe_cancelled);
  EXPECT_EQ(browser.prompts, std::vector<std::string>{""});

  browser.answers = {{"anna", "geheim"}};
  EXPECT_EQ(browser.BrowseShares(alpha), fe_cancelled);
  // The known credentials are tried at once after the anonymous refusal.
  EXPECT_EQ(browser.BrowseShares(alpha), fe_cancelled);
  EXPECT_EQ(
      RunsOf(root, "shares"),
      (std::vector<std::string>{"argv shares 192.0.2.1 ALPHA", "argv shares 192.0.2.1 ALPHA",
                                "argv shares 192.0.2.1 ALPHA anna -", "argv shares 192.0.2.1 ALPHA",
                                "argv shares 192.0.2.1 ALPHA anna -"}));
  EXPECT_EQ(root.Log().find("argv shares 192.0.2.1 ALPHA anna geheim"), std::string::npos);
  EXPECT_NE(root.Log().find("stdin geheim"), std::string::npos);

  Processor::String mountPoint;
  EXPECT_EQ(browser.MountShare(alpha, u"Data", mountPoint), fe_cancelled);
  EXPECT_EQ(browser.prompts.back(), "Data");
  EXPECT_EQ(RunsOf(root, "mount").size(), 1u + 1u);  // anonymous, then anna
  EXPECT_TRUE(mountPoint.isEmpty());
  EXPECT_TRUE(std::filesystem::is_empty(root.Path("mnt")));  // the directory went again
  EXPECT_EQ(browser.MountShare(alpha, u"-o", mountPoint), fe_cannot_open);
  EXPECT_EQ(browser.MountShare(nullptr, u"Data", mountPoint), fe_cannot_open);
}

TEST(ShareBrowsing, AFailedShareProgramIsNotReady) {
  ShareRoot root;
  root.AddAnswers({
      {"masters", "*", "192.0.2.1 ALPHA WORK M"},
      {"shares", "192.0.2.1", "Data\\x20One first share"},
      {"shares", "192.0.2.1", "exit=1"},
      {"mount", "192.0.2.1", "exit=32"},
  });
  SambaBrowser browser;
  Host* alpha = ListedHost(browser, u"ALPHA");
  ASSERT_NE(alpha, nullptr);
  EXPECT_EQ(browser.BrowseShares(alpha), fe_not_ready);
  EXPECT_FALSE(alpha->sharesListed);
  SambaBrowser::ShareInfo* share = browser.FindShare(alpha, u"data one");
  ASSERT_NE(share, nullptr);  // lines read before the failure stay known
  EXPECT_EQ(Utf8(share->comment), "first share");
  Processor::String mountPoint;
  EXPECT_EQ(browser.MountShare(alpha, u"Data One", mountPoint), fe_not_ready);
  const std::vector<std::string> mounts = RunsOf(root, "mount");
  ASSERT_EQ(mounts.size(), 1u);
  EXPECT_EQ(mounts[0].rfind("argv mount 192.0.2.1 ALPHA Data One " + root.Path("mnt/net_"), 0), 0u);
  EXPECT_TRUE(std::filesystem::is_empty(root.Path("mnt")));
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
