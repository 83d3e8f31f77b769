// The explorer tool-bar panel's life, messages, view mode, settings and context menu.
#include "appframe/shell/explorer_toolbar_panel.h"

#include "core/message_catalogue.h"
#include "toolkit/app/app.h"
#include "toolkit/app/event.h"
#include "toolkit/controls/arrow_button.h"
#include "toolkit/core/message_types.h"
#include "toolkit/io/registry.h"
#include "toolkit/menus/menu_command.h"
#include "toolkit/menus/menu_pane.h"
#include "toolkit/menus/menu_separator.h"

namespace {

using Panel = FXVExplorerToolbarPanel;

constexpr FXMapEntry explorerToolbarPanelMap[] = {
    fxmaprange<&Panel::onUpdIconMode>(MsgUpdate, Panel::IdIconModeSmall, Panel::IdIconModeLarge),
    fxmaprange<&Panel::onCmdIconMode>(MsgCommand, Panel::IdIconModeSmall, Panel::IdIconModeLarge),
    fxmapentry<&Panel::onUpdCaptions>(MsgUpdate, Panel::IdCaptions),
    fxmapentry<&Panel::onCmdCaptions>(MsgCommand, Panel::IdCaptions),
    fxmapentry<&Panel::onCmdScrollRight>(MsgCommand, Panel::IdScrollRight),
    fxmapentry<&Panel::onCmdScrollLeft>(MsgCommand, Panel::IdScrollLeft),
    fxmapentry<&Panel::onContextMenu>(MsgRightButtonPress, 0),
};

constexpr int32_t kArrowPad = 2;
// The id of the first icon-mode entry stands for icon mode 1.
constexpr uint32_t kIconModeBase = Panel::IdIconModeSmall - 1;
// Menu entries: one line, cut to fit.
constexpr uint32_t kEntryOptions = 0x4000000;

// The catalogue texts of the view-mode entries.
constexpr int kSmallIconsSlot = 2396;
constexpr int kMediumIconsSlot = 2395;
constexpr int kLargeIconsSlot = 2394;
constexpr int kCaptionsSlot = 2397;

FXUnicodeString text(int slot) { return FXUnicodeString::fromUtf16(CatalogText(slot)); }
FXUnicodeString viewModeKey() { return FXUnicodeString::fromUtf16(u"ViewMode"); }

}  // namespace

FX_REGISTER_CLASS(FXVExplorerToolbarPanel, FXHorizontalFrame, explorerToolbarPanelMap);

FXVExplorerToolbarPanel::FXVExplorerToolbarPanel() = default;

FXVExplorerToolbarPanel::FXVExplorerToolbarPanel(FXComposite* parent, uint32_t options)
    : FXHorizontalFrame(parent, options, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0) {
  leftArrow = new FXArrowButton(this, this, IdScrollLeft, LeftArrowOptions, 0, 0, 0, 0, kArrowPad,
                                kArrowPad, kArrowPad, kArrowPad);
  rightArrow = new FXArrowButton(this, this, IdScrollRight, RightArrowOptions, 0, 0, 0, 0,
                                 kArrowPad, kArrowPad, kArrowPad, kArrowPad);
  leftArrow->hide();
  rightArrow->hide();
}

FXVExplorerToolbarPanel::~FXVExplorerToolbarPanel() { dropPopupMenu(); }

void FXVExplorerToolbarPanel::dropPopupMenu() {
  if (popupMenu == nullptr) return;
  popupMenu->destroy();
  delete popupMenu;
  popupMenu = nullptr;
}

void FXVExplorerToolbarPanel::destroy() {
  dropPopupMenu();
  FXHorizontalFrame::destroy();
}

bool FXVExplorerToolbarPanel::isScrolled(const FXWindow* child) const {
  return child != nullptr && child != leftArrow && child != rightArrow &&
         child->getParent() == this;
}

bool FXVExplorerToolbarPanel::isValidViewMode(uint32_t mode) {
  const uint32_t iconMode = mode & IconModeMask;
  return (mode & ~(IconModeMask | CaptionsShown)) == 0 && iconMode >= 1 && iconMode <= 3;
}

void FXVExplorerToolbarPanel::setViewMode(uint32_t mode) {
  if (mode == viewMode) return;
  viewMode = mode;
  requestLayout();
}

void FXVExplorerToolbarPanel::announceViewMode() {
  updateFromTarget(ViewModeChanged);
  requestLayout();
}

void FXVExplorerToolbarPanel::writeSettings() {
  if (settingsName == nullptr) return;
  FXRegistry* registry = getApp()->getRegistry();
  if (registry == nullptr) return;
  registry->writeIntEntry(FXUnicodeString::fromUtf16(settingsName), viewModeKey(),
                          int32_t(viewMode));
}

