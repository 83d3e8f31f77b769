#include "diskadmin/da_color_control.h"

#include "diskadmin/da_browser.h"
#include "diskadmin/da_texts.h"
#include "toolkit/controls/colour/color_well.h"
#include "toolkit/controls/colour/colour_data.h"
#include "toolkit/controls/label.h"
#include "toolkit/core/message_types.h"

namespace {

const FXMapEntry colorControlMap[] = {
    fxmapentry<&FXVDaColorControl::onCmdColor>(MsgCommand, FXVDaColorControl::IdColor),
};

// The caption at the right of the swatch, filling the rest of the row.
constexpr uint32_t kCaptionOptions = 0x8424;
constexpr uint32_t kWellOptions = LayoutMiddleY;
constexpr int32_t kSpacing = 4;
constexpr int32_t kLegendPad = 2;

// Captions of the primary, logical and unallocated colours; the others have none.
int captionSlot(int32_t index) {
  switch (index) {
    case FXVDaBrowser::ColorPrimary:
      return 1275;
    case FXVDaBrowser::ColorLogical:
      return 1274;
    case FXVDaBrowser::ColorUnallocated:
      return 1276;
    default:
      return 0;
  }
}

}  // namespace

FX_REGISTER_CLASS(FXVDaColorControl, FXHorizontalFrame, colorControlMap);

FXVDaColorControl::FXVDaColorControl(FXComposite* parent, FXVDaBrowser* browser, int32_t index,
                                     uint32_t options)
    : FXHorizontalFrame(parent, options, 0, 0, 0, 0, 0, 0, 0, 0, kSpacing, kSpacing),
      browser(browser),
      index(index) {
  const int slot = captionSlot(index);
  new FXLabel(this, slot != 0 ? diskadmin::catalogue(slot) : FXUnicodeString(), nullptr,
              kCaptionOptions, 0, 0, 0, 0, kLegendPad, kLegendPad, kLegendPad, kLegendPad);
  well = new FXColorWell(this, FXVDaBrowser::getDaColor(index), this, IdColor, kWellOptions, 0, 0,
                         0, 0, kLegendPad, kLegendPad, kLegendPad, kLegendPad);
  flags |= FlagUpdateOnDemand;
}

FXVDaColorControl::~FXVDaColorControl() {
  // Deleted while created: the browser must not keep telling a freed listener.
  if (browser != nullptr && (flags & FlagCreated))
    browser->handle(this, fxsel(MsgDestroyed, 0), nullptr);
}

void FXVDaColorControl::create() {
  FXHorizontalFrame::create();
  if (browser != nullptr) browser->handle(this, fxsel(MsgCreated, 0), nullptr);
}

void FXVDaColorControl::destroy() {
  if (browser != nullptr) browser->handle(this, fxsel(MsgDestroyed, 0), nullptr);
  FXHorizontalFrame::destroy();
}

void FXVDaColorControl::updateFromTarget(uint32_t mask) {
  if (mask & FXVBrowser::ChangeGlobal) well->changeColor(FXVDaBrowser::getDaColor(index));
}

int32_t FXVDaColorControl::onCmdColor(FXObject*, uint32_t, void* data) {
  FXVDaBrowser::setDaColor(index, fxdatacolor(data));
  return 1;
}
