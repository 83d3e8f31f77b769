#pragma once
// A cursor from a PNG picture, with real colour and alpha. The 16-colour planar display cannot
// show alpha pointers: there it shows the stock picture of its kind, with that picture's hot spot.
// GUI thread only.

#include <cstdint>

#include "toolkit/draw/cursor.h"

class FXPNGCursor : public FXCursor {
  FX_CLASS(FXPNGCursor)

 public:
  FXPNGCursor() = default;
  // Decodes the PNG data (of `size` bytes) into owned RGBA pixels; data that does not decode
  // leaves the cursor without pixels (and one warning).
  FXPNGCursor(FXApp* application, const uint8_t* data, uint32_t size, uint8_t kind, int32_t hotX,
              int32_t hotY);

  void create() override;
};
