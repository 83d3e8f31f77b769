// The computer directory's network levels over the scripted share program; the share paths also
// against the real Samba server of the share browser's tests.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "files/control_request.h"
#include "files/logon_handler.h"
#include "files/posix_dir.h"
#include "files/tests/samba_server.h"
#include "files/tests/share_root.h"
#include "mounting/linux_mount_manager.h"
#include "mounting/network_directory.h"
#include "testing/checker.h"

namespace VELMORA_TEST_FILE {

namespace {

namespace fs = std::filesystem;

using Entries = std::vector<std::pair<std::string, int32_t>>;

const char16_t kLarge[] = u"Gr\u00F6\u00DFe";
const char kLargeUtf8[] =
    "Gr\xC3\xB6\xC3\x9F"
    "e";

std::string Text(const char16_t* text) { return text ? Utf8(Processor::String(text)) : "(null)"; }

// A letter held by something else, as a partition's volume handler holds it.
class TakenLetter : public MountManager::DriveHandler {
 public:
  std::unique_ptr<rio_dir> OpenDirectory(const std::u16string&) override { return nullptr; }
  int32_t Kind() override { return dk_local; }
};

Entries Listing(std::unique_ptr<i_dir::iterator> entries) {
  Entries listed;
  for (; entries && entries->last_error == fe_none; entries->next())
    listed.emplace_back(Text(entries->get_name()), entries->get_type());
  return listed;
}

// The directory as an entry: its type and name, or the error of self_iterator.
std::pair<std::string, int32_t> Self(i_dir& directory) {
  std::unique_ptr<i_dir::iterator> self = directory.self_iterator();
  if (!self) return {"error", directory.last_error};
  return {Text(self->get_name()), self->get_type()};
}

// Answers logon prompts from a list through "SPWD", declining when the list is empty, and
// records each prompt's directory (as an entry) and user name.
struct LogonScript {
  std::vector<std::pair<std::u16string, std::u16string>> answers;
  std::vector<std::string> prompts;  // "type name user"
};
LogonScript* script = nullptr;

bool AnswerLogon(i_dir& directory, const char16_t* user) {
  const auto [name, type] = Self(directory);
  script->prompts.push_back(std::to_string(type) + " " + name + " " + Text(user));
  if (script->answers.empty()) return false;
  const auto [userName, password] = script->answers.front();
  script->answers.erase(script->answers.begin());
  spwd_request request(userName.c_str(), password.c_str());
  directory.control(&request);
  return directory.last_error == fe_none;
}

// Installs AnswerLogon process-wide for the test's life.
class ScriptedLogon {
 public:
  ScriptedLogon() : previous_(SetLogonHandler(AnswerLogon, true)) { script = &lines; }
  ~ScriptedLogon() {
    SetLogonHandler(previous_, true);
    script = nullptr;
  }
  LogonScript lines;

 private:
  LogonHandler previous_;
};

// A machine with the share program's scenario: one master browser for TESTGROUP (SAMBAHOST on
// 127.0.0.1), which lists a second host there and one in OTHERGROUP.
class NetworkMachine {
 public:
  explicit NetworkMachine(const std::vector<std::string>& interfaces = {"eth0"})
      : root(interfaces) {
    const std::string node = "127.0.0.1 SAMBAHOST TESTGROUP M";
    root.AddAnswers({{"masters", "*", node},
                     {"resolve", "SAMBAHOST", node},
                     {"hosts", "127.0.0.1", "SAMBAHOST TESTGROUP Der Server"},
                     {"hosts", "127.0.0.1", "OTHERHOST TESTGROUP Zweiter"},
                     {"hosts", "127.0.0.1", "FARHOST OTHERGROUP weit weg"}});
  }
  ~NetworkMachine() { manager.UnmountAll(); }

  i_dir& Computer() { return *manager.GetRootDirectory(); }
  std::unique_ptr<i_dir> Open(const char16_t* path) { return Computer().open_dir(path); }
  // Lists the network and both workgroups, so that every host is in the records.
  void Browse() {
    ASSERT_FALSE(Listing(Open(u"net")->iterate()).empty());
    ASSERT_FALSE(Listing(Open(u"net")->open_dir(u"TESTGROUP")->iterate()).empty());
  }
  // The share program's runs after the network's own start-up runs.
  std::vector<std::string> BrowsingRuns() const {
    std::vector<std::string> runs;
    for (const std::string& run : root.Runs())
      if (run.rfind("argv dhcp ", 0) != 0) runs.push_back(run);
    return runs;
  }

