#include "widgets/controls/group_box_skins.h"

#include "toolkit/draw/png_image.h"
#include "widgets/controls/explorer_bar_art.h"

namespace {

constexpr uint32_t SharedPictureOptions = 0x18;

struct SharedSkins {
  int32_t users = 0;
  FXImage* title = nullptr;
  FXImage* collapse = nullptr;
  FXImage* expand = nullptr;
};

SharedSkins& shared() {
  static SharedSkins skins;
  return skins;
}

FXImage* loadShared(FXApp* application, const FXEmbeddedArt& art) {
  auto* image = new FXPNGImage(application, art.bytes, art.size, SharedPictureOptions);
  image->create();
  return image;
}

}  // namespace

namespace FXVGroupBoxSkins {

void take(FXApp* application) {
  SharedSkins& skins = shared();
  if (skins.users++ > 0) return;
  skins.title = loadShared(application, fxart_group_title);
  skins.collapse = loadShared(application, fxart_group_collapse);
  skins.expand = loadShared(application, fxart_group_expand);
}

void release() {
  SharedSkins& skins = shared();
  if (skins.users == 0 || --skins.users > 0) return;
  delete skins.title;
  delete skins.collapse;
  delete skins.expand;
  skins.title = skins.collapse = skins.expand = nullptr;
}

int32_t users() { return shared().users; }
FXImage* title() { return shared().title; }
FXImage* collapseButton() { return shared().collapse; }
FXImage* expandButton() { return shared().expand; }

}  // namespace FXVGroupBoxSkins
