// The medium's self-check payload: it reports what the guest offers the graphics layer (the
// frame buffer's fixed and variable information, key bytes in K_MEDIUMRAW, gpm packets, console
// switching under VT_PROCESS, the disks' sizes and sector sizes) as "@@" lines on the console and
// draws colour bars with a diagonal that the driver compares with a golden picture. It uses no
// project library, so it boots before anything else of the program exists.
//
// Order: report the mode and the disks, switch to console 2 and back, draw, then print every key
// byte and gpm packet until Esc is released.

#include <fcntl.h>
#include <linux/fb.h>
#include <linux/fs.h>
#include <linux/kd.h>
#include <linux/vt.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <termios.h>
#include <unistd.h>

#include <dirent.h>
#include <cerrno>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

namespace {

constexpr int kSwitchSignal = SIGUSR2;
constexpr unsigned char kEscRelease = 0x81;

struct Rgb {
  unsigned char r, g, b;
};

// Must match the golden pictures of the driver's tests.
constexpr Rgb kBars[8] = {{255, 255, 255}, {255, 255, 0}, {0, 255, 255}, {0, 255, 0},
                          {255, 0, 255},   {255, 0, 0},   {0, 0, 255},   {0, 0, 0}};
constexpr Rgb kDiagonal = {128, 128, 128};
constexpr int kDiagonalIndex = 8;

volatile sig_atomic_t g_console = -1;
volatile sig_atomic_t g_active = 1;
volatile sig_atomic_t g_redraw = 0;

void Say(const char* format, ...) __attribute__((format(printf, 1, 2)));
void Say(const char* format, ...) {
  char line[256];
  va_list args;
  va_start(args, format);
  vsnprintf(line, sizeof line, format, args);
  va_end(args);
  std::printf("@@ %s\n", line);
  std::fflush(stdout);
}

// Runs on the main thread by signal: release or take back the display, as the kernel asks.
void OnConsoleSwitch(int) {
  static const char kRelease[] = "@@ vt release\n";
  static const char kAcquire[] = "@@ vt acquire\n";
  if (g_active) {
    ioctl(g_console, VT_RELDISP, 1);
    g_active = 0;
    (void)!write(STDOUT_FILENO, kRelease, sizeof kRelease - 1);
  } else {
    ioctl(g_console, VT_RELDISP, VT_ACKACQ);
    g_active = 1;
    g_redraw = 1;
    (void)!write(STDOUT_FILENO, kAcquire, sizeof kAcquire - 1);
  }
}

struct Screen {
  int fd = -1;
  fb_fix_screeninfo fix{};
  fb_var_screeninfo var{};
  unsigned char* pixels = nullptr;
};

bool OpenScreen(Screen& screen) {
  screen.fd = open("/dev/fb0", O_RDWR);
  if (screen.fd < 0 || ioctl(screen.fd, FBIOGET_FSCREENINFO, &screen.fix) != 0 ||
      ioctl(screen.fd, FBIOGET_VSCREENINFO, &screen.var) != 0) {
    Say("FAIL frame buffer: %s", std::strerror(errno));
    return false;
  }
  const fb_fix_screeninfo& f = screen.fix;
  const fb_var_screeninfo& v = screen.var;
  Say("fix id=%.16s smem_len=%u line_length=%u type=%u visual=%u", f.id, f.smem_len, f.line_length,
      f.type, f.visual);
  Say("var %ux%u virtual=%ux%u bpp=%u red=%u/%u green=%u/%u blue=%u/%u", v.xres, v.yres,
      v.xres_virtual, v.yres_virtual, v.bits_per_pixel, v.red.offset, v.red.length, v.green.offset,
      v.green.length, v.blue.offset, v.blue.length);
  void* map = mmap(nullptr, f.smem_len, PROT_READ | PROT_WRITE, MAP_SHARED, screen.fd, 0);
  if (map == MAP_FAILED) {
    Say("FAIL mapping the frame buffer: %s", std::strerror(errno));
    return false;
  }
  screen.pixels = static_cast<unsigned char*>(map);
  return true;
}

std::uint32_t Field(unsigned char value, const fb_bitfield& field) {
  return static_cast<std::uint32_t>(value >> (8 - field.length)) << field.offset;
}

// The palette holds the bars in entries 0-7 and the diagonal's grey in entry 8.
void SetPalette(const Screen& screen) {
  std::uint16_t red[9], green[9], blue[9];
  for (int i = 0; i < 9; ++i) {
    const Rgb c = i < 8 ? kBars[i] : kDiagonal;
    red[i] = static_cast<std::uint16_t>(c.r * 0x101);
    green[i] = static_cast<std::uint16_t>(c.g * 0x101);
    blue[i] = static_cast<std::uint16_t>(c.b * 0x101);
  }
  fb_cmap cmap{0, 9, red, green, blue, nullptr};
  if (ioctl(screen.fd, FBIOPUTCMAP, &cmap) != 0) Say("FAIL FBIOPUTCMAP: %s", std::strerror(errno));
}

std::uint32_t PixelValue(const Screen& screen, int index) {
  if (screen.fix.visual == FB_VISUAL_PSEUDOCOLOR) return static_cast<std::uint32_t>(index);
  const Rgb c = index < 8 ? kBars[index] : kDiagonal;
  const fb_var_screeninfo& v = screen.var;
  return Field(c.r, v.red) | Field(c.g, v.green) | Field(c.b, v.blue);
}

void PutPixel(const Screen& screen, unsigned x, unsigned y, std::uint32_t value) {
  const unsigned bytes = screen.var.bits_per_pixel / 8;
  unsigned char* at = screen.pixels + y * screen.fix.line_length + x * bytes;
  for (unsigned i = 0; i < bytes; ++i) at[i] = static_cast<unsigned char>(value >> (8 * i));
}

void Draw(const Screen& screen) {
  const unsigned width = screen.var.xres, height = screen.var.yres;
  if (screen.fix.visual == FB_VISUAL_PSEUDOCOLOR) SetPalette(screen);
  for (unsigned y = 0; y < height; ++y) {
    for (unsigned x = 0; x < width; ++x) {
      PutPixel(screen, x, y, PixelValue(screen, static_cast<int>(x * 8 / width)));
    }
  }
  for (unsigned y = 0; y < height; ++y) {
    PutPixel(screen, y * (width - 1) / (height - 1), y, PixelValue(screen, kDiagonalIndex));
  }
  // DRM frame buffers copy to the display only when told to.
  fsync(screen.fd);
  Say("drawn %ux%u bpp=%u", width, height, screen.var.bits_per_pixel);
}

void ReportDisks() {
  DIR* dir = opendir("/sys/block");
  if (!dir) return;
  while (dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name.rfind("vd", 0) != 0 && name.rfind("sd", 0) != 0) continue;
    const int fd = open(("/dev/" + name).c_str(), O_RDONLY);
    unsigned long long size = 0;
    int sector = 0;
    if (fd < 0 || ioctl(fd, BLKGETSIZE64, &size) != 0 || ioctl(fd, BLKSSZGET, &sector) != 0) {
      Say("FAIL disk %s: %s", name.c_str(), std::strerror(errno));
    } else {
      Say("disk %s size=%llu sector=%d", name.c_str(), size, sector);
    }
    if (fd >= 0) close(fd);
  }
  closedir(dir);
}