  ShareRoot root;
  LinuxMountManager manager;
};

TEST(NetworkDirectory, MakeRootGivesTheComputerAndTheNetworkOnly) {
  NetworkMachine machine;
  const std::vector<std::pair<int32_t, std::pair<std::string, int32_t>>> cases = {
      {dk_computer, {"", dk_computer}},
      {dk_network, {"net", dk_network}},
  };
  for (const auto& [kind, self] : cases) {
    std::unique_ptr<i_dir> root = machine.manager.MakeRoot(kind);
    ASSERT_NE(root, nullptr) << kind;
    EXPECT_EQ(Self(*root), self) << kind;
    EXPECT_EQ(root->kind(), dk_default);
  }
  for (int32_t kind : {dk_default, dk_workgroup, dk_host, dk_share})
    EXPECT_EQ(machine.manager.MakeRoot(kind), nullptr) << kind;
  EXPECT_NE(dynamic_cast<LinuxMountManager::Directory*>(&machine.Computer()), nullptr);
}

TEST(NetworkDirectory, RootListsNetAfterTheLettersWhenThereIsANetwork) {
  struct Case {
    std::vector<std::string> interfaces;
    std::string letters;
    Entries listed;
    int32_t netError;
  };
  const std::vector<Case> cases = {
      {{}, "CE", {{"C:", dk_local}, {"E:", dk_local}}, fe_cannot_open},
      {{}, "", {}, fe_cannot_open},
      {{"eth0"}, "", {{"net", dk_network}}, fe_none},
      {{"eth0"}, "C", {{"C:", dk_local}, {"net", dk_network}}, fe_none},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.letters + (c.interfaces.empty() ? " without network" : " with network"));
    NetworkMachine machine(c.interfaces);
    for (char letter : c.letters) {
      char16_t held = 0;
      MountManager::TakeLetter(new TakenLetter, held, char16_t(letter));
    }
    EXPECT_EQ(Listing(machine.Computer().iterate()), c.listed);
    std::unique_ptr<i_dir::iterator> net = machine.Computer().iterate_at(u"net");
    EXPECT_EQ(machine.Computer().last_error, c.netError);
    if (net) {
      EXPECT_EQ(Listing(std::move(net)), Entries({{"net", dk_network}}));
    }
    EXPECT_EQ(machine.BrowsingRuns(), std::vector<std::string>());
  }
}

TEST(NetworkDirectory, LevelsOpenByNameAndWalkBackWithDotDot) {
  NetworkMachine machine;
  std::unique_ptr<i_dir> net = machine.Open(u"net");
  EXPECT_EQ(Self(*net), std::make_pair(std::string("net"), int32_t(dk_network)));
  EXPECT_EQ(Listing(net->iterate()), Entries({{"TESTGROUP", dk_workgroup}}));
  std::unique_ptr<i_dir> group = net->open_dir(u"testgroup");
  EXPECT_EQ(Self(*group), std::make_pair(std::string("TESTGROUP"), int32_t(dk_workgroup)));
  EXPECT_EQ(Listing(group->iterate()), Entries({{"OTHERHOST", dk_host}, {"SAMBAHOST", dk_host}}));
  // The master's host list named a host of another workgroup too.
  EXPECT_EQ(Listing(net->iterate()),
            Entries({{"OTHERGROUP", dk_workgroup}, {"TESTGROUP", dk_workgroup}}));
  std::unique_ptr<i_dir> host = group->open_dir(u"sambahost");
  EXPECT_EQ(Text(host->get_path()), "\\\\sambahost\\");
  EXPECT_EQ(Self(*host), std::make_pair(std::string("SAMBAHOST"), int32_t(dk_host)));
  char16_t label[8];
  host->get_label(label, 8);
  EXPECT_EQ(host->last_error, fe_none);
  EXPECT_EQ(Text(label), "Der Ser");  // cut so that the zero fits

  // A host without shares lists nothing rather than one nameless entry.
  machine.root.AddAnswer("shares", "127.0.0.1", "exit=0");
  std::unique_ptr<i_dir::iterator> shares = host->iterate();
  ASSERT_NE(shares, nullptr);
  EXPECT_EQ(shares->last_error, fe_end_of_data);
  EXPECT_EQ(shares->get_name(), nullptr);
  EXPECT_EQ(shares->get_identifier(), nullptr);

  std::unique_ptr<i_dir> back = host->open_dir(u"..");
  EXPECT_EQ(Self(*back), std::make_pair(std::string("TESTGROUP"), int32_t(dk_workgroup)));
  back = back->open_dir(u"..");
  EXPECT_EQ(Self(*back), std::make_pair(std::string("net"), int32_t(dk_network)));
  back = back->open_dir(u"..");
  EXPECT_EQ(Self(*back), std::make_pair(std::string(""), int32_t(dk_computer)));
  EXPECT_EQ(Self(*machine.Open(u"\\\\SAMBAHOST\\Daten\\")->open_dir(u"..")),
            std::make_pair(std::string("SAMBAHOST"), int32_t(dk_host)));
  EXPECT_EQ(Self(*machine.Open(u"C:\\")->open_dir(u"..")),
            std::make_pair(std::string(""), int32_t(dk_computer)));

  for (i_dir* level : {net.get(), group.get(), host.get(), back.get()})
    EXPECT_EQ(level->kind(), dk_default);
  EXPECT_EQ(machine.Open(u"\\\\SAMBAHOST\\Daten")->kind(), dk_share_dir);
  EXPECT_EQ(machine.Open(u"\\\\SAMBAHOST\\Daten\\a")->kind(), dk_share_dir);
}

TEST(NetworkDirectory, NamesThatLeadNowhereGiveSeven) {
  NetworkMachine machine;
  machine.Browse();
  std::unique_ptr<i_dir> net = machine.Open(u"net");
  std::unique_ptr<i_dir> group = net->open_dir(u"TESTGROUP");
  std::unique_ptr<i_dir> nogroup = net->open_dir(u"NOGROUP");
  const std::vector<std::pair<i_dir*, const char16_t*>> cases = {
      {net.get(), u"NOGROUP"},
      {group.get(), u"FARHOST"},  // listed, but in another workgroup
      {nogroup.get(), u"SAMBAHOST"},
  };
  for (const auto& [directory, name] : cases) {
    SCOPED_TRACE(Text(name));
    EXPECT_EQ(directory->iterate_at(name), nullptr);
    EXPECT_EQ(directory->last_error, fe_cannot_open);
  }
  EXPECT_EQ(nogroup->iterate(), nullptr);
  EXPECT_EQ(nogroup->last_error, fe_cannot_open);
  EXPECT_EQ(Self(*nogroup), std::make_pair(std::string("error"), int32_t(fe_cannot_open)));
  EXPECT_EQ(group->open_dir(u"a*b"), nullptr);
  EXPECT_EQ(group->last_error, fe_cannot_open);

  std::unique_ptr<i_dir::iterator> host = group->iterate_at(u"otherhost");
  ASSERT_NE(host, nullptr);
  EXPECT_EQ(Listing(std::move(host)), Entries({{"OTHERHOST", dk_host}}));
  // A single entry has no next one.
  host = net->iterate_at_id(the_identifier(u"testgroup", nullptr, 0));
  ASSERT_NE(host, nullptr);
  host->next();
  EXPECT_EQ(host->last_error, fe_not_supported);
}

TEST(NetworkDirectory, OnlyHostsAndSharesHaveLabels) {
  NetworkMachine machine;
  machine.Browse();
  const std::vector<std::tuple<std::u16string, int32_t, std::string>> cases = {
      {u".", fe_not_supported, ""},
      {u"net", fe_not_supported, ""},
      {u"\\\\SAMBAHOST\\Daten\\dir", fe_not_supported, ""},
      {u"\\\\NOBODY\\", fe_cannot_open, ""},
      {u"\\\\NOBODY\\s\\", fe_cannot_open, ""},
      {u"\\\\otherhost\\", fe_none, "Zweiter"},
  };
  for (const auto& [path, code, text] : cases) {
    SCOPED_TRACE(Text(path.c_str()));
    std::unique_ptr<i_dir> directory = machine.Open(path.c_str());
    ASSERT_NE(directory, nullptr);
    char16_t label[16] = u"stale";
    directory->get_label(label, 16);
    EXPECT_EQ(directory->last_error, code);
    EXPECT_EQ(Text(label), text);
  }
  std::unique_ptr<i_dir> group = machine.Open(u"net")->open_dir(u"TESTGROUP");
  char16_t label[16] = u"stale";
  group->get_label(label, 16);
  EXPECT_EQ(group->last_error, fe_not_supported);
  EXPECT_EQ(Text(label), "");
}

TEST(NetworkDirectory, MalformedNetworkPathsOpenAndRenameNothing) {
  NetworkMachine machine;
  std::unique_ptr<i_dir> root = machine.manager.MakeRoot(dk_computer);
  auto& computer = dynamic_cast<LinuxMountManager::Directory&>(*root);
  for (const char16_t* path : {u"\\\\h\\s", u"\\\\host\\", u"\\\\h\\", u"C:\\x\\", u"\\h\\s\\"}) {
    SCOPED_TRACE(Text(path));
    EXPECT_EQ(computer.OpenNetworkPath(path), nullptr);
    EXPECT_EQ(computer.last_error, fe_cannot_open);
    EXPECT_EQ(computer.RenameNetworkPath(path, u"\\\\h\\s\\b"), fe_cannot_rename);
  }
  EXPECT_EQ(computer.RenameNetworkPath(u"\\\\h\\s\\a", u"\\\\h\\t\\b"), fe_cannot_rename);
  EXPECT_EQ(machine.BrowsingRuns(), std::vector<std::string>());
}

TEST(NetworkDirectory, IdentifiersOfTheLevelsCompareWithoutCase) {
  NetworkMachine machine;
  std::unique_ptr<i_dir> net = machine.Open(u"net");
  const std::vector<std::tuple<const char16_t*, const char16_t*, int32_t>> cases = {
      {u"abc", u"ABD", -1}, {u"AbC", u"aBc", 0},       {u"ab", u"ABC", -1},
      {u"b", u"A", 1},      {u"\u00E4", u"\u00C4", 0},
  };
  for (const auto& [a, b, order] : cases) {
    EXPECT_EQ(net->compare_ids(the_identifier(a, nullptr, 0), the_identifier(b, nullptr, 0)), order)
        << Text(a) << " " << Text(b);
  }
  std::unique_ptr<i_dir::iterator> entry =
      machine.Computer().iterate_at_id(the_identifier(u"net", nullptr, 0));
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->get_type(), dk_network);
}

