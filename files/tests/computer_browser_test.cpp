#include "files/browser/computer_browser.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <unistd.h>

#include <fcntl.h>
#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "files/browser/computer_iterators.h"
#include "files/browser/network_computer_browser.h"
#include "files/browser/sockets.h"
#include "files/logon_handler.h"
#include "files/tests/browser_peer.h"
#include "files/tests/private_network.h"
#include "testing/checker.h"
#include "testing/machine_needs.h"

namespace VELMORA_TEST_FILE {

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using vtest::BrowserPeer;

std::u16string Text(const char16_t* text) { return text ? std::u16string(text) : u"<null>"; }

// An answer datagram in hex: the fixed part, the service records and the name.
std::string Answer(uint16_t tcpPort, uint16_t methods, std::vector<ServiceRequest> services,
                   const std::u16string& name, int countOverride = -1) {
  std::string bytes;
  auto put = [&](uint16_t value) {
    bytes.push_back(char(value & 0xFF));
    bytes.push_back(char(value >> 8));
  };
  put(0x1234);
  put(0);
  put(tcpPort);
  put(methods);
  put(countOverride >= 0 ? uint16_t(countOverride) : uint16_t(services.size()));
  for (const ServiceRequest& s : services) {
    put(s.service);
    put(s.lowest);
    put(s.highest);
  }
  for (char16_t c : name) put(c);
  static const char digits[] = "0123456789abcdef";
  std::string hex;
  for (unsigned char c : bytes) {
    hex.push_back(digits[c >> 4]);
    hex.push_back(digits[c & 15]);
  }
  return hex;
}

ComputerRecord* OnlyRecord(ComputerBrowser& browser) {
  auto& set = browser.state()->computers;
  return set.size() == 1 ? *set.begin() : nullptr;
}

TEST(ComputerBrowser, AddGroupTakesOnlyMulticastAndBroadcast) {
  struct Case {
    const char* address;
    int32_t timeToLive;
    uint32_t key;  // 0: nothing added
    int32_t stored;
  };
  const Case cases[] = {
      {"192.168.1.255", 2, 0, 0},
      {nullptr, 0, BrowserState::kBroadcastKey, 1},
      {"239.255.219.45", 2, inet_addr("239.255.219.45"), 2},
      {"224.0.0.1", 0, inet_addr("224.0.0.1"), 1},
      {"240.0.0.1", 2, 0, 0},
      {"ff02::1", 2, 0, 0},
      {"no such host.invalid", 2, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address ? c.address : "null");
    ComputerBrowser browser(9876);
    browser.AddGroup(c.address, c.timeToLive);
    auto& groups = browser.state()->groups;
    if (c.key == 0) {
      EXPECT_TRUE(groups.empty());
      continue;
    }
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups.begin()->first, c.key);
    EXPECT_EQ(groups.begin()->second, c.stored);
    browser.AddGroup(c.address, 5);  // replaces
    EXPECT_EQ(groups.at(c.key), 5);
    browser.RemoveGroup(c.address);
    EXPECT_TRUE(groups.empty());
  }
}

struct AnswerCase {
  const char* what;
  std::vector<std::string> arguments;  // for the responder, after its port
  bool answered;
  uint16_t tcpPort = 0;
  std::u16string name = {};
  std::map<uint16_t, std::pair<uint16_t, uint16_t>> services = {};
  const char* silent = nullptr;  // another known computer
};

