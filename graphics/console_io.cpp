#include "graphics/console_io.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdlib>

#include "core/system_root.h"

namespace {

GrConsoleDevice console_device;
GrConsoleIo* current_console = &console_device;

void runThroughShell(const char* command) {
  // The result is not used: the machine is going down, or the user sees that it is not.
  if (std::system(command) != 0) return;
}

GrCommandRunner runner = runThroughShell;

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
  runner = newRunner ? newRunner : runThroughShell;
}

void GrRunCommand(const char* command) { runner(command); }
