#pragma once
// The one way to the frame-buffer device: open, the fixed and variable screen information, the
// colour map and the mapping. The real access resolves the device path through the system root;
// tests put a memory frame buffer with settable information in its place. GUI thread only.

#include <linux/fb.h>

#include <cstddef>
#include <cstdint>

class GrFrameBufferIo {
 public:
  virtual ~GrFrameBufferIo() = default;
  // A handle, or -1 with errno set. `path` is the absolute device path.
  virtual int open(const char* path) = 0;
  virtual void close(int handle) = 0;
  // Asks for the VGA graphics controller's ports; false when refused.
  virtual bool enablePorts() = 0;
  // False with errno set when the driver refuses.
  virtual bool readFixed(int handle, fb_fix_screeninfo& fixed) = 0;
  virtual bool readVariable(int handle, fb_var_screeninfo& variable) = 0;
  virtual bool putColourMap(int handle, const fb_cmap& map) = 0;
  // The whole memory, shared, for reading and writing; null with errno set on failure.
  virtual uint8_t* map(int handle, size_t length) = 0;
  virtual void unmap(uint8_t* at, size_t length) = 0;
};

// The device itself.
class GrFrameBufferDevice : public GrFrameBufferIo {
 public:
  int open(const char* path) override;
  void close(int handle) override;
  bool enablePorts() override;
  bool readFixed(int handle, fb_fix_screeninfo& fixed) override;
  bool readVariable(int handle, fb_var_screeninfo& variable) override;
  bool putColourMap(int handle, const fb_cmap& map) override;
  uint8_t* map(int handle, size_t length) override;
  void unmap(uint8_t* at, size_t length) override;
};

// The access in use: the device unless a test set another; the caller keeps it alive.
GrFrameBufferIo& GrFrameBuffer();
void GrSetFrameBuffer(GrFrameBufferIo* io);
