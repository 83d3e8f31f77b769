#include "toolkit/layout/packer.h"

#include "toolkit/app/app.h"
#include "toolkit/draw/paint_device.h"
#include "toolkit/draw/theme.h"
#include "toolkit/io/stream.h"
#include "toolkit/layout/colour_items.h"

static const FXMapEntry packerMap[] = {
    fxmapentry<&FXPacker::onFocusUp>(MsgFocusUp, 0),
    fxmapentry<&FXPacker::onFocusDown>(MsgFocusDown, 0),
    fxmapentry<&FXPacker::onFocusLeft>(MsgFocusLeft, 0),
    fxmapentry<&FXPacker::onFocusRight>(MsgFocusRight, 0),
};
FX_REGISTER_CLASS(FXPacker, FXComposite, packerMap);

namespace {

// The theme's colour number for the packer's border.
constexpr int32_t ThemeBorderColour = 8;

}  // namespace

FXPacker::FXPacker() = default;

FXPacker::FXPacker(FXComposite* parent, uint32_t options, int32_t x, int32_t y, int32_t width,
                   int32_t height, int32_t padLeft, int32_t padRight, int32_t padTop,
                   int32_t padBottom, int32_t hSpacing, int32_t vSpacing)
    : FXComposite(parent, options, x, y, width, height),
      padTop(padTop),
      padBottom(padBottom),
      padLeft(padLeft),
      padRight(padRight),
      hSpacing(hSpacing),
      vSpacing(vSpacing),
      border(fxframeborderwidth(options)) {
  flags |= FlagShown;
  FXApp* application = getApp();
  baseColor = application->getColor(0);
  hiliteColor = application->getColor(2);
  shadowColor = application->getColor(3);
  uint32_t themed = 0;
  FXTheme* theme = application->getTheme();
  if (theme != nullptr && theme->themeColor(themed, ThemeBorderColour))
    borderColor = FXColorValue(themed);
  else
    borderColor = application->getColor(3);
}

FXPacker::~FXPacker() {
  baseColor.release();
  hiliteColor.release();
  shadowColor.release();
  borderColor.release();
}

void FXPacker::save(FXStream& stream) const {
  FXComposite::save(stream);
  fxsavecolouritem(stream, baseColor);
  fxsavecolouritem(stream, hiliteColor);
  fxsavecolouritem(stream, shadowColor);
  fxsavecolouritem(stream, borderColor);
  for (int32_t item : {padTop, padBottom, padLeft, padRight, hSpacing, vSpacing, border})
    stream.save32(item);
}

void FXPacker::load(FXStream& stream) {
  FXComposite::load(stream);
  fxloadcolouritem(stream, baseColor);
  fxloadcolouritem(stream, hiliteColor);
  fxloadcolouritem(stream, shadowColor);
  fxloadcolouritem(stream, borderColor);
  for (int32_t* item : {&padTop, &padBottom, &padLeft, &padRight, &hSpacing, &vSpacing, &border})
    stream.load32(*item);
}

void FXPacker::setFrameStyle(uint32_t style) {
  options = (style & FrameStyleMask) | (options & ~FrameStyleMask);
  border = fxframeborderwidth(options);
  requestLayout();
  update();
}

void FXPacker::setPackingHints(uint32_t hints) {
  const uint32_t changed = (hints & PackingHintMask) | (options & ~PackingHintMask);
  if (changed == options) return;
  options = changed;
  requestLayout();
  update();
}

void FXPacker::setBaseColor(uint32_t colour) {
  baseColor = FXColorValue(colour, FXColorValue::OwnedCell);
  update();
}

void FXPacker::setHiliteColor(uint32_t colour) {
  hiliteColor = FXColorValue(colour, FXColorValue::OwnedCell);
  update();
}

void FXPacker::setShadowColor(uint32_t colour) {
  shadowColor = FXColorValue(colour, FXColorValue::OwnedCell);
  update();
}

void FXPacker::setBorderColor(uint32_t colour) {
  borderColor = FXColorValue(colour, FXColorValue::OwnedCell);
  update();
}

void FXPacker::changePadOrSpacing(int32_t& field, int32_t value) {
  if (field == value) return;
  field = value;
  requestLayout();
  update();
}

void FXPacker::setPadTop(int32_t pad) { changePadOrSpacing(padTop, pad); }
void FXPacker::setPadBottom(int32_t pad) { changePadOrSpacing(padBottom, pad); }
void FXPacker::setPadLeft(int32_t pad) { changePadOrSpacing(padLeft, pad); }
void FXPacker::setPadRight(int32_t pad) { changePadOrSpacing(padRight, pad); }
void FXPacker::setHSpacing(int32_t spacing) { changePadOrSpacing(hSpacing, spacing); }
void FXPacker::setVSpacing(int32_t spacing) { changePadOrSpacing(vSpacing, spacing); }
