#pragma once
// The picture of the mouse pointer. The graphics layer draws the pointer itself; a cursor holds
// what the picture is made from and makes the graphics-layer shape when it is created: from two
// 1-bit bitmaps (source and mask), or from a stock picture chosen by its kind. 1-bit rows are
// (width + 7) / 8 bytes, bit n of byte k being column 8k + n; a set mask bit is part of the
// pointer. GUI thread only.

#include <cstdint>

#include "toolkit/core/id.h"

class FXStream;
class GrCursor;

// Stock kinds; 0 is a cursor made from bits.
constexpr uint8_t FXCursorFromBits = 0;
constexpr uint8_t FXCursorArrow = 2;
constexpr uint8_t FXCursorTextBeam = 3;
constexpr uint8_t FXCursorHourglass = 4;
constexpr uint8_t FXCursorCross = 5;
constexpr uint8_t FXCursorVerticalArrows = 6;
constexpr uint8_t FXCursorHorizontalArrows = 7;
constexpr uint8_t FXCursorMoveArrows = 8;
constexpr uint8_t FXCursorNotAllowed = 9;
constexpr uint8_t FXCursorRisingArrows = 10;
constexpr uint8_t FXCursorFallingArrows = 11;
constexpr uint8_t FXCursorBusy = 12;

// The largest width and height of a cursor from bits or pixels.
constexpr int32_t FXCursorMaxSide = 32;

class FXCursor : public FXId {
  FX_CLASS(FXCursor)

 public:
  // No application, kind 0, no bits (stream loading and the class's factory).
  FXCursor();
  // A stock cursor: no bits, size 0 x 0; the stock table gives picture and hot spot.
  FXCursor(FXApp* application, uint8_t kind);
  // From bits, which are neither copied nor owned: they must outlive the cursor.
  FXCursor(FXApp* application, const uint8_t* source, const uint8_t* mask, int32_t width,
           int32_t height, int32_t hotX, int32_t hotY);
  // Destroys, then frees owned bits.
  ~FXCursor() override;

  // The FXId part, then writeBits / readBits.
  void save(FXStream& stream) const override;
  void load(FXStream& stream) override;

  // Makes the graphics-layer shape; nothing when created already or the display is not open.
  void create() override;
  // Forgets the shape without freeing it.
  void detach() override;
  // Frees the shape when the display is open; the handle becomes none.
  void destroy() override;

  // Width, height, hot x, hot y as 32-bit items and the kind as a byte; for kind 0 the source
  // and mask bits after them.
  virtual void writeBits(FXStream& stream) const;
  virtual void readBits(FXStream& stream);
  // Makes this cursor the shape of the mouse pointer.
  virtual void showAsPointer();

  GrCursor* getShape() const { return static_cast<GrCursor*>(platformHandle); }
  int32_t getWidth() const { return width; }
  int32_t getHeight() const { return height; }
  int32_t getHotX() const { return hotX; }
  int32_t getHotY() const { return hotY; }
  uint8_t getKind() const { return kind; }
  bool ownsBits() const { return owned; }

 protected:
  bool isDisplayOpen() const;
  // The stock picture of the kind, or the bits, as a graphics-layer shape.
  void createStock();
  void createFromBits();
  // Stores the new shape as the handle; stops the program when there is none.
  void adoptShape(GrCursor* shape);
  void freeOwnedBits();

  // 1-bit source bits, or a PNG cursor's RGBA pixels.
  uint8_t* source = nullptr;
  uint8_t* mask = nullptr;
  int32_t width = 0;
  int32_t height = 0;
  int32_t hotX = -1;
  int32_t hotY = -1;
  uint8_t kind = FXCursorFromBits;
  bool owned = false;
};