TEST(ComputerBrowser, AnswersOfEveryShapeFromAKnownComputer) {
  const std::vector<AnswerCase> cases = {
      {"exactly the fixed part", {"--answer", Answer(4000, 0, {}, u"")}, true, 4000, u"", {}},
      {"name and services, a repeated service overwrites",
       {"--answer", Answer(4001, 6, {{7, 1, 2}, {9, 3, 4}, {7, 2, 5}}, u"PC-\u00e9")},
       true,
       4001,
       u"PC-\u00e9",
       {{7, {2, 5}}, {9, {3, 4}}}},
      {"21 bytes with two services",
       {"--answer", Answer(4002, 0, {{7, 1, 2}, {8, 1, 2}}, u"").substr(0, 2 * 21)},
       false},
      // A second known computer that stays silent keeps the discovery from ending at the first.
      {"two ports make one record",
       {"--answer", Answer(4003, 0, {{1, 1, 1}}, u"A"), "--answer",
        Answer(4004, 0, {{2, 2, 2}}, u"B")},
       true,
       4004,
       u"B",
       {{2, {2, 2}}},
       "127.0.0.2"},
      {"foreign sender port", {"--foreign", "--answer", Answer(4005, 0, {}, u"F")}, false},
  };
  for (const AnswerCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> arguments = {"udp"};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    BrowserPeer responder(arguments);
    ASSERT_NE(responder.port(), 0);
    ComputerBrowser browser(responder.port());
    browser.AddComputer("127.0.0.1");
    if (c.silent) browser.AddComputer(c.silent);
    browser.Discover();
    ASSERT_EQ(browser.state()->computers.size(), c.silent ? 2u : 1u);
    ComputerRecord* record = *browser.state()->computers.begin();  // 127.0.0.1 sorts first
    EXPECT_TRUE(record->known);
    EXPECT_EQ(record->answered, c.answered);
    if (!c.answered) continue;
    EXPECT_EQ(record->address.Port(), c.tcpPort);
    EXPECT_EQ(record->address.Ipv4Address(), htonl(INADDR_LOOPBACK));
    EXPECT_EQ(std::u16string(record->name.getBuffer(), size_t(record->name.length())), c.name);
    std::map<uint16_t, std::pair<uint16_t, uint16_t>> services;
    for (const auto& [id, range] : record->services) services[id] = {range.lowest, range.highest};
    EXPECT_EQ(services, c.services);
  }
}

TEST(ComputerBrowser, DiscoveryOfKnownComputersEndsOnceAllAnswered) {
  BrowserPeer responder({"udp", "--answer", Answer(4000, 0, {}, u"Quick")});
  ASSERT_NE(responder.port(), 0);
  ComputerBrowser browser(responder.port());
  browser.AddComputer("127.0.0.1");
  browser.AddComputer("127.0.0.1");  // the same record
  const auto started = Clock::now();
  browser.Discover();
  EXPECT_LT(Clock::now() - started, 450ms);
  ASSERT_NE(OnlyRecord(browser), nullptr);
  EXPECT_TRUE(OnlyRecord(browser)->answered);

  browser.ClearKnown();
  EXPECT_FALSE(OnlyRecord(browser)->known);
}

TEST(ComputerBrowser, AnswersFromNewAddressesStopAtTheRecordCap) {
  // The probe goes to 127.0.0.2; the answer comes from 127.0.0.3, a new address.
  BrowserPeer responder({"udp", "--listen", "127.0.0.2", "--reply-from", "127.0.0.3", "--answer",
                         Answer(4000, 0, {}, u"New")});
  ASSERT_NE(responder.port(), 0);
  for (size_t fillers : {BrowserState::kMaxRecords - 2, BrowserState::kMaxRecords - 1}) {
    SCOPED_TRACE(fillers);
    ComputerBrowser browser(responder.port());
    for (size_t i = 0; i < fillers; ++i)
      browser.AddComputer(
          ("127.0." + std::to_string(4 + i / 256) + "." + std::to_string(i % 256)).c_str());
    browser.ClearKnown();
    browser.AddComputer("127.0.0.2");
    browser.Discover();
    const bool room = fillers + 1 < BrowserState::kMaxRecords;
    EXPECT_EQ(browser.state()->computers.size(), fillers + (room ? 2 : 1));
    EXPECT_EQ(browser.iterate_at(u"127.0.0.3") != nullptr, room);
  }
}

TEST(ComputerBrowser, ListsInAddressOrderAndFindsByAddress) {
  ComputerBrowser browser(9876);
  browser.AddComputer("10.0.0.5");
  browser.AddComputer("192.168.0.2");
  browser.AddComputer("not an address.invalid");
  for (ComputerRecord* record : browser.state()->computers)
    if (record->address.Ipv4Address() == inet_addr("10.0.0.5")) record->name = u"Five";

  auto listing = browser.iterate();
  ASSERT_EQ(browser.last_error, fe_none);
  std::vector<std::u16string> names;
  for (; listing->last_error == fe_none; listing->next()) {
    EXPECT_EQ(listing->get_type(), dk_host);
    names.push_back(Text(listing->get_name()));
  }
  EXPECT_EQ(listing->last_error, fe_end_of_data);
  EXPECT_EQ(names, (std::vector<std::u16string>{u"192.168.0.2", u"10.0.0.5"}));

  auto five = browser.iterate_at(u"10.0.0.5");
  ASSERT_NE(five, nullptr);
  EXPECT_EQ(Text(five->get_name()), u"10.0.0.5");
  EXPECT_EQ(Text(five->get_display_name()), u"Five");
  five->next();
  EXPECT_EQ(five->last_error, fe_not_supported);
  EXPECT_EQ(browser.iterate_at(u"10.0.0.\u00e9"), nullptr);
  EXPECT_EQ(browser.last_error, fe_not_found);
  EXPECT_EQ(browser.iterate_at(u"10.0.0.6"), nullptr);
  EXPECT_EQ(browser.last_error, fe_not_found);

  ComputerBrowser empty(9876);
  auto none = empty.iterate();
  EXPECT_EQ(none->last_error, fe_end_of_data);
  EXPECT_EQ(none->get_identifier(), nullptr);
}

