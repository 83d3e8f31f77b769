// The skins shared by every XP theme object: loaded by the first, freed by the last.

#include "toolkit/draw/image.h"
#include "toolkit/draw/theme_xp.h"

namespace {

struct SharedSkins {
  FXImage** table = nullptr;
  int32_t users = 0;
  int32_t loads = 0;
};

SharedSkins shared;

}  // namespace

FXImage* FXThemeXP::skin(int32_t index) {
  if (shared.table == nullptr || index < 0 || index >= SkinCount) return nullptr;
  return shared.table[index];
}

int32_t FXThemeXP::skinUsers() { return shared.users; }
int32_t FXThemeXP::skinLoads() { return shared.loads; }

void FXThemeXP::loadResources() {
  if (shared.users++ > 0) return;
  shared.table = new FXImage*[SkinCount]();
  ++shared.loads;
}

void FXThemeXP::freeResources() {
  if (shared.users == 0 || --shared.users > 0) return;
  for (int32_t index = 0; index < SkinCount; ++index) delete shared.table[index];
  delete[] shared.table;
  shared.table = nullptr;
}

void FXThemeXP::createResources() {
  for (int32_t index = 0; index < SkinCount; ++index)
    if (FXImage* image = skin(index)) image->create();
}

void FXThemeXP::releaseResources() {
  for (int32_t index = 0; index < SkinCount; ++index)
    if (FXImage* image = skin(index)) image->destroy();
}
