#pragma once
// A model of the VGA graphics controller over four bit planes, for the planar context's tests:
// reads load the latches; writes in mode 2 (colour per plane through the bit mask), mode 1
// (latch copy) and mode 0 (set/reset) with the replace, AND, OR and XOR functions. It records
// every register word and yields the palette index of each pixel. Reads return the plane that
// the read map select register names; memory may reach past the visible lines.

#include <array>
#include <cstdint>
#include <vector>

#include "graphics/vga_io.h"

namespace grtest {

class VgaModel : public GrVgaIo {
 public:
  VgaModel(int width, int height, size_t extraBytes = 0)
      : width_(width), height_(height), lineLength_(width / 8) {
    for (auto& plane : planes_) plane.assign(size_t(lineLength_) * height + extraBytes, 0);
    registers_[GrVgaRegister::kEnableSetReset] = 0x0F;
    registers_[GrVgaRegister::kBitMask] = 0xFF;
  }

  void writeRegister(uint16_t word) override {
    words.push_back(word);
    registers_[word & 0x0F] = static_cast<uint8_t>(word >> 8);
  }
  uint8_t read(size_t offset) override {
    for (int p = 0; p < 4; ++p) latches_[p] = planes_[p].at(offset);
    return planes_[registers_[kReadMapSelect] & 3][offset];
  }
  void write(size_t offset, uint8_t value) override {
    const uint8_t mode = registers_[GrVgaRegister::kMode] & 3;
    const uint8_t function = (registers_[GrVgaRegister::kFunction] >> 3) & 3;
    const uint8_t mask = registers_[GrVgaRegister::kBitMask];
    for (int p = 0; p < 4; ++p) {
      uint8_t& target = planes_[p].at(offset);
      if (mode == 1) {
        target = latches_[p];
        continue;
      }
      uint8_t data = value;
      if (mode == 2 || ((registers_[GrVgaRegister::kEnableSetReset] >> p) & 1)) {
        const uint8_t bit = mode == 2 ? value : registers_[0];
        data = ((bit >> p) & 1) ? 0xFF : 0x00;
      }
      const uint8_t latch = latches_[p];
      const uint8_t result = function == 0   ? data
                             : function == 1 ? uint8_t(data & latch)
                             : function == 2 ? uint8_t(data | latch)
                                             : uint8_t(data ^ latch);
      target = static_cast<uint8_t>((result & mask) | (latch & ~mask));
    }
  }
  void writeBlock(size_t offset, size_t count, uint8_t value) override {
    for (size_t i = 0; i < count; ++i) write(offset + i, value);
  }

  int index(int x, int y) const {
    const size_t offset = size_t(y) * lineLength_ + size_t(x) / 8;
    int value = 0;
    for (int p = 0; p < 4; ++p) value |= ((planes_[p][offset] >> (7 - (x & 7))) & 1) << p;
    return value;
  }
  std::vector<int> indexes() const {
    std::vector<int> all;
    for (int y = 0; y < height_; ++y) {
      for (int x = 0; x < width_; ++x) all.push_back(index(x, y));
    }
    return all;
  }
  uint8_t reg(int index) const { return registers_[index]; }
  int lineLength() const { return lineLength_; }
  size_t memoryLength() const { return planes_[0].size(); }

  std::vector<uint16_t> words;

 private:
  static constexpr int kReadMapSelect = 4;
  int width_;
  int height_;
  int lineLength_;
  std::array<std::vector<uint8_t>, 4> planes_;
  std::array<uint8_t, 4> latches_{};
  std::array<uint8_t, 16> registers_{};
};

}  // namespace grtest