TEST(ComputerBrowser, DirectoriesOfTheBrowserAndItsComputers) {
  ComputerBrowser browser(9876);
  browser.AddComputer("10.0.0.5");
  browser.AddComputer("192.168.0.2");
  auto root = browser.self_iterator();
  EXPECT_EQ(root->get_type(), dk_network);
  EXPECT_EQ(root->get_name(), nullptr);

  EXPECT_EQ(browser.open_dir(u"x"), nullptr);
  EXPECT_EQ(browser.last_error, fe_not_supported);
  EXPECT_EQ(browser.open_file(u"x", false), nullptr);
  auto same = browser.open_dir(u".");
  ASSERT_NE(same, nullptr);
  EXPECT_EQ(browser.compare_dir(*same), 0);

  auto at = browser.iterate_at(u"10.0.0.5");
  auto computer = browser.open_dir_at(*at);
  ASSERT_NE(computer, nullptr);
  EXPECT_EQ(browser.compare_dir(*computer), 1);
  EXPECT_EQ(computer->compare_dir(browser), 2);
  EXPECT_EQ(computer->iterate()->last_error, fe_end_of_data);
  EXPECT_EQ(Text(computer->self_iterator()->get_name()), u"10.0.0.5");
  EXPECT_EQ(computer->open_dir(u"x"), nullptr);
  EXPECT_EQ(computer->last_error, fe_not_supported);
  auto up = computer->open_dir(u"..");
  ASSERT_NE(up, nullptr);
  EXPECT_EQ(browser.compare_dir(*up), 0);
  auto again = computer->open_dir(u".");
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(computer->compare_dir(*again), 0);
  ComputerBrowser other(9876);
  EXPECT_EQ(browser.compare_dir(other), 2);

  auto id = at->get_identifier();
  auto other_id = browser.iterate_at(u"192.168.0.2")->get_identifier();
  EXPECT_EQ(browser.compare_ids(*id, *other_id), 1);
  EXPECT_EQ(browser.compare_ids(*other_id, *id), -1);
  EXPECT_EQ(browser.compare_ids(*id, *id->clone()), 0);
  auto by_id = browser.open_dir_by_id(*other_id);
  ASSERT_NE(by_id, nullptr);
  EXPECT_EQ(computer->compare_dir(*by_id), 2);
  EXPECT_EQ(Text(browser.iterate_at_id(*id)->get_name()), u"10.0.0.5");

  spwd_request credentials(u"bob", nullptr);
  computer->control(&credentials);
  EXPECT_EQ(computer->last_error, fe_none);
  ComputerRecord* record = static_cast<ComputerSubdir&>(*computer).computer();
  EXPECT_EQ(record->user, Processor::String(u"bob"));
  EXPECT_TRUE(record->password.isEmpty());
  dmnt_request other_code;
  computer->control(&other_code);
  EXPECT_EQ(computer->last_error, fe_not_supported);

  // Records outlive their browser, without an owner.
  ComputerRecord* held = record;
  held->AddRef();
  computer.reset();
  same.reset();
  up.reset();
  again.reset();
  by_id.reset();
  at.reset();
  id.reset();
  other_id.reset();
  {
    ComputerBrowser moved(9876);
    (void)moved;
  }
  EXPECT_NE(held->owner, nullptr);
  held->Release();
}

// A record as an answer would leave it: answered, at 127.0.0.1 with the peer's port.
ComputerRecord* AnsweredRecord(ComputerBrowser& browser, uint16_t port, uint32_t methods,
                               std::map<uint16_t, ServiceVersions> services) {
  browser.AddComputer("127.0.0.1");
  ComputerRecord* record = OnlyRecord(browser);
  record->address.SetPort(port);
  record->answered = true;
  record->authMethods = methods;
  record->services = std::move(services);
  return record;
}

