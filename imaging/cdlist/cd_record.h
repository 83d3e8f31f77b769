#pragma once
// Runs the recorder programs ("cdrecord", "readcd") as child processes with pipes and scans their
// text output. Everything run through one object is kept in one transcript: a line
// "$ <path> <args>" per run, then the program's output as it arrives; the scanner works inside it.
//
// Text mode merges standard error into the output; raw mode sends it to /dev/null and collects
// the output whole in Finish; feed mode gives the child a standard input pipe (WriteInput) and
// drains its output on a runner thread of its own, which owns the scan state until Finish.
// Nothing here has a time-out: every wait lasts until the program ends or closes its output.

#include <sys/types.h>

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace Processor {
class Thread;
}

namespace backupmedia {

class CDRecord {
 public:
  enum Mode : uint32_t { kText = 0, kFeed = 1, kRaw = 2 };

  CDRecord();
  // Finishes a running program: closes its input and waits for it.
  virtual ~CDRecord();
  CDRecord(const CDRecord&) = delete;
  CDRecord& operator=(const CDRecord&) = delete;

  // Starts programDirectory + arguments[0] with the arguments (argument 0 the bare name).
  // Refused while a child or runner thread of this object exists.
  bool Run(std::vector<std::string> arguments, uint32_t mode);
  // One write of the whole block to the child's input; true when every byte was taken.
  bool WriteInput(const void* data, size_t length);
  // Ends the run; true when the program exited with status 0.
  bool Finish();
  // Drains the output into the transcript. Overridden to watch a burn's output as it comes.
  virtual void ReadAll();

  const std::string& output() const { return output_; }
  // "/bin/" or "/usr/bin/", chosen at the first start; empty before.
  const std::string& programDirectory() const { return programDirectory_; }

 protected:
  // Reaps the child; true when it exited with status 0. Puts the scan positions at the end.
  bool WaitChild();

  // The scanner, over the transcript.
  void ResetScan();
  // False at the end of the output; else the token starts at the cursor.
  bool NextToken();
  // Reads one more block of output; at its end sets endOfOutput and appends "\n".
  void Fill();
  // The next whole line from the cursor (without its "\n"), reading as much as it takes; false
  // at the end of the output.
  bool NextLine(std::string_view& line);

  // Cuts [begin, begin + length) of the transcript out again (raw data read back).
  void CutOutput(size_t begin, size_t length) { output_.erase(begin, length); }
  // Appends a block read from the output pipe; 0 at its end or on failure.
  size_t ReadBlock();

  std::string output_;
  size_t cursor_ = 0;
  size_t tokenStart_ = 0;
  bool endOfOutput_ = false;

 private:
  bool Start();
  bool StartFed();
  static int RunnerMain(void* self);
  // The runner thread is asked first: while it exists, the child's id belongs to it.
  bool Busy() const { return thread_ != nullptr || pid_ != -1; }
  void CloseInput();

  std::vector<std::string> arguments_;
  uint32_t mode_ = kText;
  std::string programDirectory_;
  int inputFd_ = -1;
  int outputFd_ = -1;
  pid_t pid_ = -1;
  bool started_ = false;
  bool* startTried_ = nullptr;  // the start handshake's flag, under startLock_
  int runnerResult_ = 1;
  std::unique_ptr<Processor::Thread> thread_;  // feed mode's runner
  std::mutex startLock_;
  std::condition_variable startSignal_;
};

}  // namespace backupmedia
