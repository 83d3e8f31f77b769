#pragma once
// Stand-ins for screen start-up's devices. FakeFrameBuffer: memory with settable fixed and
// variable information and the captured colour map. FakeConsole: records the KD and VT requests
// and the terminal attributes (refusing the requests a test names) and hands out a pipe whose
// write end sends key bytes. Both keep the console's own state, so a test sees what close put back.

#include <fcntl.h>
#include <linux/fb.h>
#include <linux/kd.h>
#include <linux/vt.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "graphics/console_io.h"
#include "graphics/frame_buffer_io.h"

namespace grtest {

class FakeFrameBuffer : public GrFrameBufferIo {
 public:
  static constexpr int kHandle = 77;

  // A packed mode with rows `padding` bytes longer than the visible width.
  void setMode(int width, int height, int bitsPerPixel, int red, int green, int blue,
               int padding = 8) {
    variable = fb_var_screeninfo{};
    variable.xres = uint32_t(width);
    variable.yres = uint32_t(height);
    variable.bits_per_pixel = uint32_t(bitsPerPixel);
    variable.red.length = uint32_t(red);
    variable.green.length = uint32_t(green);
    variable.blue.length = uint32_t(blue);
    fixed = fb_fix_screeninfo{};
    fixed.line_length = uint32_t(width * bitsPerPixel / 8 + padding);
    fixed.smem_len = fixed.line_length * uint32_t(height);
    memory.assign(fixed.smem_len, 0);
  }

  int open(const char* path) override {
    opened.push_back(path);
    // A screen open tries the device paths from the first: a refused open refuses them all.
    if (path == std::string(kFirstPath)) {
      refusing_ = refusedScreenOpens > 0;
      if (refusing_) --refusedScreenOpens;
    }
    if (refusing_ || path != acceptedPath) return errno = ENOENT, -1;
    ++openHandles;
    return kHandle;
  }
  void close(int handle) override {
    if (handle == kHandle) --openHandles;
  }
  bool enablePorts() override { return true; }
  bool readFixed(int, fb_fix_screeninfo& out) override {
    if (refuseFixed) return errno = EINVAL, false;
    out = fixed;
    return true;
  }
  bool readVariable(int, fb_var_screeninfo& out) override {
    if (refuseVariable) return errno = EINVAL, false;
    out = variable;
    return true;
  }
  bool putColourMap(int, const fb_cmap& map) override {
    ++colourMapCalls;
    mapStart = map.start;
    red.assign(map.red, map.red + map.len);
    green.assign(map.green, map.green + map.len);
    blue.assign(map.blue, map.blue + map.len);
    return true;
  }
  uint8_t* map(int, size_t length) override {
    if (refuseMap || length > memory.size()) return errno = ENOMEM, nullptr;
    ++mappings;
    return memory.data();
  }
  void unmap(uint8_t*, size_t) override { --mappings; }

  fb_fix_screeninfo fixed{};
  fb_var_screeninfo variable{};
  std::vector<uint8_t> memory;
  static constexpr const char* kFirstPath = "/dev/fb0";
  std::string acceptedPath = kFirstPath;
  // Screen opens that find no device (and fail without a message) before one succeeds.
  int refusedScreenOpens = 0;
  std::vector<std::string> opened;
  bool refuseFixed = false;
  bool refuseVariable = false;
  bool refuseMap = false;
  int openHandles = 0;
  int mappings = 0;
  int colourMapCalls = 0;
  uint32_t mapStart = 0;
  std::vector<uint16_t> red, green, blue;

 private:
  bool refusing_ = false;
};

class FakeConsole : public GrConsoleIo {
 public:
  struct Request {
    unsigned long request;
    intptr_t value;
  };