TEST(ComputerRequest, ServiceVersionsAgreeOnTheHighestCommonOne) {
  ComputerBrowser browser(9876);
  ComputerRecord* record = AnsweredRecord(browser, 1, 0, {{7, {2, 5}}, {8, {1, 1}}});
  ComputerIdentifier id(record);
  struct Case {
    uint16_t lowest, highest;
    bool offered;
    uint16_t agreed;
  };
  for (const Case& c :
       {Case{3, 9, true, 5}, Case{6, 9, false, 0}, Case{0, 1, false, 0}, Case{2, 2, true, 2}}) {
    uint16_t agreed = 0;
    EXPECT_EQ(id.CheckService(7, c.lowest, c.highest, agreed), c.offered) << c.lowest;
    if (c.offered) {
      EXPECT_EQ(agreed, c.agreed);
    }
  }
  const ServiceRequest both[] = {{7, 1, 9}, {8, 1, 1}};
  const ServiceRequest missing[] = {{7, 1, 9}, {9, 1, 1}};
  EXPECT_TRUE(id.CheckServices(both, 2));
  EXPECT_FALSE(id.CheckServices(missing, 2));
  EXPECT_FALSE(id.CheckServices(both, 0));
  record->answered = false;
  EXPECT_FALSE(id.CheckServices(both, 2));
}

TEST(ComputerRequest, PlainRequestsSucceedOnlyOnStatusZeroAndClose) {
  for (const char* status : {"0", "1", "7"}) {
    SCOPED_TRACE(status);
    BrowserPeer peer({"tcp", "--statuses", status});
    ASSERT_NE(peer.port(), 0);
    ComputerBrowser browser(9876);
    ComputerRecord* record = AnsweredRecord(browser, peer.port(), 0, {{7, {2, 5}}});
    const ServiceRequest wanted[] = {{7, 3, 9}};
    EXPECT_EQ(ComputerIdentifier(record).SendRequest(wanted, 1, nullptr), status[0] == '0');
    EXPECT_EQ(peer.ReadLine(), "frame 0 flag=1 method=0 services=7:5 token=");
    EXPECT_EQ(peer.ReadLine(), "closed");
  }
}

TEST(ComputerRequest, ARecordThatHasNotAnsweredFailsWithoutConnecting) {
  BrowserPeer peer({"tcp"});
  ComputerBrowser browser(9876);
  ComputerRecord* record = AnsweredRecord(browser, peer.port(), 0, {{7, {2, 5}}});
  record->answered = false;
  const ServiceRequest wanted[] = {{7, 3, 9}};
  EXPECT_FALSE(ComputerIdentifier(record).SendRequest(wanted, 1, nullptr));
  EXPECT_EQ(peer.ReadLine(300), "");
}

TEST(ComputerRequest, AKeptConnectionBelongsToTheCaller) {
  BrowserPeer peer({"tcp"});
  ComputerBrowser browser(9876);
  ComputerRecord* record = AnsweredRecord(browser, peer.port(), 0, {{7, {2, 5}}});
  uint16_t agreed = 0;
  const int fd = ComputerIdentifier(record).ConnectService(7, 1, 3, agreed, nullptr);
  ASSERT_NE(fd, -1);
  EXPECT_EQ(agreed, 3);
  EXPECT_EQ(peer.ReadLine(), "frame 0 flag=0 method=0 services=7:3 token=");
  // The request's time-outs stay with the request: the caller's socket blocks as long as it waits.
  for (int option : {SO_RCVTIMEO, SO_SNDTIMEO}) {
    timeval timeout{1, 1};
    socklen_t size = sizeof timeout;
    ASSERT_EQ(getsockopt(fd, SOL_SOCKET, option, &timeout, &size), 0);
    EXPECT_EQ(timeout.tv_sec, 0) << option;
    EXPECT_EQ(timeout.tv_usec, 0) << option;
  }
  ASSERT_EQ(write(fd, "ping", 4), 4);
  char echo[4];
  EXPECT_EQ(recv(fd, echo, 4, MSG_WAITALL), 4);
  EXPECT_EQ(std::string(echo, 4), "ping");
  close(fd);
}

// Produces "user:password" (UTF-8 of ASCII) as its first token; on an answer it checks that the
// peer echoed its token and finishes with "done".
class TestAuthenticator : public Authenticator {
 public:
  class Exchange : public AuthExchange {
   public:
    explicit Exchange(std::string first) : token_(std::move(first)) {}
    uint32_t TokenSize() override { return 64; }
    int32_t Step(const uint8_t* input, uint32_t inputLength, uint8_t* output,
                 uint32_t& outputLength) override {
      if (input && std::string(reinterpret_cast<const char*>(input), inputLength) != token_)
        return kFailed;
      if (input) token_ = "done";
      std::memcpy(output, token_.data(), token_.size());
      outputLength = uint32_t(token_.size());
      return input ? kFinished : kMore;
    }

