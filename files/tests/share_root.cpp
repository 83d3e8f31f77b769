#include "files/tests/share_root.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <thread>

#include "core/message_catalogue.h"
#include "core/system_root.h"
#include "testing/checker.h"

namespace fs = std::filesystem;

namespace {

// A Unix socket address holds at most 107 bytes of path.
constexpr size_t kSocketPathLimit = 107;
constexpr char kSocketPath[] = "/tmp/dhcp_handler";

// A new directory beside the test's scratch directory, or under the system's temporary folder
// when the build tree lies too deep for the event socket's path.
std::string MakeShortRoot(const std::string& scratch) {
  const std::string inBuild = fs::path(scratch).parent_path() / "sb-XXXXXX";
  std::string pattern = inBuild.size() + sizeof kSocketPath <= kSocketPathLimit
                            ? inBuild
                            : (fs::temp_directory_path() / "velmora-sb-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed: " + pattern);
  return pattern;
}

std::string NetDevText(const std::vector<std::string>& interfaces) {
  std::string text =
      "Inter-|   Receive                                                |  Transmit\n"
      " face |bytes    packets errs drop fifo frame compressed multicast|bytes    packets errs "
      "drop fifo colls carrier compressed\n"
      "    lo:    1000      10    0    0    0     0          0         0     1000      10    0 "
      "   0    0     0       0          0\n";
  int n = 1;
  for (const std::string& name : interfaces) {
    text += "  " + name + ":";
    for (int i = 0; i < 16; ++i) text += " " + std::to_string(n * 100 + i);
    text += "\n";
    ++n;
  }
  return text;
}

}  // namespace

ShareRoot::ShareRoot(const std::vector<std::string>& interfaces)
    : root_(MakeShortRoot(scratch_.path())) {
  for (const char* folder : {"bin", "dev", "tmp", "var/run", "mnt", "etc", "proc/net", "srv"})
    fs::create_directories(Path(folder));
  fs::copy_file(fs::path(VELMORA_NETMNT_FAKE), Path("bin/netmnt"));
  fs::create_symlink("/dev/null", Path("dev/null"));
  vtest::WriteFileBytes(Path("proc/net/dev"), NetDevText(interfaces));
  Processor::SetSystemRoot(root_);
  LoadShareCatalogue();
}

ShareRoot::~ShareRoot() {
  Processor::SetSystemRoot("");
  std::error_code ignored;
  fs::remove_all(root_, ignored);
}

void ShareRoot::AddAnswer(const std::string& command, const std::string& key,
                          const std::string& line) {
  const std::string path = Path("netmnt.scenario");
  vtest::WriteFileBytes(path,
                        vtest::ReadFileBytes(path) + command + "\t" + key + "\t" + line + "\n");
}

void ShareRoot::AddAnswers(const std::vector<Answer>& answers) {
  for (const Answer& answer : answers) AddAnswer(answer.command, answer.key, answer.line);
}

std::string ShareRoot::Log() const { return vtest::ReadFileBytes(Path("netmnt.log")); }

std::vector<std::string> ShareRoot::Runs() const {
  std::vector<std::string> runs;
  for (const std::string& line : TextLines(Log()))
    if (line.rfind("argv ", 0) == 0) runs.push_back(line);
  return runs;
}

bool ShareRoot::PostEvent(const std::string& message, const std::string& asUser) const {
  std::vector<std::string> argv{"socat", "-u", "-", "UNIX-CONNECT:" + Path("tmp/dhcp_handler")};
  if (!asUser.empty())
    argv.insert(argv.begin(),
                {"setpriv", "--reuid=" + asUser, "--regid=" + asUser, "--clear-groups"});
  return vtest::RunChecker(argv, message, 20).exit_code == 0;
}

void LoadShareCatalogue() {
  static const bool loaded = LoadMessageCatalogFile(VELMORA_MESSAGE_CATALOGUE);
  ASSERT_TRUE(loaded);
}

bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < deadline) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return condition();
}

std::vector<std::string> TextLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

bool PromptingBrowser::PromptLogon(HostInfo* host, const Processor::String& share) {
  prompts.push_back(Utf8(share));
  if (answers.empty()) return false;
  const auto [user, password] = answers.front();
  answers.erase(answers.begin());
  const Processor::String userText = Processor::String::fromUTF8(user);
  const Processor::String passwordText = Processor::String::fromUTF8(password);
  SetCredentials(host, &userText, &passwordText);
  return true;
}

std::string Utf8(const Processor::String& text) {
  std::string out;
  return text.toUTF8String(out);
}