TEST(NetworkDirectory, CredentialsAreSetOnHostsAndSharesOnly) {
  NetworkMachine machine;
  machine.Browse();
  spwd_request request(u"anna", u"geheim");
  const std::vector<std::pair<std::u16string, int32_t>> cases = {
      {u"", fe_not_supported},       {u"net", fe_not_supported},
      {u"C:\\", fe_not_supported},   {u"\\\\NOBODY\\s\\", fe_cannot_open},
      {u"\\\\OTHERHOST\\", fe_none}, {u"\\\\SAMBAHOST\\Daten\\dir", fe_none},
  };
  for (const auto& [path, code] : cases) {
    SCOPED_TRACE(Text(path.c_str()));
    std::unique_ptr<i_dir> directory = machine.Open(path.empty() ? u"." : path.c_str());
    ASSERT_NE(directory, nullptr);
    directory->control(&request);
    EXPECT_EQ(directory->last_error, code);
  }
  std::unique_ptr<i_dir> group = machine.Open(u"net")->open_dir(u"TESTGROUP");
  group->control(&request);
  EXPECT_EQ(group->last_error, fe_not_supported);

  SambaBrowser::HostInfo* host = machine.manager.FindKnownHost(u"SAMBAHOST", nullptr);
  ASSERT_NE(host, nullptr);
  EXPECT_EQ(Utf8(host->user), "anna");
  EXPECT_EQ(host->password, "geheim");
  EXPECT_EQ(machine.BrowsingRuns().size(), 2u);  // the two listings of Browse
}

