#include "toolkit/layout/tab_skins.h"

#include <vector>

#include "toolkit/app/app.h"
#include "toolkit/core/weak_handle.h"
#include "toolkit/draw/icon.h"
#include "toolkit/draw/paint_device.h"
#include "toolkit/draw/rectangle.h"
#include "toolkit/draw/theme_xp.h"

namespace {

// Every part of the skin: corners, edges and centre, through an off-screen image where needed.
constexpr uint32_t SkinWhole = 63;

struct KeptSkin {
  FXWeakHandle application;
  const FXEmbeddedArt* art;
  FXIcon* icon;
};

// Made once per application and never released, as the program keeps them to its end. A run
// normally has one application; tests open several in turn, and the icons of a closed one stay
// here untouched, since releasing them would reach back into the application that is gone.
std::vector<KeptSkin>& keptSkins() {
  static std::vector<KeptSkin>* kept = new std::vector<KeptSkin>;
  return *kept;
}

}  // namespace

FXIcon* fxtabskin(FXApp* application, const FXEmbeddedArt& art) {
  for (const KeptSkin& skin : keptSkins()) {
    if (skin.art == &art && skin.application.get() == application) return skin.icon;
  }
  FXIcon* icon = application->loadIcon(art.bytes, art.size, 0, 0xff000000u, 0);
  icon->create();
  keptSkins().push_back({FXWeakHandle(application), &art, icon});
  return icon;
}

void fxdrawtabskin(FXPaintDevice* device, const FXEmbeddedArt& art, const FXRectangle& source,
                   int32_t width, int32_t height) {
  FXThemeXP::drawSkin(device, FXRectangle(0, 0, int16_t(width), int16_t(height)),
                      fxtabskin(device->application(), art), source, SkinWhole);
}
