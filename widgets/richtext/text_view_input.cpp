// The text view's pointer, focus, key and anchor handling.

#include <string>

#include "toolkit/app/app.h"
#include "toolkit/app/event.h"
#include "toolkit/layout/scrollbar.h"
#include "widgets/richtext/text_view.h"

namespace {

constexpr uint32_t kLeft = 0xFF51;
constexpr uint32_t kUp = 0xFF52;
constexpr uint32_t kRight = 0xFF53;
constexpr uint32_t kDown = 0xFF54;
constexpr uint32_t kPrior = 0xFF55;
constexpr uint32_t kNext = 0xFF56;
constexpr uint32_t kPadLeft = 0x7F96;
constexpr uint32_t kPadUp = 0x7F97;
constexpr uint32_t kPadRight = 0x7F98;
constexpr uint32_t kPadDown = 0x7F99;

constexpr uint32_t kHandCursor = 1;
constexpr uint32_t kArrowCursor = 0;

}  // namespace

int32_t FXVTextView::onMotion(FXObject*, uint32_t, void* data) {
  const auto* event = static_cast<const FXEvent*>(data);
  int32_t x = event->winX;
  int32_t y = event->winY;
  toContent(x, y);
  const bool overLink = (flags & FlagEnabled) && textLayout->linkAt(x, y);
  FXCursor* cursor = getApp()->getCursor(overLink ? kHandCursor : kArrowCursor);
  setDefaultCursor(cursor);
  setDragCursor(cursor);
  return overLink ? 1 : 0;
}

int32_t FXVTextView::onFocusIn(FXObject* sender, uint32_t selector, void* data) {
  flags |= FlagFocusShown;
  repaintShownBars();
  return FXScrollArea::onFocusIn(sender, selector, data);
}

int32_t FXVTextView::onFocusOut(FXObject* sender, uint32_t selector, void* data) {
  flags &= ~FlagFocusShown;
  repaintShownBars();
  return FXScrollArea::onFocusOut(sender, selector, data);
}

int32_t FXVTextView::onLeftButtonPress(FXObject*, uint32_t, void* data) {
  if (notifyTarget(MsgLeftButtonPress, data)) return 1;
  flags &= ~FlagTip;
  handle(this, fxsel(MsgFocusSelf, 0), data);
  const auto* event = static_cast<const FXEvent*>(data);
  int32_t x = event->winX;
  int32_t y = event->winY;
  toContent(x, y);
  const FXVTextLayout::style* style = textLayout->styleAt(x, y);
  if (style == nullptr || !(style->flags & FXVTextLayout::Link) || !(flags & FlagEnabled))
    return 1;
  // A terminated copy: the target may change the text while it handles the click.
  std::u16string linkTarget(style->linkTarget.array(), size_t(style->linkTarget.length()));
  if (!notifyTarget(MsgCommand, linkTarget.data()))
    handle(this, fxsel(MsgCommand, IdJumpToAnchor), linkTarget.data());
  return 1;
}

int32_t FXVTextView::onLeftButtonRelease(FXObject*, uint32_t, void* data) {
  return notifyTarget(MsgLeftButtonRelease, data);
}

int32_t FXVTextView::onCmdJumpToAnchor(FXObject*, uint32_t, void* data) {
  if (data == nullptr) return 1;
  const FXVTextLayout::anchor* found =
      textLayout->findAnchor(FXUnicodeString::fromUtf16(static_cast<const char16_t*>(data)));
  if (found == nullptr) return 1;
  int32_t x = 0;
  int32_t y = 0;
  textLayout->positionOf(found->end - 1, 0x3, x, y);
  makeVisible(x + marginRight, y + marginBottom);
  textLayout->positionOf(found->start, 0, x, y);
  makeVisible(x, y);
  return 1;
}

int32_t FXVTextView::onKeyPress(FXObject*, uint32_t, void* data) {
  flags &= ~FlagTip;
  if (!(flags & FlagEnabled)) return 0;
  if (notifyTarget(MsgKeyPress, data)) return 1;
  int32_t x = positionX;
  int32_t y = positionY;
  if (!scrollForKey(static_cast<const FXEvent*>(data)->code, x, y)) return 0;
  setPosition(x, y);
  return 1;
}

int32_t FXVTextView::onKeyRelease(FXObject*, uint32_t, void* data) {
  if (!(flags & FlagEnabled)) return 0;
  if (notifyTarget(MsgKeyRelease, data)) return 1;
  int32_t x = positionX;
  int32_t y = positionY;
  return scrollForKey(static_cast<const FXEvent*>(data)->code, x, y) ? 1 : 0;
}

int32_t FXVTextView::onHotKeyPress(FXObject*, uint32_t, void* data) {
  if (FXWindow* shell = getShell()) shell->handle(this, fxsel(MsgHotKeyToShell, 0), data);
  return 1;
}

int32_t FXVTextView::onHotKeyRelease(FXObject*, uint32_t, void*) { return 1; }

int32_t FXVTextView::onChangeList(FXObject* sender, uint32_t selector, void* data) {
  flags |= FlagTextDirty;
  return FXScrollArea::onChangeList(sender, selector, data);
}

bool FXVTextView::scrollForKey(uint32_t code, int32_t& x, int32_t& y) const {
  const bool across = horizontal->isShown();
  const bool down = vertical->isShown();
  switch (code) {
    case kLeft:
    case kPadLeft:
      x += horizontal->getLine();
      return across;
    case kRight:
    case kPadRight:
      x -= horizontal->getLine();
      return across;
    case kUp:
    case kPadUp:
      y += vertical->getLine();
      return down;
    case kDown:
    case kPadDown:
      y -= vertical->getLine();
      return down;
    case kPrior:
      y += vertical->getPage();
      return down;
    case kNext:
      y -= vertical->getPage();
      return down;
    default:
      return false;
  }
}

void FXVTextView::repaintShownBars() {
  if (horizontal->isShown()) horizontal->update();
  if (vertical->isShown()) vertical->update();
}