TEST(NetworkDirectory, CompareDirFollowsLevelsHostsAndPaths) {
  NetworkMachine machine;
  machine.Browse();
  std::map<std::string, std::unique_ptr<i_dir>> dirs;
  dirs["root"] = machine.manager.MakeRoot(dk_computer);
  dirs["root2"] = machine.Open(u".");
  dirs["net"] = machine.Open(u"net");
  dirs["group"] = dirs["net"]->open_dir(u"TESTGROUP");
  dirs["group2"] = dirs["net"]->open_dir(u"testgroup");
  dirs["far group"] = dirs["net"]->open_dir(u"OTHERGROUP");
  dirs["host"] = machine.Open(u"\\\\SAMBAHOST");
  dirs["host2"] = dirs["group"]->open_dir(u"sambahost");
  dirs["other host"] = machine.Open(u"\\\\OTHERHOST");
  dirs["unknown"] = machine.Open(u"\\\\NOBODY");
  dirs["unknown2"] = machine.Open(u"\\\\nobody");
  dirs["unknown share"] = machine.Open(u"\\\\NOBODY\\s");
  dirs["share"] = machine.Open(u"\\\\SAMBAHOST\\Daten");
  dirs["below"] = machine.Open(u"\\\\sambahost\\daten\\dir");
  dirs["elsewhere"] = machine.Open(u"\\\\SAMBAHOST\\Archiv\\dir");
  dirs["far share"] = machine.Open(u"\\\\FARHOST\\Daten");
  dirs["drive"] = machine.Open(u"C:\\");
  dirs["drive dir"] = machine.Open(u"C:\\x");
  posix_dir local("/");
  const std::vector<std::tuple<std::string, std::string, int32_t>> cases = {
      {"root", "root2", 0},       {"root", "net", 1},
      {"root", "host", 1},        {"root", "below", 1},
      {"root", "drive", 1},       {"net", "root", 2},
      {"net", "net", 0},          {"net", "group", 1},
      {"net", "share", 1},        {"net", "below", 1},
      {"net", "drive", 2},        {"group", "group2", 0},
      {"group", "far group", 2},  {"group", "host", 1},
      {"group", "below", 1},      {"group", "far share", 2},
      {"group", "unknown", 2},    {"group", "net", 2},
      {"host", "host2", 0},       {"host", "share", 1},
      {"host", "below", 1},       {"host", "other host", 2},
      {"host", "far share", 2},   {"host", "group", 2},
      {"unknown", "unknown2", 0}, {"unknown", "unknown share", 1},
      {"host", "unknown", 2},     {"share", "below", 1},
      {"share", "elsewhere", 2},  {"below", "share", 2},
      {"share", "far share", 2},  {"share", "host", 2},
      {"below", "below", 0},      {"drive", "drive dir", 1},
      {"drive dir", "drive", 2},  {"drive", "share", 2},
      {"share", "drive", 2},
  };
  for (const auto& [mine, other, relation] : cases) {
    ASSERT_NE(dirs[mine], nullptr) << mine;
    ASSERT_NE(dirs[other], nullptr) << other;
    EXPECT_EQ(dirs[mine]->compare_dir(*dirs[other]), relation) << mine << " / " << other;
  }
  EXPECT_EQ(dirs["root"]->compare_dir(local), 2);
  EXPECT_EQ(machine.BrowsingRuns().size(), 2u);  // no look-up went to the network
}

