// The column header's right-button menu: one checked entry per listed column, which shows or
// hides it.
#include "toolkit/app/app.h"
#include "toolkit/menus/menu_command.h"
#include "toolkit/menus/menu_pane.h"
#include "toolkit/windows/root_window.h"
#include "widgets/elements/column_header.h"

namespace {

// Menu entries that stay open to show their check mark.
constexpr uint32_t kColumnEntryOptions = 0x4000000;

int32_t columnOf(uint32_t selector) { return int32_t(fxselid(selector) - FXVHeader::IdColumnFirst); }

void tell(FXObject* entry, FXObject* sender, uint32_t identifier) {
  entry->handle(sender, fxsel(MsgCommand, identifier), nullptr);
}

}  // namespace

bool FXVHeader::fillColumnMenu(FXMenuPane* pane) {
  bool added = false;
  for (int32_t index = 0; index < getNumItems(); ++index) {
    const FXVColumnInfo* info = getColumnInfo(index);
    if (info == nullptr || (info->flags & ColumnNotInMenu)) continue;
    new FXMenuCommand(pane, info->caption, nullptr, this, IdColumnFirst + uint32_t(index),
                      kColumnEntryOptions);
    added = true;
  }
  return added;
}

int32_t FXVHeader::onRightButtonPress(FXObject*, uint32_t, void*) { return 1; }

int32_t FXVHeader::onRightButtonRelease(FXObject*, uint32_t, void*) {
  handle(this, fxsel(MsgCommand, IdColumnMenu), nullptr);
  return 1;
}

int32_t FXVHeader::onCmdColumnMenu(FXObject*, uint32_t, void*) {
  delete menu;
  menu = new FXMenuPane(this, 0);
  if (!fillColumnMenu(menu)) {
    delete menu;
    menu = nullptr;
    return 1;
  }
  int32_t x = 0;
  int32_t y = 0;
  uint32_t buttons = 0;
  getRoot()->getCursorPosition(x, y, buttons);
  menu->create();
  menu->popup(nullptr, x, y, 0, 0);
  return 1;
}

int32_t FXVHeader::onUpdColumn(FXObject* sender, uint32_t selector, void*) {
  const FXVColumnInfo* info = getColumnInfo(columnOf(selector));
  if (info == nullptr) return 0;
  const bool fixed = (info->flags & ColumnAlwaysShown) != 0;
  tell(sender, this, fixed ? FXWindow::IdDisable : FXWindow::IdEnable);
  const bool shown = fixed || !(info->flags & ColumnHidden);
  tell(sender, this, shown ? FXWindow::IdCheck : FXWindow::IdUncheck);
  return 1;
}

int32_t FXVHeader::onCmdColumn(FXObject*, uint32_t selector, void*) {
  const int32_t index = columnOf(selector);
  const FXVColumnInfo* info = getColumnInfo(index);
  if (info != nullptr) setColumnHidden(index, !(info->flags & ColumnHidden), true);
  return 0;
}

int32_t FXVHeader::onCmdColumnsChanged(FXObject*, uint32_t, void*) {
  if (getTarget() != nullptr) notifyTarget(MsgChanged, reinterpret_cast<void*>(intptr_t(-1)));
  return 1;
}
