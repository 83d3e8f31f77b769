#pragma once
// The process-wide screen state: one screen per process. Screen start-up fills it; the rest of
// the layer reads the mode and the factories chosen for it.

#include <cstdint>
#include <memory>
#include <mutex>

#include "graphics/context.h"

struct GrImage;

using GrScreenContextFactory = std::unique_ptr<GrContext> (*)(const GrRegion& region,
                                                              int32_t originX, int32_t originY);
using GrImageContextFactory = std::unique_ptr<GrContextI> (*)(const GrImage& image);

struct GrScreen {
  int deviceHandle = -1;
  uint8_t* frameBuffer = nullptr;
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
};

extern GrScreen grScreen;
