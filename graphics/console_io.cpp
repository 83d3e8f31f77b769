#include "graphics/console_io.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "core/system_root.h"

namespace {

GrConsoleDevice console_device;
GrConsoleIo* current_console = &console_device;

// A program name never reaches a shell, so nothing in it is interpreted.
bool runProgram(const char* program) {
  const std::string path = Processor::SystemPath(std::string("/sbin/") + program);
  char* const arguments[] = {const_cast<char*>(path.c_str()), nullptr};
  const pid_t child = fork();
  if (child < 0) return false;
  if (child == 0) {
    execv(path.c_str(), arguments);
    _exit(127);
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return false;
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

GrCommandRunner runner = runProgram;

}  // namespace

int GrConsoleDevice::open(const char* path) {
  return ::open(Processor::SystemPath(path).c_str(), O_RDONLY | O_CLOEXEC);
}

void GrConsoleDevice::close(int handle) { ::close(handle); }

int GrConsoleDevice::control(int handle, unsigned long request, intptr_t argument) {
  return ioctl(handle, request, argument);
}

bool GrConsoleDevice::getAttributes(int handle, termios& attributes) {
  return tcgetattr(handle, &attributes) == 0;
}

bool GrConsoleDevice::setAttributes(int handle, const termios& attributes) {
  return tcsetattr(handle, TCSANOW, &attributes) == 0;
}

GrConsoleIo& GrConsole() { return *current_console; }

void GrSetConsole(GrConsoleIo* io) { current_console = io ? io : &console_device; }

void GrSetCommandRunner(GrCommandRunner newRunner) {
  runner = newRunner ? newRunner : runProgram;
}

bool GrRunCommand(const char* program) { return runner(program); }
