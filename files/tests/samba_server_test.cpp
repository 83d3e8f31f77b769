// The share browser against a real Samba server on 127.0.0.1, reached through the test share
// program with smbclient; shares are "mounted" by bind mounts, so this needs root.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <set>

#include "files/file_error.h"
#include "files/tests/share_root.h"
#include "testing/checker.h"
#include "testing/temp_dir.h"

namespace {

namespace fs = std::filesystem;

constexpr char kPassword[] = "geheim";
// smbd's own folders; the last is named "... dir" in its configuration, the others "... directory".
constexpr const char* kFolders[] = {"private", "lock", "state", "cache", "pid", "ncalrpc"};

int FreeLoopbackPort() {
  const int probe = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length) != 0)
    length = 0;
  close(probe);
  return length ? ntohs(address.sin_port) : 0;
}

bool Accepts(int port) {
  const int client = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(uint16_t(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const bool connected =
      connect(client, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  close(client);
  return connected;
}

// smbd in a session of its own with a temporary configuration, password database and two shares;
// anonymous logons are refused. Stopped, with its RPC helpers, when the object goes.
class SambaServer {
 public:
  explicit SambaServer(const ShareRoot& root) : dir_(root.Path("smb")), port_(FreeLoopbackPort()) {
    for (const char* folder : kFolders) fs::create_directories(dir_ + "/" + folder);
    const std::string config = dir_ + "/smb.conf";
    vtest::WriteFileBytes(config, Configuration(root));
    const vtest::CheckerResult user =
        vtest::RunChecker({"pdbedit", "-s", config, "-a", "-u", "root", "-t"},
                          std::string(kPassword) + "\n" + kPassword + "\n");
    if (user.exit_code != 0) {
      error_ = "pdbedit: " + user.err;
      return;
    }
    pid_ = fork();
    if (pid_ == 0) {
      setsid();
      execlp("smbd", "smbd", "--foreground", "--no-process-group", "-s", config.c_str(), nullptr);
      _exit(127);
    }
    if (!WaitUntil([&] { return Accepts(port_); }, std::chrono::seconds(30)))
      error_ = "smbd does not answer on port " + std::to_string(port_);
  }

  ~SambaServer() {
    if (pid_ <= 0) return;
    kill(-pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
    const std::string helper = vtest::ReadFileBytes(dir_ + "/pid/samba-dcerpcd.pid");
    if (const pid_t group = pid_t(std::atol(helper.c_str())); group > 1) kill(-group, SIGTERM);
  }

  const std::string& error() const { return error_; }
  int port() const { return port_; }

  // The share names that smbclient itself lists with the password.
  std::set<std::string> ClientListing() const {
    const std::string auth = dir_ + "/auth";
    vtest::WriteFileBytes(auth, std::string("username = root\npassword = ") + kPassword + "\n");
    const vtest::CheckerResult listing =
        vtest::RunChecker({"smbclient", "-s", "/dev/null", "-p", std::to_string(port_), "-A", auth,
                           "-g", "-L", "127.0.0.1"});
    std::set<std::string> names;
    for (const std::string& line : TextLines(listing.out))
      if (line.rfind("Disk|", 0) == 0) names.insert(line.substr(5, line.find('|', 5) - 5));
    return names;
  }

 private:
  std::string Configuration(const ShareRoot& root) const {
    std::string text =
        "[global]\nserver role = standalone server\nworkgroup = TESTGROUP\n"
        "netbios name = SAMBAHOST\ndisable netbios = yes\n"
        "interfaces = 127.0.0.1\nbind interfaces only = yes\n"
        "smb ports = " +
        std::to_string(port_) +
        "\n"
        "restrict anonymous = 2\nmap to guest = never\n"
        "load printers = no\nprinting = bsd\nprintcap name = /dev/null\n"
        "disable spoolss = yes\n"
        "passdb backend = tdbsam:" +
        dir_ +
        "/private/passdb.tdb\n"
        "log file = " +
        dir_ + "/log.%m\n";
    for (const char* folder : kFolders)
      text += std::string(folder) + (folder == kFolders[5] ? " dir = " : " directory = ") + dir_ +
              "/" + folder + "\n";
    text += "[Daten]\npath = " + root.Path("srv/Daten") + "\ncomment = T\xC3\xA4gliche Daten\n";
    text +=
        "[Gr\xC3\xB6\xC3\x9F"
        "e]\npath = " +
        root.Path(
            "srv/Gr\xC3\xB6\xC3\x9F"
            "e") +
        "\ncomment = big\n";
    return text;
  }

  std::string dir_;
  int port_;
  pid_t pid_ = -1;
  std::string error_;
};

bool IsMounted(const std::string& path) {
  for (const std::string& line : TextLines(vtest::ReadFileBytes("/proc/self/mountinfo")))
    if (line.find(" " + path + " ") != std::string::npos) return true;
  return false;
}

TEST(SambaServer, SharesAreListedAndMountedWithTheCredentialsOfThePrompt) {
  if (geteuid() != 0) GTEST_SKIP() << "bind mounts and smbd need root";
  if (!vtest::HaveTool("smbd") || !vtest::HaveTool("smbclient") || !vtest::HaveTool("pdbedit"))
    GTEST_SKIP() << "Samba is not installed";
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

    browser.answers = {{"root", "falsch"}, {"root", kPassword}};
    ASSERT_EQ(browser.BrowseShares(host), fe_none);
    std::set<std::string> listed;
    for (const auto& [key, share] : host->shares) listed.insert(Utf8(share.name));
    EXPECT_EQ(listed, server.ClientListing());
    EXPECT_EQ(listed.size(), 2u);
    SambaBrowser::ShareInfo* daten = browser.FindShare(host, u"DATEN");
    ASSERT_NE(daten, nullptr);
    EXPECT_EQ(Utf8(daten->comment), "T\xC3\xA4gliche Daten");
    for (const std::string& run : root.Runs())
      EXPECT_EQ(run.find(kPassword), std::string::npos) << run;
    EXPECT_NE(root.Log().find(std::string("stdin ") + kPassword), std::string::npos);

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
