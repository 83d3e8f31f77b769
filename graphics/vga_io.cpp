#include "graphics/vga_io.h"

#include <sys/io.h>

#include "graphics/screen.h"

namespace {

constexpr unsigned short kIndexPort = 0x3CE;

GrVgaPorts realPorts;
GrVgaIo* current = &realPorts;

volatile uint8_t* planes() { return grScreen.frameBuffer; }

}  // namespace

bool GrVgaPorts::enable() { return ioperm(kIndexPort, 2, 1) == 0; }

void GrVgaPorts::writeRegister(uint16_t word) {
  // The console is switched away: the controller belongs to whoever shows it now.
  if (grScreen.awayBuffer) return;
  outw(word, kIndexPort);
}

uint8_t GrVgaPorts::read(size_t offset) { return planes()[offset]; }

void GrVgaPorts::write(size_t offset, uint8_t value) { planes()[offset] = value; }

void GrVgaPorts::writeBlock(size_t offset, size_t count, uint8_t value) {
  volatile uint8_t* at = planes() + offset;
  for (size_t i = 0; i < count; ++i) at[i] = value;
}

GrVgaIo& GrVga() { return *current; }

void GrSetVga(GrVgaIo* io) { current = io ? io : &realPorts; }
