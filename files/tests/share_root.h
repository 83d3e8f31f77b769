#pragma once
// A system root for the share browser's tests: the fake share program (netmnt_fake.sh) at
// bin/netmnt, "/dev/null" linked in, the folders the browser writes (tmp, var/run, mnt, etc) and
// the interface list of proc/net/dev. The root is set for the test's life.

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "files/samba_browser.h"
#include "testing/temp_dir.h"

class ShareRoot {
 public:
  // Lists the interfaces in proc/net/dev, beside "lo".
  explicit ShareRoot(const std::vector<std::string>& interfaces = {"eth0"});
  ~ShareRoot();

  std::string Path(const std::string& relative) const { return root_ + "/" + relative; }
  // Adds a scenario line: command, its first argument or "*", and an output line or "exit=N".
  void AddAnswer(const std::string& command, const std::string& key, const std::string& line);
  struct Answer {
    std::string command, key, line;
  };
  void AddAnswers(const std::vector<Answer>& answers);
  // The argument lines of the share program's runs so far ("argv masters", ...), and the whole
  // log with the environment and standard input of each run.
  std::vector<std::string> Runs() const;
  std::string Log() const;
  // Posts a message to the event socket as the given user (empty: this process's user); false
  // when the connection failed.
  bool PostEvent(const std::string& message, const std::string& asUser = {}) const;

 private:
  vtest::TempDir scratch_;  // names the test's place
  std::string root_;        // short enough for the event socket's address
};

// Loads the message catalogue once: the disk-name code page (437) comes from it.
void LoadShareCatalogue();
// Polls the condition until it holds or the time is up; its last answer.
bool WaitUntil(const std::function<bool()>& condition,
               std::chrono::milliseconds limit = std::chrono::seconds(10));
// Lines of a text, without their newlines.
std::vector<std::string> TextLines(const std::string& text);

// A browser whose logon prompt sets the next credentials of a list, declining when none is left.
class PromptingBrowser : public SambaBrowser {
 public:
  bool PromptLogon(HostInfo* host, const Processor::String& share) override;
  std::vector<std::pair<std::string, std::string>> answers;  // user, password
  std::vector<std::string> prompts;                          // the share names asked for
};

std::string Utf8(const Processor::String& text);
