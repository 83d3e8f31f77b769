#pragma once
// Pictures of ours that every widget of a class shares: the first user reads them from their
// embedded PNG data and creates them, the last user frees them. GUI thread only.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "toolkit/draw/embedded_art.h"

class FXApp;
class FXImage;

class FXVSharedPictures {
 public:
  // The pictures in the order given, read with the image options; the data must outlive this.
  FXVSharedPictures(std::initializer_list<const FXEmbeddedArt*> art, uint32_t options);
  FXVSharedPictures(const FXVSharedPictures&) = delete;
  FXVSharedPictures& operator=(const FXVSharedPictures&) = delete;

  // Counts a user; the first one makes the pictures.
  void take(FXApp* application);
  // Uncounts a user; the last one deletes the pictures.
  void release();
  int32_t users() const { return count; }
  // Picture `index` while any user holds them, else none.
  FXImage* picture(size_t index) const { return index < images.size() ? images[index] : nullptr; }

 private:
  std::vector<const FXEmbeddedArt*> sources;
  uint32_t options;
  int32_t count = 0;
  std::vector<FXImage*> images;
};
