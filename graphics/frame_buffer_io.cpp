#include "graphics/frame_buffer_io.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <unistd.h>

#include "core/system_root.h"
#include "graphics/vga_io.h"

namespace {

GrFrameBufferDevice device;
GrFrameBufferIo* current = &device;

}  // namespace

int GrFrameBufferDevice::open(const char* path) {
  return ::open(Processor::SystemPath(path).c_str(), O_RDWR | O_CLOEXEC);
}

void GrFrameBufferDevice::close(int handle) { ::close(handle); }

bool GrFrameBufferDevice::enablePorts() { return GrVgaPorts::enable(); }

bool GrFrameBufferDevice::readFixed(int handle, fb_fix_screeninfo& fixed) {
  return ioctl(handle, FBIOGET_FSCREENINFO, &fixed) == 0;
}

bool GrFrameBufferDevice::readVariable(int handle, fb_var_screeninfo& variable) {
  return ioctl(handle, FBIOGET_VSCREENINFO, &variable) == 0;
}

bool GrFrameBufferDevice::putColourMap(int handle, const fb_cmap& map) {
  return ioctl(handle, FBIOPUTCMAP, &map) == 0;
}

uint8_t* GrFrameBufferDevice::map(int handle, size_t length) {
  void* at = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_SHARED, handle, 0);
  return at == MAP_FAILED ? nullptr : static_cast<uint8_t*>(at);
}

void GrFrameBufferDevice::unmap(uint8_t* at, size_t length) { munmap(at, length); }

GrFrameBufferIo& GrFrameBuffer() { return *current; }

void GrSetFrameBuffer(GrFrameBufferIo* io) { current = io ? io : &device; }
