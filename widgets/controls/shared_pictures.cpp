#include "widgets/controls/shared_pictures.h"

#include "toolkit/draw/png_image.h"

FXVSharedPictures::FXVSharedPictures(std::initializer_list<const FXEmbeddedArt*> art,
                                     uint32_t imageOptions)
    : sources(art), options(imageOptions) {}

void FXVSharedPictures::take(FXApp* application) {
  if (count++ > 0) return;
  for (const FXEmbeddedArt* art : sources) {
    auto* image = new FXPNGImage(application, art->bytes, art->size, options);
    image->create();
    images.push_back(image);
  }
}

void FXVSharedPictures::release() {
  if (count == 0 || --count > 0) return;
  for (FXImage* image : images) delete image;
  images.clear();
}