  FakeConsole() {
    attributes.c_iflag = ICRNL | IXON;
    attributes.c_oflag = OPOST | ONLCR;
    attributes.c_cflag = CS8 | CREAD | HUPCL;
    attributes.c_lflag = ICANON | ECHO | ISIG;
    cfsetispeed(&attributes, B38400);
    cfsetospeed(&attributes, B38400);
    savedAttributes = attributes;
  }
  ~FakeConsole() override {
    if (keys[0] >= 0) ::close(keys[0]);
    if (keys[1] >= 0) ::close(keys[1]);
  }

  int open(const char* path) override {
    const std::lock_guard lock(mutex);
    opened.push_back(path);
    if (path != acceptedPath || keys[0] >= 0 || pipe2(keys, O_CLOEXEC) != 0) return -1;
    return keys[0];
  }
  void close(int handle) override {
    const std::lock_guard lock(mutex);
    if (handle != keys[0]) return;
    ::close(keys[0]);
    keys[0] = -1;
    ++closes;
  }
  int control(int, unsigned long request, intptr_t argument) override {
    const std::lock_guard lock(mutex);
    if (refused.count(request)) return errno = EPERM, -1;
    intptr_t value = argument;
    switch (request) {
      case KDGKBMODE:
        *reinterpret_cast<int*>(argument) = keyboardMode;
        break;
      case KDSKBMODE:
        keyboardMode = int(argument);
        break;
      case KDGETMODE:
        *reinterpret_cast<int*>(argument) = displayMode;
        break;
      case KDSETMODE:
        displayMode = int(argument);
        break;
      case KDGKBLED:
        *reinterpret_cast<char*>(argument) = char(leds);
        break;
      case KDSKBLED:
        leds = int(argument);
        break;
      case VT_GETMODE:
        *reinterpret_cast<vt_mode*>(argument) = terminalMode;
        break;
      case VT_SETMODE:
        terminalMode = *reinterpret_cast<const vt_mode*>(argument);
        value = terminalMode.mode | terminalMode.relsig << 8 | terminalMode.acqsig << 16;
        break;
    }
    if (request != KDGKBLED && request != KDSKBLED) requests.push_back({request, value});
    return 0;
  }
  bool getAttributes(int, termios& out) override {
    const std::lock_guard lock(mutex);
    out = attributes;
    return true;
  }
  bool setAttributes(int, const termios& in) override {
    const std::lock_guard lock(mutex);
    attributes = in;
    ++attributeChanges;
    return true;
  }

  // A short write can only mean the pipe broke: the program stops rather than lose keys.
  void sendKeys(const std::vector<uint8_t>& bytes) {
    if (write(keys[1], bytes.data(), bytes.size()) == ssize_t(bytes.size())) return;
    std::fprintf(stderr, "FakeConsole::sendKeys: the pipe did not take %zu bytes\n", bytes.size());
    std::abort();
  }
  // Key bytes not yet read.
  int pending() {
    int count = 0;
    return ioctl(keys[1], FIONREAD, &count) == 0 ? count : -1;
  }
  // The values given to `request`, in order.
  std::vector<intptr_t> valuesOf(unsigned long request) {
    const std::lock_guard lock(mutex);
    std::vector<intptr_t> values;
    for (const Request& r : requests) {
      if (r.request == request) values.push_back(r.value);
    }
    return values;
  }
  bool restored() {
    const std::lock_guard lock(mutex);
    return keyboardMode == K_XLATE && displayMode == KD_TEXT && terminalMode.mode == VT_AUTO &&
           std::memcmp(&attributes, &savedAttributes, sizeof attributes) == 0 && keys[0] < 0;
  }

  std::mutex mutex;
  std::string acceptedPath = "/dev/tty0";
  std::vector<std::string> opened;
  std::set<unsigned long> refused;
  std::vector<Request> requests;
  termios attributes{};
  termios savedAttributes{};
  int attributeChanges = 0;
  int keyboardMode = K_XLATE;
  int displayMode = KD_TEXT;
  int leds = 0;
  vt_mode terminalMode{VT_AUTO, 0, 0, 0, 0};
  int keys[2] = {-1, -1};
  int closes = 0;
};

}  // namespace grtest