// The settings file is outside input: a word that is no view mode would choose no icon and
// set bits that mean nothing here, so the panel keeps the mode it has.
bool FXVExplorerToolbarPanel::readSettings() {
  if (!FXHorizontalFrame::readSettings()) return false;
  const int32_t stored = getApp()->getRegistry()->readIntEntry(
      FXUnicodeString::fromUtf16(settingsName), viewModeKey(), int32_t(viewMode));
  if (isValidViewMode(uint32_t(stored))) setViewMode(uint32_t(stored));
  return true;
}

int32_t FXVExplorerToolbarPanel::onUpdIconMode(FXObject* sender, uint32_t selector, void*) {
  const bool active = fxselid(selector) - kIconModeBase == (viewMode & IconModeMask);
  sender->handle(this, fxsel(MsgCommand, active ? IdCheckRadio : IdUncheckRadio), nullptr);
  return 1;
}

int32_t FXVExplorerToolbarPanel::onCmdIconMode(FXObject*, uint32_t selector, void*) {
  const uint32_t iconMode = fxselid(selector) - kIconModeBase;
  if (iconMode == (viewMode & IconModeMask)) return 1;
  viewMode = (viewMode & CaptionsShown) | iconMode;
  scrollOffset = 0;
  announceViewMode();
  return 1;
}

int32_t FXVExplorerToolbarPanel::onUpdCaptions(FXObject* sender, uint32_t, void*) {
  const bool shown = (viewMode & CaptionsShown) != 0;
  sender->handle(this, fxsel(MsgCommand, shown ? IdCheck : IdUncheck), nullptr);
  return 1;
}

int32_t FXVExplorerToolbarPanel::onCmdCaptions(FXObject*, uint32_t, void*) {
  viewMode ^= CaptionsShown;
  announceViewMode();
  return 1;
}

int32_t FXVExplorerToolbarPanel::onCmdScrollRight(FXObject*, uint32_t, void*) {
  const int32_t endAtRightEdge = availableWidth() - contentWidth;
  const int32_t wanted = scrollOffset - scrollStep;
  scrollTo(wanted < endAtRightEdge ? endAtRightEdge : wanted);
  flags &= ~uint32_t(FlagTip);
  return 1;
}

int32_t FXVExplorerToolbarPanel::onCmdScrollLeft(FXObject*, uint32_t, void*) {
  const int32_t wanted = scrollOffset + scrollStep;
  scrollTo(wanted > 0 ? 0 : wanted);
  flags &= ~uint32_t(FlagTip);
  return 1;
}

int32_t FXVExplorerToolbarPanel::onContextMenu(FXObject*, uint32_t, void* data) {
  dropPopupMenu();
  popupMenu = new FXMenuPane(this, 0);
  if (!fillMenu(popupMenu)) return 0;
  int32_t x = 0, y = 0;
  if (const auto* event = static_cast<const FXEvent*>(data)) {
    x = event->rootX;
    y = event->rootY;
  } else {
    uint32_t buttons = 0;
    getRoot()->getCursorPosition(x, y, buttons);
  }
  popupMenu->create();
  popupMenu->popup(nullptr, x, y, 0, 0);
  return 1;
}

bool FXVExplorerToolbarPanel::fillMenu(FXMenuPane* pane) {
  if (options & PanelNoMenu) return false;
  for (FXWindow* child = getFirst(); child != nullptr; child = child->getNext()) {
    // A hidden tool bar is listed too, so that it can be shown again.
    if (!isScrolled(child) || !(child->getFlags() & FlagEnabled)) continue;
    FXUnicodeString caption;
    if (child->handle(this, fxsel(MsgCommand, IdGetStringValue), &caption) != 0)
      new FXMenuCommand(pane, caption, nullptr, child, IdToggleShown, kEntryOptions);
  }
  if (pane->getFirst() != nullptr) new FXMenuSeparator(pane, 0);
  new FXMenuCommand(pane, text(kSmallIconsSlot), nullptr, this, IdIconModeSmall, kEntryOptions);
  new FXMenuCommand(pane, text(kMediumIconsSlot), nullptr, this, IdIconModeMedium, kEntryOptions);
  new FXMenuCommand(pane, text(kLargeIconsSlot), nullptr, this, IdIconModeLarge, kEntryOptions);
  new FXMenuSeparator(pane, 0);
  new FXMenuCommand(pane, text(kCaptionsSlot), nullptr, this, IdCaptions, kEntryOptions);
  return true;
}
