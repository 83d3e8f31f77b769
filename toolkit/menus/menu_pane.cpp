#include "toolkit/menus/menu_pane.h"

#include "toolkit/app/app.h"
#include "toolkit/core/accel_table.h"
#include "toolkit/layout/frame.h"

FX_REGISTER_CLASS(FXMenuPane, FXPopup, nullptr);

namespace {

// The application's back colour.
constexpr int32_t BackColourNumber = 5;

}  // namespace

FXMenuPane::FXMenuPane() { accelTable = new FXAccelTable; }

FXMenuPane::FXMenuPane(FXWindow* owner, uint32_t options)
    : FXPopup(owner, options | FrameOutline, 0, 0, 0, 0) {
  backColor = getApp()->getColor(BackColourNumber);
  accelTable = new FXAccelTable;
}

FXMenuPane::~FXMenuPane() {
  delete accelTable;
  accelTable = nullptr;
}

void FXMenuPane::load(FXStream& stream) {
  FXAccelTable* own = accelTable;
  FXPopup::load(stream);
  accelTable = own;
}

bool FXMenuPane::contains(int32_t x, int32_t y) const {
  if (FXPopup::contains(x, y)) return true;
  const FXWindow* active = getActiveChild();
  if (active == nullptr) return false;
  // The entry takes points in the pane's coordinates.
  return active->contains(x - xpos, y - ypos);
}

void FXMenuPane::popup(FXWindow* owner, int32_t x, int32_t y, int32_t w, int32_t h) {
  forceRefresh();
  FXPopup::popup(owner, x, y, w, h);
}
