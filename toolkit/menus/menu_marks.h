#pragma once
// The pictures one kind of menu entry shares: loaded when the first entry of the kind is
// created and released when the last created one is destroyed. GUI thread only.

#include <cstdint>

#include "toolkit/draw/embedded_art.h"

class FXApp;
class FXImage;
class FXPaintDevice;

// Each picture holds three 16 x 16 states stacked: normal, highlighted, disabled.
inline constexpr int32_t MenuMarkStates = 3;

class FXMenuMarkSet {
 public:
  static constexpr int32_t MaxImages = 2;

  struct Source {
    const FXEmbeddedArt* art;
    uint32_t imageOptions;
  };

  FXMenuMarkSet(Source first, Source second);
  explicit FXMenuMarkSet(Source only);

  // A created entry: the first loads and creates the pictures.
  void acquire(FXApp* application);
  // A destroyed entry: the last releases the pictures.
  void release(FXApp* application);
  // A detached entry: counted out, the pictures kept.
  void forget();

  FXImage* image(int32_t index) const { return images[index]; }
  int32_t count() const { return created; }
  // How often the pictures were loaded since the program started.
  int32_t loads() const { return loadCount; }

 private:
  Source sources[MaxImages];
  int32_t sourceCount;
  FXImage* images[MaxImages] = {nullptr, nullptr};
  int32_t created = 0;
  int32_t loadCount = 0;
};

// The state row `row` (0 normal, 1 highlighted, 2 disabled) of a three-state picture at x, y,
// blended over what lies there.
void fxdrawmenumark(FXPaintDevice* device, const FXImage* image, int32_t row, int32_t x,
                    int32_t y);