struct Console {
  int fd = -1;
  int own = 0;
  long keyboard_mode = K_XLATE;
  termios terminal{};
};

bool TakeConsole(Console& console) {
  console.fd = open("/dev/tty0", O_RDWR);
  vt_stat state{};
  if (console.fd < 0 || ioctl(console.fd, VT_GETSTATE, &state) != 0) {
    Say("FAIL console: %s", std::strerror(errno));
    return false;
  }
  console.own = state.v_active;
  g_console = console.fd;
  ioctl(console.fd, KDGKBMODE, &console.keyboard_mode);
  tcgetattr(console.fd, &console.terminal);
  termios raw = console.terminal;
  cfmakeraw(&raw);
  tcsetattr(console.fd, TCSANOW, &raw);
  if (ioctl(console.fd, KDSKBMODE, K_MEDIUMRAW) != 0) Say("FAIL K_MEDIUMRAW");
  if (ioctl(console.fd, KDSETMODE, KD_GRAPHICS) != 0) Say("FAIL KD_GRAPHICS");
  struct sigaction action {};
  action.sa_handler = OnConsoleSwitch;
  sigaction(kSwitchSignal, &action, nullptr);
  vt_mode mode{};
  mode.mode = VT_PROCESS;
  mode.relsig = kSwitchSignal;
  mode.acqsig = kSwitchSignal;
  if (ioctl(console.fd, VT_SETMODE, &mode) != 0) Say("FAIL VT_SETMODE");
  Say("console tty%d", console.own);
  return true;
}

