#pragma once
// The one way to the VGA graphics controller and the planar video memory: 16-bit writes to the
// controller's index port (index in the low byte, value in the high byte) and byte accesses to
// the mapped planes, whose reads load the controller's latches. The real access needs the port
// permission that screen start-up asks for; tests put a model of the controller in its place.
// Only touched inside a paint or by the pointer code, under the screen mutex.

#include <cstddef>
#include <cstdint>

class GrVgaIo {
 public:
  virtual ~GrVgaIo() = default;
  virtual void writeRegister(uint16_t word) = 0;
  // Byte `offset` of the frame buffer.
  virtual uint8_t read(size_t offset) = 0;
  virtual void write(size_t offset, uint8_t value) = 0;
  // `count` bytes from `offset`, each written without a read first.
  virtual void writeBlock(size_t offset, size_t count, uint8_t value) = 0;
};

// Port 0x3CE and the frame buffer of grScreen.
class GrVgaPorts : public GrVgaIo {
 public:
  // Asks for the permission of ports 0x3CE and 0x3CF; false when it is refused.
  static bool enable();
  void writeRegister(uint16_t word) override;
  uint8_t read(size_t offset) override;
  void write(size_t offset, uint8_t value) override;
  void writeBlock(size_t offset, size_t count, uint8_t value) override;
};

// The access in use: the real ports unless a test set another; the caller keeps it alive.
GrVgaIo& GrVga();
void GrSetVga(GrVgaIo* io);

// Graphics-controller register indexes and the values the planar context writes.
namespace GrVgaRegister {
constexpr uint8_t kEnableSetReset = 1;
constexpr uint8_t kFunction = 3;
constexpr uint8_t kMode = 5;
constexpr uint8_t kBitMask = 8;
constexpr uint8_t kReplace = 0x00;
constexpr uint8_t kXor = 0x18;
constexpr uint16_t word(uint8_t index, uint8_t value) { return uint16_t(index | value << 8); }
}  // namespace GrVgaRegister
