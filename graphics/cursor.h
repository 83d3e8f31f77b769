#pragma once
// The mouse pointer: with no hardware cursor it is a small picture drawn into the frame buffer,
// with the pixels under it saved and put back as it moves. The mouse reader moves it; the GUI
// thread's paints hide it when they touch it and show it again at their end. Every change to a
// shape on the screen happens under the screen mutex; the lock order is mouse, then screen.

#include <memory>

#include "graphics/context.h"
#include "graphics/image.h"
#include "graphics/types.h"

class GrCursor {
 public:
  // Takes over the buffers of the picture and the mask records (none for an alpha shape): the
  // caller releases neither. Makes the scratch images at the screen's depth.
  GrCursor(GrImage picture, const GrBitmap* mask, int hotX, int hotY);
  GrCursor(const GrCursor&) = delete;
  GrCursor& operator=(const GrCursor&) = delete;
  // The current shape is taken off the screen first and stops being current. Not inside a paint:
  // it takes the mouse mutex before the screen mutex.
  virtual ~GrCursor();

  // Draws the part of the picture inside `rect`, the picture's corner at rect origin minus (sx,
  // sy).
  virtual void drawShape(GrContext& context, const GrRect& rect, int sx, int sy) = 0;
  // Puts the saved pixels back over `rect` of the screen.
  virtual void restore(const GrRect& rect);
  // Saves the screen under the pointer's area and draws the pointer there.
  virtual void show();

  // The drawn and full areas at the current position.
  void computeAreas();
  // When current: restores the screen under the shape and leaves no current shape. Every class
  // calls it first in its own destructor: the mouse reader may be moving the shape until then,
  // and the class's own restore must still run.
  void leaveScreen();

  GrImage picture;
  std::unique_ptr<GrBitmap> mask;
  int hotX;
  int hotY;
  int x = 0;
  int y = 0;
  int previousX = 0;
  int previousY = 0;
  // What the pointer covers now, clipped to the screen; empty while hidden.
  GrRect drawn;
  GrRect full;
  // During a move: the part shared by the old and new full areas, the old-only pieces A and B and
  // the new-only pieces C and D.
  GrRect overlap;
  GrRect pieceA;
  GrRect pieceB;
  GrRect pieceC;
  GrRect pieceD;
  GrImage composition;
  std::unique_ptr<GrContextI> compositionContext;
  GrImage saveUnder;

  int width() const { return picture.width; }
  int height() const { return picture.height; }
};

class GrMaskedCursor : public GrCursor {
 public:
  using GrCursor::GrCursor;
  ~GrMaskedCursor() override { leaveScreen(); }
  void drawShape(GrContext& context, const GrRect& rect, int sx, int sy) override;
};

// The planar 16-colour screen: the save-under is copied through the VGA latches, a byte moving
// all four planes, into video memory after the visible lines when the mapping holds it.
class GrMaskedCursor4 : public GrMaskedCursor {
 public:
  GrMaskedCursor4(GrImage picture, const GrBitmap* mask, int hotX, int hotY);
  ~GrMaskedCursor4() override { leaveScreen(); }
  void restore(const GrRect& rect) override;
  void show() override;

 private:
  // Byte columns of one saved row: the widest drawn area, aligned to bytes.
  int saveRowBytes() const { return (picture.width + 7) / 8 + 1; }
  bool savesInVideoMemory() const;
  void copySaveArea(bool toScreen);

  // The planes' bytes when the mapping has no room after the visible lines.
  std::unique_ptr<uint8_t[]> ramSave_;
};

class GrAlphaCursor : public GrCursor {
 public:
  using GrCursor::GrCursor;
  ~GrAlphaCursor() override { leaveScreen(); }
  // An RGBA picture blends over the screen; any other is drawn opaque.
  void drawShape(GrContext& context, const GrRect& rect, int sx, int sy) override;
};

// A new shape: an alpha one without a mask, else the masked one that suits the screen's depth.
// The shape takes over the records' buffers.
std::unique_ptr<GrCursor> GrCreateCursor(GrImage picture, const GrBitmap* mask, int hotX, int hotY);
// Makes the shape current at the old shape's position (the screen centre for the first).
void GrSetCursor(GrCursor* shape);
// Moves the shape's hot spot to x, y, unless a paint is open (its end catches up).
void GrMoveCursor(GrCursor* shape, int x, int y);
// The current shape, or none.
GrCursor* GrCurrentCursor();
// Forgets the current shape without touching the screen (a mode change). Under the mouse mutex.
void GrForgetCursor();

// The mouse reader's move of the current shape, if there is one; takes the screen mutex.
void GrMoveCurrentCursor(int x, int y);
// Mouse start: the paint count is lowered once and the current shape shown.
void GrPointerShowsFromNowOn();
// Mouse stop: the pointer leaves the screen and the count is raised back, as before the start.
void GrPointerHiddenFromNowOn();
