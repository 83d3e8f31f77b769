// The network half of the share browser: interfaces, the lease-event listener with
// "/etc/resolv.conf", static settings and the DHCP clients.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <future>
#include <memory>
#include <thread>

#include "files/samba_browser.h"
#include "files/tests/private_network.h"
#include "files/tests/share_root.h"
#include "testing/checker.h"
#include "testing/temp_dir.h"

namespace VELMORA_TEST_FILE {

namespace {

using namespace std::chrono_literals;

std::string ResolvConf(const ShareRoot& root) {
  return vtest::ReadFileBytes(root.Path("etc/resolv.conf"));
}

NetInterfaceInfo Settings(const SambaBrowser& browser, const std::string& name) {
  NetInterfaceMap map;
  const_cast<SambaBrowser&>(browser).GetNetworkSettings(map);
  return map[name];
}

// The log lines of the runs of one command, each run's lines from its "argv" line on, with only
// the environment entries that the share program is given by the browser.
std::vector<std::vector<std::string>> RunsWithEnvironment(const ShareRoot& root,
                                                          const std::string& command) {
  std::vector<std::vector<std::string>> runs;
  bool inside = false;
  for (const std::string& line : TextLines(root.Log())) {
    if (line.rfind("argv ", 0) == 0) {
      inside = line == "argv " + command;
      if (inside) runs.push_back({line});
    } else if (inside && line.rfind("env ", 0) == 0 && line.find('=') != std::string::npos) {
      const std::string key = line.substr(4, line.find('=') - 4);
      for (const char* wanted :
           {"HOME", "PATH", "interface", "ip", "subnet", "domain", "router", "dns", "wins"})
        if (key == wanted) runs.back().push_back(line);
    }
  }
  return runs;
}

std::string Bound(const std::string& interface, const std::string& rest) {
  return "request=bound\ninterface=" + interface + "\nip=192.0.2.20\nsubnet=255.255.255.0\n" + rest;
}

TEST(DhcpListener, LeaseEventsRewriteResolvConf) {
  ShareRoot root({"eth0", "eth1"});
  SambaBrowser browser;
  browser.StartNetwork();
  ASSERT_EQ(browser.GetNetworkState(), SambaBrowser::kNetworkStarted);
  struct Step {
    std::string event;
    std::string resolvConf;
  };
  const Step steps[] = {
      {Bound("eth0", "domain=lab.example\ndns=192.0.2.53 192.0.2.54\nwins=192.0.2.60\n"),
       "nameserver 192.0.2.53\nnameserver 192.0.2.54\nsearch lab.example\n"},
      {Bound("eth1", "domain=lab.example\ndns=192.0.2.54  192.0.2.55\n"),
       "nameserver 192.0.2.53\nnameserver 192.0.2.54\nnameserver 192.0.2.55\nsearch lab.example\n"},
      // A renewed lease's servers replace the old ones.
      {"request=renew\ninterface=eth0\nip=192.0.2.20\ndomain=other.example\ndns=192.0.2.56\n",
       "nameserver 192.0.2.56\nnameserver 192.0.2.54\nnameserver 192.0.2.55\n"
       "search other.example lab.example\n"},
      {"request=deconfig\ninterface=eth1\n", "nameserver 192.0.2.56\nsearch other.example\n"},
      {"request=deconfig\ninterface=eth0\n", ""},
  };
  for (const Step& step : steps) {
    ASSERT_TRUE(root.PostEvent(step.event));
    EXPECT_TRUE(WaitUntil([&] { return ResolvConf(root) == step.resolvConf; }))
        << step.event << "gave:\n"
        << ResolvConf(root);
    if (step.event.find("renew") == std::string::npos) continue;
    const NetInterfaceInfo eth0 = Settings(browser, "eth0");
    EXPECT_EQ(eth0.dnsServers, std::vector<std::string>{"192.0.2.56"});
    EXPECT_TRUE(eth0.winsServers.empty());
    EXPECT_EQ(eth0.netmask, "");
    EXPECT_TRUE(eth0.dhcp);
  }
  EXPECT_FALSE(Settings(browser, "eth0").dhcp);  // no address: shown as not configured by DHCP
}

TEST(DhcpListener, RefusesStrangersGarbageAndFloods) {
  ShareRoot root;
  SambaBrowser browser;
  browser.StartNetwork();
  const std::string socket = root.Path("tmp/dhcp_handler");
  struct stat status {};
  ASSERT_EQ(stat(socket.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0600u);
  if (geteuid() == 0) {
    EXPECT_FALSE(root.PostEvent(Bound("eth0", "dns=192.0.2.66\n"), "65534"));
    // Past the file's mode, the peer's user is still checked.
    chmod(root.Path("").c_str(), 0755);
    chmod(root.Path("tmp").c_str(), 0755);
    chmod(socket.c_str(), 0666);
    // The listener may close before socat has written: its answer tells nothing here.
    root.PostEvent(Bound("eth0", "dns=192.0.2.66\n"), "65534");
  }
  const std::string refused[] = {
      Bound("eth0", "dns=192.0.2.67\npad=" + std::string(70 * 1024, 'x') + "\n"),
      Bound("eth0", "dns=192.0.2.68;reboot\n"),
      Bound("eth0", "domain=lab\rnameserver 6.6.6.6\ndns=192.0.2.69\n"),
      Bound("eth9", "dns=192.0.2.70\n"),
      "interface=eth0\ndns=192.0.2.71\n",
      "request=bound",
      "request=reboot\ninterface=eth0\ndns=192.0.2.72\n",
  };
  for (const std::string& message : refused) root.PostEvent(message);  // cut short or read
  ASSERT_TRUE(root.PostEvent(Bound("eth0", "dns=192.0.2.99\n")));
  EXPECT_TRUE(WaitUntil([&] { return ResolvConf(root) == "nameserver 192.0.2.99\n"; }))
      << ResolvConf(root);
}

TEST(DhcpListener, ASilentClientIsCutAfterFiveSeconds) {
  ShareRoot root;
  SambaBrowser browser;
  browser.StartNetwork();
  const int silent = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string path = root.Path("tmp/dhcp_handler");
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  ASSERT_EQ(connect(silent, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  const auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(root.PostEvent(Bound("eth0", "dns=192.0.2.99\n")));
  EXPECT_TRUE(WaitUntil([&] { return ResolvConf(root) == "nameserver 192.0.2.99\n"; }, 10s));
  const auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_GE(waited, 4500ms);
  EXPECT_LT(waited, 9s);
  close(silent);
}

TEST(DhcpListener, EndsWithTheBrowserWhenItsSocketFileIsGone) {
  ShareRoot root;
  auto browser = std::make_unique<SambaBrowser>();
  browser->StartNetwork();
  ASSERT_EQ(std::remove(root.Path("tmp/dhcp_handler").c_str()), 0);
  std::promise<void> stopped;
  std::thread([&] {
    browser.reset();
    stopped.set_value();
  }).detach();
  if (stopped.get_future().wait_for(10s) != std::future_status::ready) {
    ADD_FAILURE() << "the listener outlives its browser";
    std::_Exit(1);  // the browser's thread cannot be joined: leave instead of hanging
  }
}

TEST(NetworkSettings, StaticSettingsStopTheClientAndDhcpStartsIt) {
  // The DHCP clients that the share program leaves behind become this process's children.
  ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
  ShareRoot root({"eth0", "eth1"});
  root.AddAnswer("dhcp", "eth0", "note=no lease yet");
  SambaBrowser browser;
  browser.StartNetwork();
  ASSERT_TRUE(WaitUntil([&] { return !Settings(browser, "eth1").address.empty(); }));
  const pid_t client = pid_t(std::stol(vtest::ReadFileBytes(root.Path("var/run/dhcp_eth0.pid"))));

  NetInterfaceInfo wanted;
  wanted.address = "192.0.2.30";
  wanted.netmask = "255.255.255.0";
  wanted.domain = "lab example";
  wanted.routers = {"192.0.2.1", "bogus", "192.0.2.1"};
  wanted.dnsServers = {"192.0.2.53"};
  NetInterfaceInfo leased = wanted;
  leased.address = "192.0.2.31";
  EXPECT_EQ(browser.ApplyNetworkSettings({{"eth0", wanted}, {"eth1", leased}, {"eth7", wanted}}),
            0);
  EXPECT_EQ(kill(client, 0), -1);  // stopped, and waited for
  const std::vector<std::vector<std::string>> bound = RunsWithEnvironment(root, "bound");
  ASSERT_EQ(bound.size(), 1u);  // eth1 keeps its lease, eth7 is unknown
  const std::vector<std::string> expected{
      "argv bound",
      "env HOME=" + std::string(getenv("HOME") ? getenv("HOME") : "/"),
      "env PATH=" + std::string(getenv("PATH")),
      "env interface=eth0",
      "env ip=192.0.2.30",
      "env subnet=255.255.255.0",
      "env domain=lab",
      "env router=192.0.2.1",
      "env dns=192.0.2.53",
      "env wins="};
  EXPECT_EQ(bound[0], expected);
  EXPECT_FALSE(Settings(browser, "eth0").dhcp);

  // Once the interface holds those settings, applying them again runs nothing.
  ASSERT_TRUE(root.PostEvent(
      "request=bound\ninterface=eth0\nip=192.0.2.30\nsubnet=255.255.255.0\ndomain=lab\n"
      "router=192.0.2.1\ndns=192.0.2.53\n"));
  ASSERT_TRUE(WaitUntil([&] { return Settings(browser, "eth0").address == "192.0.2.30"; }));
  browser.ApplyNetworkSettings({{"eth0", wanted}});
  EXPECT_EQ(RunsWithEnvironment(root, "bound").size(), 1u);

  NetInterfaceInfo none = wanted;
  none.address = "0.0.0.0";
  root.AddAnswer("deconfig", "eth0", "exit=4");  // the share program's failure is told
  EXPECT_EQ(browser.ApplyNetworkSettings({{"eth0", none}}), 4);
  const std::vector<std::vector<std::string>> deconfig = RunsWithEnvironment(root, "deconfig");
  ASSERT_EQ(deconfig.size(), 1u);
  EXPECT_EQ(deconfig[0].size(), 4u);  // HOME, PATH and the interface only
  EXPECT_EQ(deconfig[0].back(), "env interface=eth0");

  NetInterfaceInfo dhcp;
  dhcp.dhcp = true;
  browser.ApplyNetworkSettings({{"eth0", dhcp}, {"eth1", dhcp}});
  const std::string restarted = "argv dhcp -b -i eth0 -p " + root.Path("var/run/dhcp_eth0.pid");
  std::vector<std::string> runs = root.Runs();
  EXPECT_EQ(std::count(runs.begin(), runs.end(), restarted), 2);
  EXPECT_EQ(runs.back(), restarted);  // eth1 has its client
  EXPECT_TRUE(Settings(browser, "eth0").dhcp || Settings(browser, "eth0").address.empty());
}

TEST(NetworkSettings, StopDhcpClientSignalsOnlyARealProcess) {
  ShareRoot root;
  SambaBrowser browser;
  const std::string pidFile = root.Path("var/run/dhcp_eth0.pid");
  EXPECT_EQ(browser.StopDhcpClient("eth0"), -1);  // no file
  for (const char* text : {"0", "1", "4294967295", "-5", "x", ""}) {
    vtest::WriteFileBytes(pidFile, text);
    EXPECT_EQ(browser.StopDhcpClient("eth0"), -1) << text;
  }
  const pid_t child = fork();
  if (child == 0) {
    execlp("sleep", "sleep", "60", nullptr);
    _exit(127);
  }
  vtest::WriteFileBytes(pidFile, std::to_string(child) + "\n");
  EXPECT_EQ(browser.StopDhcpClient("eth0"), child);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
}

TEST(NetworkInterfaces, EthernetInterfacesWithCountersDescriptionsAndHardwareAddresses) {
  const ftest::PrivateNetwork network;
  if (!network.failure().empty())
    GTEST_SKIP() << "no private network namespace: " << network.failure();
  const vtest::CheckerResult veth =
      vtest::RunChecker({"ip", "link", "add", "eth0", "address", "02:00:00:00:00:01", "type",
                         "veth", "peer", "name", "eth1", "address", "02:00:00:00:0a:02"});
  ASSERT_EQ(veth.exit_code, 0) << veth.err;
  ShareRoot root({"eth0", "eth1", "wlan0"});
  vtest::WriteFileBytes(root.Path("etc/netdev"),
                        "eth0 e1000 Intel PRO/1000 MT\neth1 veth\nwlan0 iwl wireless\n");
  SambaBrowser browser;
  ASSERT_TRUE(browser.NetworkAvailable());
  NetInterfaceMap map;
  browser.GetNetworkSettings(map);
  ASSERT_EQ(map.size(), 2u);  // Ethernet only
  const NetInterfaceInfo& eth0 = map["eth0"];
  EXPECT_EQ(eth0.hardwareAddress, "02:00:00:00:00:01");
  EXPECT_EQ(eth0.shortDescription, "e1000");
  EXPECT_EQ(eth0.description, "Intel PRO/1000 MT");
  EXPECT_EQ(eth0.counters[0], 100u);
  EXPECT_EQ(eth0.counters[15], 115u);
  const NetInterfaceInfo& eth1 = map["eth1"];
  EXPECT_EQ(eth1.hardwareAddress, "02:00:00:00:0A:02");
  EXPECT_EQ(eth1.shortDescription, "veth");
  EXPECT_EQ(eth1.description, "");
  EXPECT_EQ(eth1.counters[8], 208u);
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
