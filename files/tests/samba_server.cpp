#include "files/tests/samba_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "testing/checker.h"
#include "testing/machine_needs.h"

namespace fs = std::filesystem;

namespace {

// smbd's own folders; the last is named "... dir" in its configuration, the others "... directory".
constexpr const char* kFolders[] = {"private", "lock", "state", "cache", "pid", "ncalrpc"};

constexpr const char* kShares[] = {"Daten",
                                   "Gr\xC3\xB6\xC3\x9F"
                                   "e",
                                   "Archiv"};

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

// The name of an entry line of smbclient's "ls": two blanks, the name, blanks, the attribute
// letters, blanks, the size, two blanks and a 24-character date; empty for other lines.
std::string ListedName(const std::string& line) {
  constexpr size_t kDate = 24;
  if (line.size() < kDate + 4 || line.compare(0, 2, "  ") != 0) return {};
  size_t end = line.size() - kDate;
  auto skip = [&](auto wanted) {
    const size_t before = end;
    while (end > 2 && wanted(line[end - 1])) --end;
    return end != before;
  };
  if (!skip([](char c) { return c == ' '; }) ||
      !skip([](char c) { return c >= '0' && c <= '9'; }) || !skip([](char c) { return c == ' '; }))
    return {};
  skip([](char c) { return c >= 'A' && c <= 'Z'; });
  if (!skip([](char c) { return c == ' '; })) return {};
  return line.substr(2, end - 2);
}

}  // namespace

SambaServer::SambaServer(const ShareRoot& root)
    : dir_(root.Path("smb")), port_(FreeLoopbackPort()) {
  for (const char* folder : kFolders) fs::create_directories(dir_ + "/" + folder);
  for (const char* share : kShares) fs::create_directories(root.Path(std::string("srv/") + share));
  const std::string config = dir_ + "/smb.conf";
  vtest::WriteFileBytes(config, Configuration(root));
  const vtest::CheckerResult user =
      vtest::RunChecker({"pdbedit", "-s", config, "-a", "-u", "root", "-t"},
                        std::string(kSambaPassword) + "\n" + kSambaPassword + "\n");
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

SambaServer::~SambaServer() {
  if (pid_ <= 0) return;
  kill(-pid_, SIGTERM);
  waitpid(pid_, nullptr, 0);
  const std::string helper = vtest::ReadFileBytes(dir_ + "/pid/samba-dcerpcd.pid");
  if (const pid_t group = pid_t(std::atol(helper.c_str())); group > 1) kill(-group, SIGTERM);
}

std::set<std::string> SambaServer::ClientListing() const {
  const vtest::CheckerResult listing =
      vtest::RunChecker({"smbclient", "-s", "/dev/null", "-p", std::to_string(port_), "-A",
                         AuthFile(), "-g", "-L", "127.0.0.1"});
  std::set<std::string> names;
  for (const std::string& line : TextLines(listing.out))
    if (line.rfind("Disk|", 0) == 0) names.insert(line.substr(5, line.find('|', 5) - 5));
  return names;
}

std::string SambaServer::Configuration(const ShareRoot& root) const {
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
  text += "[Archiv]\npath = " + root.Path("srv/Archiv") + "\nbrowseable = no\n";
  return text;
}

std::string SambaServer::AuthFile() const {
  const std::string auth = dir_ + "/auth";
  vtest::WriteFileBytes(auth, std::string("username = root\npassword = ") + kSambaPassword + "\n");
  return auth;
}

std::set<std::string> SambaServer::ClientFolder(const std::string& share,
                                                const std::string& folder) const {
  const vtest::CheckerResult listing =
      vtest::RunChecker({"smbclient", "-s", "/dev/null", "-p", std::to_string(port_), "-A",
                         AuthFile(), "//127.0.0.1/" + share, "-D", folder, "-c", "ls"});
  std::set<std::string> names;
  for (const std::string& line : TextLines(listing.out)) {
    const std::string name = ListedName(line);
    if (!name.empty() && name != "." && name != "..") names.insert(name);
  }
  return names;
}

std::string SambaSkipReason() {
  if (!vtest::HaveRoot()) return "bind mounts and smbd need root";
  if (!vtest::HaveTool("smbd") || !vtest::HaveTool("smbclient") || !vtest::HaveTool("pdbedit"))
    return "Samba is not installed";
  return {};
}
