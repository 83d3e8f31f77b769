#include "toolkit/layout/statusline.h"

#include "core/message_catalogue.h"
#include "toolkit/app/app.h"
#include "toolkit/core/diagnostics.h"
#include "toolkit/draw/font.h"
#include "toolkit/draw/theme.h"
#include "toolkit/io/stream.h"
#include "toolkit/layout/packer.h"
#include "toolkit/windows/composite.h"

static const FXMapEntry statuslineMap[] = {
    fxmapentry<&FXStatusline::onUpdate>(MsgUpdate, 0),
    fxmapentry<&FXStatusline::onCmdSetStringValue>(MsgCommand, FXWindow::IdSetStringValue),
    fxmapentry<&FXStatusline::onCmdGetStringValue>(MsgCommand, FXWindow::IdGetStringValue),
    fxmaprange<&FXStatusline::onScreenChange>(MsgScreenChange, 0, 0xFFFF),
};
FX_REGISTER_CLASS(FXStatusline, FXLabel, statuslineMap);

namespace {

constexpr int DefaultTextSlot = 2290;
constexpr uint32_t LineOptions = LayoutStretchX | LayoutStretchY | FrameOutline | JustifyLeft;
constexpr uint32_t LineLabelStyle = LabelCut | LabelEllipsis;
constexpr int32_t ShadowColour = 3;
constexpr int32_t SideRoom = 8;

}  // namespace

const FXUnicodeString& FXStatusline::defaultText() {
  static const FXUnicodeString text = [] {
    const char16_t* units = CatalogText(DefaultTextSlot);
    return units != nullptr ? FXUnicodeString::fromUtf16(units) : FXUnicodeString();
  }();
  return text;
}

FXStatusline::FXStatusline() = default;

FXStatusline::FXStatusline(FXComposite* parent, FXObject* target, uint32_t message)
    : FXLabel(parent, FXUnicodeString(), nullptr, LineOptions, 0, 0, 0, 0, 4, 4, 2, 2),
      normal(defaultText()) {
  flags |= FlagShown;
  setLabelStyle(LineLabelStyle);
  adjustFrame();
  setTarget(target);
  setSelector(message);
}

FXStatusline::~FXStatusline() = default;

void FXStatusline::adjustFrame() {
  if (fxpaintchoice() == FXPaintChoice::PaintEvent) {
    setFrameStyle(FrameNone);
    return;
  }
  const bool thin = (options & FrameOutline) != 0 && (options & FrameDouble) == 0;
  if (thin) setBorderColor(getApp()->getColor(ShadowColour).getColor());
}

void FXStatusline::save(FXStream& stream) const {
  FXFrame::save(stream);
  FXUnicodeString::save(stream, normal);
}

void FXStatusline::load(FXStream& stream) {
  FXFrame::load(stream);
  FXUnicodeString::load(stream, normal);
  // The font is not in the stream: a loaded line measures with the application's.
  if (font == nullptr) font = getApp()->getFont(0);
}

int32_t FXStatusline::getDefaultWidth() { return padLeft + padRight + 2 * border + SideRoom; }

int32_t FXStatusline::getDefaultHeight(int32_t) {
  return font->getFontHeight() + padTop + padBottom + 2 * border;
}

void FXStatusline::setNormalText(const FXUnicodeString& text) {
  if (normal == text) return;
  normal = text;
  updateInside();
  repaint();
}

bool FXStatusline::askHelp(FXWindow* window) {
  return window != nullptr && window->handle(this, fxsel(MsgUpdate, IdQueryHelp), nullptr) != 0;
}

int32_t FXStatusline::onUpdate(FXObject* sender, uint32_t selector, void* data) {
  // The window's own update work without its question to the target, which comes last here and
  // only when no window has a help text.
  const uint32_t asksTarget = flags & FlagUpdate;
  flags &= ~FlagUpdate;
  FXWindow::onUpdate(sender, selector, data);
  flags |= asksTarget;
  if (askHelp(getApp()->getCursorWindow())) return 1;
  if (FXWindow* focused = getApp()->getFocusWindow(); focused != nullptr) {
    if (askHelp(focused->getFocusWindow())) return 1;
  }
  if (!notifyTarget(MsgUpdate, nullptr)) setText(normal);
  return 1;
}

int32_t FXStatusline::onCmdSetStringValue(FXObject*, uint32_t, void* data) {
  if (data == nullptr) fxfatal("%s::onCmdSetStringValue: NULL pointer.\n", getClassName());
  setText(*static_cast<const FXUnicodeString*>(data));
  return 1;
}

int32_t FXStatusline::onCmdGetStringValue(FXObject*, uint32_t, void* data) {
  if (data == nullptr) fxfatal("%s::onCmdGetStringValue: NULL pointer.\n", getClassName());
  *static_cast<FXUnicodeString*>(data) = label;
  return 1;
}

int32_t FXStatusline::onScreenChange(FXObject* sender, uint32_t selector, void* data) {
  adjustFrame();
  return FXWindow::onScreenChange(sender, selector, data);
}