void ReleaseConsole(const Console& console) {
  vt_mode mode{};
  mode.mode = VT_AUTO;
  ioctl(console.fd, VT_SETMODE, &mode);
  ioctl(console.fd, KDSETMODE, KD_TEXT);
  ioctl(console.fd, KDSKBMODE, console.keyboard_mode);
  tcsetattr(console.fd, TCSANOW, &console.terminal);
}

bool WaitUntilActive(int active, int tenths) {
  for (; tenths > 0 && g_active != active; --tenths) {
    timespec pause{0, 100'000'000};
    nanosleep(&pause, nullptr);
  }
  return g_active == active;
}

void SwitchAwayAndBack(const Console& console) {
  ioctl(console.fd, VT_ACTIVATE, 2);
  if (!WaitUntilActive(0, 30)) Say("FAIL no release signal");
  ioctl(console.fd, VT_ACTIVATE, console.own);
  if (!WaitUntilActive(1, 30)) Say("FAIL no acquire signal");
}

// Prints key bytes and gpm packets until Esc is released.
void ReportInput(const Console& console, const Screen& screen) {
  const int mouse = open("/dev/gpmdata", O_RDONLY | O_NONBLOCK);
  unsigned char packet[5];
  unsigned filled = 0;
  for (;;) {
    if (g_redraw) {
      g_redraw = 0;
      Draw(screen);
    }
    pollfd fds[2] = {{console.fd, POLLIN, 0}, {mouse, POLLIN, 0}};
    if (poll(fds, mouse >= 0 ? 2 : 1, 1000) <= 0) continue;
    unsigned char byte;
    if ((fds[0].revents & POLLIN) && read(console.fd, &byte, 1) == 1) {
      Say("key %02x", byte);
      if (byte == kEscRelease) break;
    }
    if (mouse >= 0 && (fds[1].revents & POLLIN)) {
      const ssize_t got = read(mouse, packet + filled, sizeof packet - filled);
      if (got > 0) filled += static_cast<unsigned>(got);
      if (filled == sizeof packet) {
        filled = 0;
        const auto s = [&](int i) { return static_cast<int>(static_cast<signed char>(packet[i])); };
        Say("gpm %02x dx=%d dy=%d", packet[0], s(1) + s(3), s(2) + s(4));
      }
    }
  }
  if (mouse >= 0) close(mouse);
}

}  // namespace

int main() {
  Screen screen;
  if (!OpenScreen(screen)) return 2;
  ReportDisks();
  Console console;
  if (!TakeConsole(console)) return 3;
  SwitchAwayAndBack(console);
  Draw(screen);
  g_redraw = 0;
  ReportInput(console, screen);
  ReleaseConsole(console);
  return 0;
}
