// Runs of the share program: a child process with its standard streams on pipes or "/dev/null".

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "core/system_root.h"
#include "files/samba_browser.h"

namespace {

constexpr size_t kReadBlock = 4096;

// Zero-terminated pointers into the strings, made before fork: the child may not allocate.
std::vector<char*> PointerVector(const std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  pointers.reserve(strings.size() + 1);
  for (const std::string& text : strings) pointers.push_back(const_cast<char*>(text.c_str()));
  pointers.push_back(nullptr);
  return pointers;
}

struct Pipe {
  int read = -1;
  int write = -1;
  bool Open() {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) return false;
    read = ends[0];
    write = ends[1];
    return true;
  }
  void Close() {
    if (read >= 0) close(read);
    if (write >= 0) close(write);
    read = write = -1;
  }
};

// In the child: the streams in place, every other descriptor closed, then the program.
[[noreturn]] void ExecChild(const char* path, char** argv, char** envp, const char* devNull,
                            int input, int output) {
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  const int null = open(devNull, O_RDWR);
  if (null < 0) _exit(127);
  if (dup2(input >= 0 ? input : null, 0) < 0 || dup2(output >= 0 ? output : null, 1) < 0 ||
      dup2(null, 2) < 0)
    _exit(127);
  close_range(3, ~0U, 0);
  execve(path, argv, envp);
  _exit(127);
}

void WriteAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // the program closed its input: it reads what it got
    done += size_t(n);
  }
}

// Every complete line of the output to the parser; an unterminated last line is dropped.
void ReadLines(int fd, const SambaBrowser::LineParser& parser) {
  std::string pending;
  char block[kReadBlock];
  for (;;) {
    const ssize_t n = read(fd, block, sizeof block);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    pending.append(block, size_t(n));
    size_t start = 0;
    for (size_t end; (end = pending.find('\n', start)) != std::string::npos; start = end + 1)
      parser(std::string_view(pending).substr(start, end - start));
    pending.erase(0, start);
  }
}

}  // namespace

pid_t SambaBrowser::RunHelper(const std::vector<std::string>& argv, const LineParser* parser,
                              const std::vector<std::string>* environment,
                              const std::string* input) {
  if (argv.empty()) return -1;
  if (parser || input) signal(SIGPIPE, SIG_IGN);
  const std::string path = Processor::SystemPath(argv[0]);
  const std::string devNull = Processor::SystemPath("/dev/null");
  std::vector<char*> args = PointerVector(argv);
  std::vector<char*> env = environment ? PointerVector(*environment) : std::vector<char*>{};
  char** envp = environment ? env.data() : environ;

  Pipe in, out;
  if ((input && !in.Open()) || (parser && !out.Open())) {
    in.Close();
    out.Close();
    return -1;
  }
  const pid_t pid = fork();
  if (pid == 0) ExecChild(path.c_str(), args.data(), envp, devNull.c_str(), in.read, out.write);
  if (in.read >= 0) close(in.read);
  if (out.write >= 0) close(out.write);
  in.read = out.write = -1;
  if (pid > 0 && input) WriteAll(in.write, *input);
  in.Close();
  if (pid > 0 && parser) ReadLines(out.read, *parser);
  out.Close();
  return pid < 0 ? -1 : pid;
}

int SambaBrowser::WaitHelper(pid_t pid) {
  if (pid == -1) return -1;
  int status = 0;
  pid_t done;
  do {
    done = waitpid(pid, &status, 0);
  } while (done < 0 && errno == EINTR);
  if (done < 0 || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}
