#pragma once
// The process-wide screen state: one screen per process. Screen start-up fills it; the rest of
// the layer reads the mode and the factories chosen for it. The console's current mode is opened
// as it is: the layer never sets or compares a mode.

#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

#include "graphics/context.h"

struct GrImage;

using GrScreenContextFactory = std::unique_ptr<GrContext> (*)(const GrRegion& region,
                                                              int32_t originX, int32_t originY);
using GrImageContextFactory = std::unique_ptr<GrContextI> (*)(const GrImage& image);

struct GrScreen {
  int deviceHandle = -1;
  // Where drawing goes: the mapping, or the away buffer while the console is switched away.
  uint8_t* frameBuffer = nullptr;
  uint8_t* mapping = nullptr;
  std::unique_ptr<uint8_t[]> awayBuffer;
  uint32_t mappedLength = 0;
  int width = 0;
  int height = 0;
  // Colour bits: 4 planar, 8 palette, 15, 16 or 24.
  int depth = 0;
  int bytesPerPixel = 0;
  int lineLength = 0;
  std::unique_ptr<GrContext> screenContext;
  GrScreenContextFactory screenContextFactory = nullptr;
  GrImageContextFactory imageContextFactory = nullptr;
  // Width x 3 error terms, only for 1- and 2-byte modes.
  std::unique_ptr<int32_t[]> ditherRow;
  bool open = false;
  bool consoleActive = false;
  std::recursive_mutex screenMutex;
  std::recursive_mutex guiMutex;
  // The thread that opened the screen (none while closed); changed and read under the GUI mutex.
  std::thread::id owner;
};

extern GrScreen grScreen;

// Opens the frame buffer, the console keyboard and the mouse in the console's current mode; the
// three integers then hold it. False when already open or when the mode cannot be used; a failed
// open leaves nothing open or changed. The calling thread becomes the GUI thread and keeps the GUI
// mutex. The fourth argument is not used.
bool GrOpenScreen(int* width, int* height, int* depth, int unused);
// Clears the screen and undoes the open. Nothing when the screen is not open.
void GrCloseScreen();
// Reads the current mode, maps the frame buffer and makes the contexts for it (again, when the
// screen is open); a failure leaves the screen as it was. GUI thread.
bool GrReadVideoMode(int* width, int* height, int* depth);
// The toolkit's mode change: the mode is read again and reported; nothing is set.
bool GrSetVideoMode(int* width, int* height, int* depth, int flags);
// Writes BEL to standard output.
void GrBeep();
// Powers the machine off through the halt program; false when it did not run or failed.
bool GrHalt();
// Under the screen mutex: drawing goes into the away buffer (true) or the mapping again.
void GrRedirectFrameBuffer(bool away);