// The Samba server behind SAMBAHOST, with a file in a folder of each share.
class SambaMachine : public NetworkMachine {
 public:
  SambaMachine() : server(root) {
    fs::create_directories(root.Path(std::string("srv/") + kLargeUtf8 + "/sub/inner"));
    vtest::WriteFileBytes(root.Path(std::string("srv/") + kLargeUtf8 + "/sub/hello.txt"), "hi");
    vtest::WriteFileBytes(root.Path("srv/Archiv/alt.txt"), "old");
    vtest::WriteFileBytes(root.Path("srv/Daten/a"), "a");
    vtest::WriteFileBytes(root.Path("netmnt.port"), std::to_string(server.port()));
  }
  SambaServer server;
};

TEST(NetworkDirectory, SharePathsMountOnFirstUseWithTheCredentialsOfThePrompt) {
  if (const std::string reason = SambaSkipReason(); !reason.empty()) GTEST_SKIP() << reason;
  SambaMachine machine;
  ASSERT_EQ(machine.server.error(), "");
  ScriptedLogon logon;
  logon.lines.answers = {{u"root", u"falsch"}, {u"root", u"geheim"}};

  const std::u16string path = u"\\\\SAMBAHOST\\" + std::u16string(kLarge) + u"\\sub";
  std::unique_ptr<i_dir> sub = machine.Open(path.c_str());
  ASSERT_NE(sub, nullptr);
  EXPECT_EQ(sub->kind(), dk_share_dir);
  EXPECT_EQ(machine.root.Runs(), std::vector<std::string>());  // described, not yet mounted

  std::set<std::string> listed;
  for (const auto& [name, type] : Listing(sub->iterate())) listed.insert(name);
  EXPECT_EQ(sub->last_error, fe_none);
  EXPECT_EQ(listed, machine.server.ClientFolder(kLargeUtf8, "sub"));
  EXPECT_EQ(listed, std::set<std::string>({"hello.txt", "inner"}));
  const std::string prompt = std::to_string(dk_share) + " " + kLargeUtf8 + " ";
  EXPECT_EQ(logon.lines.prompts, std::vector<std::string>({prompt, prompt + "root"}));

  // The host lists its shares with the credentials now stored; a hidden one is named.
  std::unique_ptr<i_dir> host = machine.Open(u"\\\\SambaHost\\");
  EXPECT_EQ(Listing(host->iterate()), Entries({{"Daten", dk_share}, {kLargeUtf8, dk_share}}));
  std::unique_ptr<i_dir::iterator> hidden = host->iterate_at(u"Archiv");
  ASSERT_NE(hidden, nullptr);
  EXPECT_EQ(Listing(std::move(hidden)), Entries({{"Archiv", dk_share}}));
  EXPECT_EQ(Listing(host->open_dir(u"Archiv")->iterate()), Entries({{"alt.txt", et_regular}}));
  char16_t label[32];
  machine.Open(u"\\\\SAMBAHOST\\daten")->get_label(label, 32);
  EXPECT_EQ(Text(label), "T\xC3\xA4gliche Daten");
  EXPECT_EQ(logon.lines.prompts.size(), 2u);
  for (const std::string& run : machine.root.Runs())
    EXPECT_EQ(run.find(kSambaPassword), std::string::npos) << run;

  // Renames stay inside one share; host and share compare without case.
  std::unique_ptr<i_dir> opened = machine.Open(u"\\\\SAMBAHOST\\Daten");
  auto* share = dynamic_cast<LinuxMountManager::Directory*>(opened.get());
  ASSERT_NE(share, nullptr);
  EXPECT_EQ(share->RenameNetworkPath(u"\\\\SAMBAHOST\\Daten\\a", u"\\\\sambahost\\DATEN\\b"),
            fe_none);
  EXPECT_TRUE(fs::exists(machine.root.Path("srv/Daten/b")));
  EXPECT_FALSE(fs::exists(machine.root.Path("srv/Daten/a")));
  EXPECT_EQ(share->RenameNetworkPath(u"\\\\SAMBAHOST\\Daten\\b", u"\\\\SAMBAHOST\\Archiv\\b"),
            fe_cannot_rename);
  EXPECT_EQ(share->RenameNetworkPath(u"\\\\SAMBAHOST\\Daten\\b", u"\\\\S\\D"), fe_cannot_rename);
  std::unique_ptr<i_dir> daten = machine.Open(u"\\\\SAMBAHOST\\Daten");
  dynamic_cast<o_dir&>(*daten).rename(u"b", u"c");
  EXPECT_EQ(daten->last_error, fe_none);
  EXPECT_EQ(vtest::ReadFileBytes(machine.root.Path("srv/Daten/c")), "a");
}

