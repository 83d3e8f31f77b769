#pragma once
// The one way to the virtual console: open, the KD and VT requests, the terminal attributes and
// close. Key bytes are read from the returned handle with read(2) and poll(2), so a test's
// stand-in hands out a pipe and records the requests. The real access resolves the console path
// through the system root.

#include <termios.h>

#include <cstdint>

class GrConsoleIo {
 public:
  virtual ~GrConsoleIo() = default;
  // Opens `path` (absolute) for reading only: a handle, or -1.
  virtual int open(const char* path) = 0;
  virtual void close(int handle) = 0;
  // An ioctl whose argument is a value or, for the requests that read or fill a record, a
  // pointer to it. -1 with errno set when refused.
  virtual int control(int handle, unsigned long request, intptr_t argument) = 0;
  virtual bool getAttributes(int handle, termios& attributes) = 0;
  // Applied at once.
  virtual bool setAttributes(int handle, const termios& attributes) = 0;
};

class GrConsoleDevice : public GrConsoleIo {
 public:
  int open(const char* path) override;
  void close(int handle) override;
  int control(int handle, unsigned long request, intptr_t argument) override;
  bool getAttributes(int handle, termios& attributes) override;
  bool setAttributes(int handle, const termios& attributes) override;
};

// The access in use: the console unless a test set another; the caller keeps it alive.
GrConsoleIo& GrConsole();
void GrSetConsole(GrConsoleIo* io);

// How the layer runs a system program ("halt"): the program of that name in /sbin, resolved
// through the system root and executed without a shell; the caller waits for it. True when it
// ran and exited with status 0. Tests put a recorder in its place (none restores the real one).
using GrCommandRunner = bool (*)(const char* program);
void GrSetCommandRunner(GrCommandRunner runner);
bool GrRunCommand(const char* program);
