#include "diskadmin/da_color_control.h"

#include "diskadmin/da_browser.h"
#include "diskadmin/da_texts.h"
#include "toolkit/controls/colour/color_well.h"
#include "toolkit/controls/label.h"
#include "toolkit/core/message_types.h"

namespace {

const FXMapEntry colorControlMap[] = {
    fxmapentry<&FXVDaColorControl::onCmdColor>(MsgCommand, FXVDaColorControl::IdColor),
};

constexpr int32_t kSpacing = 4;
constexpr int32_t kPadding = 2;
// Right end, centred vertically, filling the width, text to the left.
constexpr uint32_t kCaptionOptions = 0x8424;
constexpr uint32_t kWellOptions = 0x20;
constexpr uint32_t kColourChanged = 0x100;

FXUnicodeString captionOf(int32_t index) {
  switch (index) {
    case FXVDaBrowser::ColorPrimary:
      return diskadmin::catalogue(1275);
    case FXVDaBrowser::ColorLogical:
      return diskadmin::catalogue(1274);
    case FXVDaBrowser::ColorUnallocated:
      return diskadmin::catalogue(1276);
    default:
      return FXUnicodeString();
  }
}

}  // namespace

FX_REGISTER_CLASS(FXVDaColorControl, FXHorizontalFrame, colorControlMap);

FXVDaColorControl::FXVDaColorControl(FXComposite* parent, FXVDaBrowser* daBrowser,
                                     int32_t colourIndex, uint32_t frameOptions)
    : FXHorizontalFrame(parent, frameOptions, 0, 0, 0, 0, 0, 0, 0, 0, kSpacing, kSpacing),
      browser(daBrowser),
      index(colourIndex) {
  new FXLabel(this, captionOf(index), nullptr, kCaptionOptions, 0, 0, 0, 0, kPadding, kPadding,
              kPadding, kPadding);
  well = new FXColorWell(this, FXVDaBrowser::getDaColor(index), this, IdColor, kWellOptions, 0, 0,
                         0, 0, kPadding, kPadding, kPadding, kPadding);
  flags |= FlagUpdateOnDemand;
}

FXVDaColorControl::~FXVDaColorControl() {
  if ((flags & FlagCreated) && browser != nullptr)
    browser->handle(this, fxsel(MsgDestroyed, 0), nullptr);
}

void FXVDaColorControl::create() {
  if (flags & FlagCreated) return;
  FXHorizontalFrame::create();
  if (browser != nullptr) browser->handle(this, fxsel(MsgCreated, 0), nullptr);
}

void FXVDaColorControl::destroy() {
  if ((flags & FlagCreated) && browser != nullptr)
    browser->handle(this, fxsel(MsgDestroyed, 0), nullptr);
  FXHorizontalFrame::destroy();
}

// The toolkit's first update pass hands every window all bits; an entry that never listened
// keeps the colour it was built with.
void FXVDaColorControl::updateFromTarget(uint32_t mask) {
  if ((flags & FlagCreated) && (mask & kColourChanged))
    well->changeColor(FXVDaBrowser::getDaColor(index));
}

int32_t FXVDaColorControl::onCmdColor(FXObject*, uint32_t, void* data) {
  FXVDaBrowser::setDaColor(index, uint32_t(reinterpret_cast<uintptr_t>(data)));
  return 1;
}
