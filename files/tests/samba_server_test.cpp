// The share browser against a real Samba server on 127.0.0.1, reached through the test share
// program with smbclient; shares are "mounted" by bind mounts, so this needs root.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <set>

#include "files/file_error.h"
#include "files/tests/samba_server.h"
#include "files/tests/share_root.h"
#include "testing/checker.h"
#include "testing/temp_dir.h"

namespace VELMORA_TEST_FILE {

namespace {

namespace fs = std::filesystem;

bool IsMounted(const std::string& path) {
  for (const std::string& line : TextLines(vtest::ReadFileBytes("/proc/self/mountinfo")))
    if (line.find(" " + path + " ") != std::string::npos) return true;
  return false;
}

TEST(SambaServer, SharesAreListedAndMountedWithTheCredentialsOfThePrompt) {
  if (const std::string reason = SambaSkipReason(); !reason.empty()) GTEST_SKIP() << reason;
  ShareRoot root;
  root.AddAnswer("masters", "*", "127.0.0.1 SAMBAHOST TESTGROUP M");
  const std::string large = root.Path(
      "srv/Gr\xC3\xB6\xC3\x9F"
      "e");
  fs::create_directories(root.Path("srv/Daten"));
  fs::create_directories(large);
  vtest::WriteFileBytes(large + "/hello.txt", "hello");
  SambaServer server(root);
  ASSERT_EQ(server.error(), "");
  vtest::WriteFileBytes(root.Path("netmnt.port"), std::to_string(server.port()));
  std::string mounted;
  {
    PromptingBrowser browser;
    ASSERT_EQ(browser.BrowseWorkgroups(), fe_none);
    SambaBrowser::HostInfo* host = browser.FindKnownHost(u"SambaHost", nullptr);
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(browser.BrowseShares(host), fe_cancelled);  // anonymous refused, no prompt answer

    browser.answers = {{"root", "falsch"}, {"root", kSambaPassword}};
    ASSERT_EQ(browser.BrowseShares(host), fe_none);
    std::set<std::string> listed;
    for (const auto& [key, share] : host->shares) listed.insert(Utf8(share.name));
    EXPECT_EQ(listed, server.ClientListing());
    EXPECT_EQ(listed.size(), 2u);
    SambaBrowser::ShareInfo* daten = browser.FindShare(host, u"DATEN");
    ASSERT_NE(daten, nullptr);
    EXPECT_EQ(Utf8(daten->comment), "T\xC3\xA4gliche Daten");
    for (const std::string& run : root.Runs())
      EXPECT_EQ(run.find(kSambaPassword), std::string::npos) << run;
    EXPECT_NE(root.Log().find(std::string("stdin ") + kSambaPassword), std::string::npos);

    Processor::String mountPoint;
    ASSERT_EQ(browser.MountShare(host, u"GR\u00D6SSE", mountPoint), fe_none);
    mounted = Utf8(mountPoint);
    EXPECT_EQ(mounted.rfind(root.Path("mnt/net_"), 0), 0u) << mounted;
    EXPECT_EQ(vtest::ReadFileBytes(mounted + "/hello.txt"), "hello");
    const size_t runs = root.Runs().size();
    Processor::String again;
    EXPECT_EQ(browser.MountShare(host, u"gr\u00F6\u00DFe", again), fe_none);
    EXPECT_EQ(again, mountPoint);
    EXPECT_EQ(root.Runs().size(), runs);
    EXPECT_TRUE(IsMounted(mounted));
  }
  EXPECT_FALSE(IsMounted(mounted));
  EXPECT_FALSE(fs::exists(mounted));
  EXPECT_TRUE(fs::exists(large + "/hello.txt"));
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
