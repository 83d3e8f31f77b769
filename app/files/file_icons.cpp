#include "app/files/file_icons.h"

#include <array>

#include "toolkit/app/app.h"
#include "toolkit/draw/embedded_art.h"
#include "toolkit/draw/icon.h"

extern const FXEmbeddedArt fxart_file_icon_00;
extern const FXEmbeddedArt fxart_file_icon_01;
extern const FXEmbeddedArt fxart_file_icon_02;
extern const FXEmbeddedArt fxart_file_icon_03;
extern const FXEmbeddedArt fxart_file_icon_04;
extern const FXEmbeddedArt fxart_file_icon_05;
extern const FXEmbeddedArt fxart_file_icon_06;
extern const FXEmbeddedArt fxart_file_icon_07;
extern const FXEmbeddedArt fxart_file_icon_08;
extern const FXEmbeddedArt fxart_file_icon_09;
extern const FXEmbeddedArt fxart_file_icon_10;
extern const FXEmbeddedArt fxart_file_icon_11;
extern const FXEmbeddedArt fxart_file_icon_12;
extern const FXEmbeddedArt fxart_file_icon_13;
extern const FXEmbeddedArt fxart_file_icon_14;
extern const FXEmbeddedArt fxart_file_icon_15;
extern const FXEmbeddedArt fxart_file_icon_16;
extern const FXEmbeddedArt fxart_file_icon_17;
extern const FXEmbeddedArt fxart_file_icon_18;
extern const FXEmbeddedArt fxart_file_icon_19;
extern const FXEmbeddedArt fxart_file_icon_20;
extern const FXEmbeddedArt fxart_file_icon_21;
extern const FXEmbeddedArt fxart_file_icon_22;
extern const FXEmbeddedArt fxart_file_icon_23;
extern const FXEmbeddedArt fxart_file_icon_24;
extern const FXEmbeddedArt fxart_file_icon_25;

namespace {

const FXEmbeddedArt* const kArt[kFileIconCount] = {
    &fxart_file_icon_00,
    &fxart_file_icon_01,
    &fxart_file_icon_02,
    &fxart_file_icon_03,
    &fxart_file_icon_04,
    &fxart_file_icon_05,
    &fxart_file_icon_06,
    &fxart_file_icon_07,
    &fxart_file_icon_08,
    &fxart_file_icon_09,
    &fxart_file_icon_10,
    &fxart_file_icon_11,
    &fxart_file_icon_12,
    &fxart_file_icon_13,
    &fxart_file_icon_14,
    &fxart_file_icon_15,
    &fxart_file_icon_16,
    &fxart_file_icon_17,
    &fxart_file_icon_18,
    &fxart_file_icon_19,
    &fxart_file_icon_20,
    &fxart_file_icon_21,
    &fxart_file_icon_22,
    &fxart_file_icon_23,
    &fxart_file_icon_24,
    &fxart_file_icon_25,
};

// The toolkit's icon options of the three-frame strips, and their colour argument.
constexpr uint32_t kIconOptions = 0x210;
constexpr uint32_t kIconColour = 0xff000000;

struct Shared {
  FXApp* application = nullptr;
  std::array<FXIcon*, kFileIconCount> icons{};
  int32_t live = 0;
  int32_t loads = 0;
};

Shared& shared() {
  static Shared state;
  return state;
}

// Kinds and their closed and open icons; any other kind gives icon 0.
struct KindIcons {
  int32_t kind;
  int32_t closed;
  int32_t open;
};
constexpr KindIcons kKindIcons[] = {
    {0, 4, 4},     {1, 9, 9},     {2, 10, 10},   {3, 11, 11},   {4, 12, 12},
    {128, 6, 7},   {129, 14, 15}, {130, 14, 15}, {131, 16, 17}, {132, 18, 19},
    {133, 20, 21}, {134, 20, 21}, {136, 22, 23}, {137, 22, 23}, {138, 0, 0},
    {139, 1, 1},   {140, 2, 2},   {141, 3, 3},   {142, 8, 8},
};

}  // namespace

const FXEmbeddedArt& fileIconArt(int32_t index) { return *kArt[index]; }

int32_t fileIconIndex(int32_t kind, bool open) {
  for (const KindIcons& row : kKindIcons)
    if (row.kind == kind) return open ? row.open : row.closed;
  return 0;
}

int32_t FXVFileIcons::acquire(FXApp* application) {
  Shared& state = shared();
  if (state.live++ > 0) return state.live;
  state.application = application;
  ++state.loads;
  for (int32_t index = 0; index < kFileIconCount; ++index) {
    const FXEmbeddedArt& art = fileIconArt(index);
    state.icons[index] = application != nullptr
                             ? application->loadIcon(art.bytes, art.size, kIconOptions, kIconColour, 0)
                             : nullptr;
  }
  return state.live;
}

int32_t FXVFileIcons::release() {
  Shared& state = shared();
  if (state.live == 0 || --state.live > 0) return state.live;
  for (FXIcon*& icon : state.icons) {
    if (icon != nullptr) state.application->releaseObject(icon);
    icon = nullptr;
  }
  state.application = nullptr;
  return 0;
}

int32_t FXVFileIcons::count() { return shared().live; }
int32_t FXVFileIcons::loads() { return shared().loads; }

FXIcon* FXVFileIcons::icon(int32_t index) {
  Shared& state = shared();
  if (index < 0 || index >= kFileIconCount) return nullptr;
  FXIcon* icon = state.icons[index];
  if (icon != nullptr && icon->id() == nullptr) icon->create();
  return icon;
}