   private:
    std::string token_;
  };

  uint32_t Methods() override { return 0x0006; }
  AuthExchange* StartExchange(uint32_t method, const char16_t* user,
                              const char16_t* password) override {
    lastMethod = method;
    std::string first;
    for (const char16_t* c = user; *c; ++c) first.push_back(char(*c));
    first.push_back(':');
    for (const char16_t* c = password; *c; ++c) first.push_back(char(*c));
    return new Exchange(first);
  }
  uint32_t lastMethod = 0;
};

std::string Hex(const std::string& bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string hex;
  for (unsigned char c : bytes) hex += {digits[c >> 4], digits[c & 15]};
  return hex;
}

TEST(ComputerRequest, TokenExchangeWithAContinuationOnTheHighestCommonMethod) {
  BrowserPeer peer({"tcp", "--statuses", "1,0"});
  ComputerBrowser browser(9876);
  ComputerRecord* record = AnsweredRecord(browser, peer.port(), 0x0006, {{7, {2, 5}}});
  record->user = u"ann";
  record->password = u"pw";
  TestAuthenticator authenticator;
  const ServiceRequest wanted[] = {{7, 3, 9}};
  EXPECT_TRUE(ComputerIdentifier(record).SendRequest(wanted, 1, &authenticator));
  EXPECT_EQ(authenticator.lastMethod, 4u);
  EXPECT_EQ(peer.ReadLine(), "frame 0 flag=1 method=4 services=7:5 token=" + Hex("ann:pw"));
  EXPECT_EQ(peer.ReadLine(), "frame 1 token=" + Hex("done"));
}

bool handlerAnswer = true;
int handlerCalls = 0;
std::u16string handlerUser;

bool SetBobsCredentials(i_dir& directory, const char16_t* user) {
  ++handlerCalls;
  handlerUser = user;
  spwd_request credentials(u"bob", u"secret");
  directory.control(&credentials);
  return handlerAnswer && directory.last_error == fe_none;
}

class LogonHandlerInstalled : public testing::Test {
 protected:
  void SetUp() override {
    previous_ = SetLogonHandler(&SetBobsCredentials, true);
    handlerCalls = 0;
    handlerAnswer = true;
  }
  void TearDown() override { SetLogonHandler(previous_, true); }

 private:
  LogonHandler previous_ = nullptr;
};

TEST_F(LogonHandlerInstalled, ARefusedLogonAsksTheHandlerAndRetriesWithItsCredentials) {
  BrowserPeer peer({"tcp", "--accept-token", Hex("bob:secret")});
  ComputerBrowser browser(9876);
  ComputerRecord* record = AnsweredRecord(browser, peer.port(), 0x0002, {{7, {2, 5}}});
  record->user = u"guest";
  TestAuthenticator authenticator;
  const ServiceRequest wanted[] = {{7, 3, 9}};
  ComputerIdentifier id(record);
  EXPECT_TRUE(id.SendRequest(wanted, 1, &authenticator));
  EXPECT_EQ(handlerCalls, 1);
  EXPECT_EQ(handlerUser, u"guest");
  EXPECT_EQ(record->user, Processor::String(u"bob"));
  EXPECT_EQ(peer.ReadLine(), "frame 0 flag=1 method=2 services=7:5 token=" + Hex("guest:"));
  EXPECT_EQ(peer.ReadLine(), "frame 0 flag=1 method=2 services=7:5 token=" + Hex("bob:secret"));

  // A cancelled prompt fails the request.
  record->user = u"eve";
  handlerAnswer = false;
  EXPECT_FALSE(id.SendRequest(wanted, 1, &authenticator));
  EXPECT_EQ(handlerCalls, 2);
}