TEST(NetworkDirectory, ThreadWithPromptingOffGetsFifteenFromAShareThatWantsALogon) {
  if (const std::string reason = SambaSkipReason(); !reason.empty()) GTEST_SKIP() << reason;
  SambaMachine machine;
  ASSERT_EQ(machine.server.error(), "");
  ScriptedLogon logon;
  logon.lines.answers = {{u"root", u"geheim"}};
  std::unique_ptr<i_dir> host = machine.Open(u"\\\\SAMBAHOST");
  std::unique_ptr<i_dir> share = machine.Open(u"\\\\SAMBAHOST\\Daten\\");

  const LogonHandler token = SetLogonHandler(nullptr, false);
  EXPECT_EQ(host->iterate(), nullptr);
  EXPECT_EQ(host->last_error, fe_cancelled);
  EXPECT_EQ(share->iterate(), nullptr);
  EXPECT_EQ(share->last_error, fe_cancelled);
  EXPECT_TRUE(logon.lines.prompts.empty());

  // Back to the process-wide handler: the host asks for credentials, its shares then use them.
  SetLogonHandler(token, false);
  EXPECT_EQ(Listing(host->iterate()), Entries({{"Daten", dk_share}, {kLargeUtf8, dk_share}}));
  EXPECT_EQ(logon.lines.prompts,
            std::vector<std::string>({std::to_string(dk_host) + " SAMBAHOST "}));
  EXPECT_EQ(Listing(share->iterate()), Entries({{"a", et_regular}}));
  EXPECT_EQ(logon.lines.prompts.size(), 1u);
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
