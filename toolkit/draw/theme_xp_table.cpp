// The skins xpShared by every XP theme object: loaded by the first, freed by the last.

#include "toolkit/draw/image.h"
#include "toolkit/draw/png_image.h"
#include "toolkit/draw/startup_images.h"
#include "toolkit/draw/theme_xp.h"
#include "toolkit/draw/xp_skins.h"

static_assert(FXThemeXP::SkinCount == XPSkinCount);
static_assert(FXThemeXP::SkinLogo == XPSkinLogo);

namespace {

// The logo from the bytes the start-up kept; an empty 1 x 1 picture without them.
FXImage* makeXPLogo(FXApp* application) {
  return new FXPNGImage(application, fxStartupLogo.bytes.get(), fxStartupLogo.length,
                        ImageAlpha | ImageOverBackground);
}

struct XPSharedSkins {
  FXImage** table = nullptr;
  int32_t users = 0;
  int32_t loads = 0;
};

XPSharedSkins xpShared;

}  // namespace

FXImage* FXThemeXP::skin(int32_t index) {
  if (xpShared.table == nullptr || index < 0 || index >= SkinCount) return nullptr;
  return xpShared.table[index];
}

int32_t FXThemeXP::skinUsers() { return xpShared.users; }
int32_t FXThemeXP::skinLoads() { return xpShared.loads; }

void FXThemeXP::loadResources() {
  if (xpShared.users++ > 0) return;
  xpShared.table = new FXImage*[SkinCount]();
  for (int32_t index = 0; index < SkinCount; ++index)
    xpShared.table[index] = index == SkinLogo ? makeXPLogo(app) : fxmakexpskin(app, index);
  ++xpShared.loads;
}

void FXThemeXP::freeResources() {
  if (xpShared.users == 0 || --xpShared.users > 0) return;
  for (int32_t index = 0; index < SkinCount; ++index) delete xpShared.table[index];
  delete[] xpShared.table;
  xpShared.table = nullptr;
}

void FXThemeXP::createResources() {
  for (int32_t index = 0; index < SkinCount; ++index)
    if (FXImage* image = skin(index)) image->create();
}

void FXThemeXP::releaseResources() {
  // The bars' composed copies live on the display being let go: made again on the next paint.
  barSkins.clear();
  for (int32_t index = 0; index < SkinCount; ++index)
    if (FXImage* image = skin(index)) image->destroy();
}