TEST_F(LogonHandlerInstalled, AnOrphanedRecordGetsAStateForThePrompt) {
  BrowserPeer peer({"tcp", "--accept-token", Hex("bob:secret")});
  ComputerRecord* record;
  std::unique_ptr<ComputerIdentifier> id;
  {
    ComputerBrowser browser(9876);
    record = AnsweredRecord(browser, peer.port(), 0x0002, {{7, {2, 5}}});
    id = std::make_unique<ComputerIdentifier>(record);
  }
  EXPECT_EQ(record->owner, nullptr);
  TestAuthenticator authenticator;
  const ServiceRequest wanted[] = {{7, 3, 9}};
  EXPECT_TRUE(id->SendRequest(wanted, 1, &authenticator));
  EXPECT_EQ(handlerCalls, 1);
  EXPECT_EQ(record->owner, nullptr);  // the prompt's state went with its directory
}

TEST_F(LogonHandlerInstalled, AThreadWithPromptingOffFailsARefusedLogon) {
  BrowserPeer peer({"tcp", "--accept-token", Hex("bob:secret")});
  ComputerBrowser browser(9876);
  ComputerRecord* record = AnsweredRecord(browser, peer.port(), 0x0002, {{7, {2, 5}}});
  const LogonHandler token = SetLogonHandler(nullptr, false);
  TestAuthenticator authenticator;
  const ServiceRequest wanted[] = {{7, 3, 9}};
  EXPECT_FALSE(ComputerIdentifier(record).SendRequest(wanted, 1, &authenticator));
  EXPECT_EQ(handlerCalls, 0);
  SetLogonHandler(token, false);
}

TEST(ComputerRequest, AStallingPeerFailsInTime) {
  BrowserPeer peer({"tcp", "--stall"});
  ComputerBrowser browser(9876);
  ComputerRecord* record = AnsweredRecord(browser, peer.port(), 0, {{7, {2, 5}}});
  SetComputerRequestTimeout(300);
  const ServiceRequest wanted[] = {{7, 3, 9}};
  const auto started = Clock::now();
  EXPECT_FALSE(ComputerIdentifier(record).SendRequest(wanted, 1, nullptr));
  EXPECT_LT(Clock::now() - started, 3s);
  SetComputerRequestTimeout(TCPSocket::kDefaultTimeoutMs);
}

// Multicast and broadcast stay inside a network namespace of the test's own, with loopback up,
// multicast on and routes for the groups and the broadcast address.
TEST(ComputerBrowserNamespace, FindsRespondersThroughTheGroupAndTheBroadcast) {
  const ftest::PrivateNetwork network;
  if (!network.failure().empty())
    GTEST_SKIP() << "no private network namespace: " << network.failure();
  for (std::vector<std::string> command :
       {std::vector<std::string>{"ip", "link", "set", "lo", "up", "multicast", "on"},
        {"ip", "route", "add", "224.0.0.0/4", "dev", "lo"},
        {"ip", "route", "add", "broadcast", "255.255.255.255", "dev", "lo", "scope", "link"}}) {
    const vtest::CheckerResult result = vtest::RunChecker(command);
    if (result.exit_code != 0) {
      vtest::MachineLacks("a network namespace it can set up: " + result.err);
      GTEST_SKIP() << "namespace set-up failed: " << result.err;
    }
  }
  const std::string port = std::to_string(kComputerBrowserPort);
  BrowserPeer grouped({"udp", "--listen", kComputerBrowserGroup, "--join", kComputerBrowserGroup,
                       "--port", port, "--reply-from", "127.0.0.2", "--answer",
                       Answer(5000, 0, {}, u"Grouped")});
  BrowserPeer broadcast({"udp", "--listen", "255.255.255.255", "--port", port, "--reply-from",
                         "127.0.0.3", "--answer", Answer(5001, 0, {}, u"Broadcast")});
  ASSERT_NE(grouped.port(), 0);
  ASSERT_NE(broadcast.port(), 0);

  ComputerBrowser& browser = networkComputerBrowser();
  EXPECT_EQ(&browser, &networkComputerBrowser());
  EXPECT_EQ(browser.state()->groups.at(inet_addr(kComputerBrowserGroup)), 2);
  EXPECT_EQ(grouped.ReadLine(), "probe");
  browser.AddGroup(nullptr, 1);
  const auto started = Clock::now();
  browser.Discover();
  EXPECT_GE(Clock::now() - started, 900ms);  // groups: both passes run out
  EXPECT_EQ(broadcast.ReadLine(), "probe");

  std::vector<std::u16string> found;
  for (auto listing = browser.iterate(); listing->last_error == fe_none; listing->next())
    found.push_back(Text(listing->get_name()) + u"=" + Text(listing->get_display_name()));
  EXPECT_EQ(found, (std::vector<std::u16string>{u"127.0.0.2=Grouped", u"127.0.0.3=Broadcast"}));
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
