#include "imaging/cdlist/cd_record.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "core/system_root.h"
#include "core/thread.h"

namespace backupmedia {
namespace {

constexpr size_t kReadBlock = 4096;

void CloseIfOpen(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}

// In the child: the streams in place, every other descriptor closed, then the program. Only
// async-signal-safe calls: the parent has threads.
[[noreturn]] void ExecChild(const char* path, char** argv, int input, int output, int error) {
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  if (dup2(input, 0) < 0 || dup2(output, 1) < 0 || dup2(error, 2) < 0) _exit(127);
  close_range(3, ~0U, 0);
  execv(path, argv);
  const char* reason = strerrordesc_np(errno);
  if (write(2, path, strlen(path)) >= 0 && write(2, ": ", 2) >= 0 &&
      write(2, reason, strlen(reason)) >= 0)
    (void)!write(2, "\n", 1);
  _exit(127);
}

}  // namespace

CDRecord::CDRecord() = default;

CDRecord::~CDRecord() { Finish(); }

bool CDRecord::Run(std::vector<std::string> arguments, uint32_t mode) {
  if (Busy() || arguments.empty()) return false;
  arguments_ = std::move(arguments);
  mode_ = mode;
  if (!(mode & kFeed)) return Start();
  return StartFed();
}

bool CDRecord::StartFed() {
  std::unique_lock<std::mutex> hold(startLock_);
  started_ = false;
  bool tried = false;
  startTried_ = &tried;
  thread_ = Processor::CreateThread();
  if (thread_->Start(RunnerMain, this) != 0) {
    thread_.reset();
    return false;
  }
  startSignal_.wait(hold, [&] { return tried; });
  startTried_ = nullptr;
  arguments_.clear();
  mode_ = kText;
  return started_;
}

int CDRecord::RunnerMain(void* object) {
  auto* self = static_cast<CDRecord*>(object);
  const bool started = self->Start();
  {
    std::lock_guard<std::mutex> hold(self->startLock_);
    self->started_ = started;
    *self->startTried_ = true;
    self->startSignal_.notify_one();
  }
  int result = 1;
  if (started) {
    self->ReadAll();
    result = self->WaitChild() ? 0 : 1;
  }
  self->runnerResult_ = result;
  return result;
}

bool CDRecord::Start() {
  if (programDirectory_.empty()) {
    const bool inBin = access(Processor::SystemPath("/bin/cdrecord").c_str(), X_OK) == 0;
    programDirectory_ = inBin ? "/bin/" : "/usr/bin/";
  }
  const bool fed = mode_ & kFeed;
  const bool raw = mode_ & kRaw;
  const std::string devNull = Processor::SystemPath("/dev/null");
  int out[2] = {-1, -1};
  int in[2] = {-1, -1};
  int error = -1;
  int nullInput = -1;
  auto closeAll = [&] {
    for (int* fd : {&out[0], &out[1], &in[0], &in[1], &error, &nullInput}) CloseIfOpen(*fd);
  };
  if (pipe2(out, O_CLOEXEC) != 0) return false;
  if (raw && (error = open(devNull.c_str(), O_WRONLY | O_CLOEXEC)) < 0) {
    closeAll();
    return false;
  }
  if (fed) {
    // A child that dies while being fed must not end this program.
    signal(SIGPIPE, SIG_IGN);
    if (pipe2(in, O_CLOEXEC) != 0) {
      closeAll();
      return false;
    }
  } else if ((nullInput = open(devNull.c_str(), O_RDONLY | O_CLOEXEC)) < 0) {
    closeAll();
    return false;
  }

  const std::string path = Processor::SystemPath(programDirectory_ + arguments_[0]);
  output_ += "$ " + path;
  for (size_t i = 1; i < arguments_.size(); ++i) output_ += " " + arguments_[i];
  output_ += "\n";
  ResetScan();
  endOfOutput_ = raw;

  // Built before fork: the child may not allocate.
  std::vector<char*> argv;
  for (std::string& argument : arguments_) argv.push_back(argument.data());
  argv.push_back(nullptr);
  const int childInput = fed ? in[0] : nullInput;
  const int childError = raw ? error : out[1];
  const pid_t pid = fork();
  if (pid == 0) ExecChild(path.c_str(), argv.data(), childInput, out[1], childError);
  if (pid < 0) {
    closeAll();
    return false;
  }
  pid_ = pid;
  outputFd_ = out[0];
  inputFd_ = in[1];
  out[0] = in[1] = -1;
  closeAll();
  return true;
}

bool CDRecord::WriteInput(const void* data, size_t length) {
  if (inputFd_ < 0) return false;
  ssize_t written;
  do {
    written = write(inputFd_, data, length);
  } while (written < 0 && errno == EINTR);
  return written >= 0 && size_t(written) == length;
}

void CDRecord::CloseInput() { CloseIfOpen(inputFd_); }

bool CDRecord::Finish() {
  if (thread_) {
    CloseInput();
    thread_->Join();
    thread_.reset();
    return runnerResult_ == 0;
  }
  if (pid_ == -1) return false;
  CDRecord::ReadAll();
  return WaitChild();
}

size_t CDRecord::ReadBlock() {
  if (outputFd_ < 0) return 0;
  char block[kReadBlock];
  ssize_t n;
  do {
    n = read(outputFd_, block, sizeof block);
  } while (n < 0 && errno == EINTR);
  if (n <= 0) return 0;
  output_.append(block, size_t(n));
  return size_t(n);
}

void CDRecord::ReadAll() {
  while (ReadBlock() > 0) {
  }
}

bool CDRecord::WaitChild() {
  if (!endOfOutput_) output_ += "\n";
  int status = 0;
  pid_t done;
  do {
    done = waitpid(pid_, &status, 0);
  } while (done < 0 && errno == EINTR);
  const bool ok = done == pid_ && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  pid_ = -1;
  CloseIfOpen(outputFd_);
  ResetScan();
  return ok;
}

void CDRecord::ResetScan() {
  cursor_ = tokenStart_ = output_.size();
  endOfOutput_ = false;
}

bool CDRecord::NextToken() {
  if (endOfOutput_ && cursor_ >= output_.size()) return false;
  tokenStart_ = cursor_;
  return true;
}

void CDRecord::Fill() {
  if (endOfOutput_) return;
  if (ReadBlock() == 0) {
    endOfOutput_ = true;
    output_ += "\n";
  }
}

bool CDRecord::NextLine(std::string_view& line) {
  for (;;) {
    if (!NextToken()) return false;
    const size_t end = output_.find('\n', cursor_);
    if (end != std::string::npos) {
      line = std::string_view(output_).substr(cursor_, end - cursor_);
      cursor_ = end + 1;
      return true;
    }
    if (endOfOutput_) return false;
    Fill();
  }
}

}  // namespace backupmedia
