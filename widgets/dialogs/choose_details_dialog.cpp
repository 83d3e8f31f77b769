#include "widgets/dialogs/choose_details_dialog.h"

#include <utility>

#include "toolkit/app/app.h"
#include "toolkit/controls/button.h"
#include "toolkit/controls/label.h"
#include "toolkit/core/message_types.h"
#include "toolkit/layout/packer.h"
#include "widgets/dialogs/message_box_buttons.h"
#include "widgets/elements/column_header.h"
#include "widgets/elements/simple_list.h"

namespace {

const FXMapEntry chooseDetailsMap[] = {
    fxmapentry<&FXVChooseDetailsDialog::onCmdMoveUp>(MsgCommand, FXVChooseDetailsDialog::IdMoveUp),
    fxmapentry<&FXVChooseDetailsDialog::onCmdMoveDown>(MsgCommand,
                                                       FXVChooseDetailsDialog::IdMoveDown),
    fxmapentry<&FXVChooseDetailsDialog::onCmdAccept>(MsgCommand, FXDialogBox::IdAccept),
};

constexpr uint32_t kDialogOptions = 0x720000;
constexpr uint32_t kHasHelp = 0x2000000;
constexpr int32_t kDefaultHeight = 350;
constexpr uint32_t kFillBoth = 0xc00;
constexpr uint32_t kLabelOptions = 0x8400;
constexpr uint32_t kListFrameOptions = 0x3c00;
constexpr uint32_t kListOptions = 0x1000c00;
constexpr uint32_t kMoveFrameOptions = 0x18000;
constexpr uint32_t kButtonOptions = 0x106000;
constexpr uint32_t kDefaultButtonOptions = 0x4106000;
constexpr uint32_t kButtonRowOptions = 0x18014;
constexpr uint32_t kCheckColumnFlags = 0x1b20;
constexpr uint32_t kNameColumnFlags = 0x1920;
constexpr uint32_t kHelpCommand = 62;

constexpr int kCaptionSlot = 374;
constexpr int kPromptSlot = 373;
constexpr int kColumnSlot = 371;
constexpr int kMoveUpSlot = 375;
constexpr int kMoveDownSlot = 372;
constexpr int kOkSlot = 300;
constexpr int kCancelSlot = 267;
constexpr int kHelpSlot = 289;
constexpr int kHelpTextSlot = 1790;
constexpr int kListValueSlot = 1803;
constexpr int kButtonValueSlot = 1804;
constexpr int32_t kHelpTopic = 1000;

uint32_t dialogOptions(FXWindow* owner) {
  return owner->getApp()->hasHelp() ? kDialogOptions | kHasHelp : kDialogOptions;
}

// Neither hidden-and-always-shown columns nor those kept out of the menu are listed.
bool listsColumn(const FXVColumnInfo& info) {
  if (info.flags & ColumnNotInMenu) return false;
  return !((info.flags & ColumnHidden) && (info.flags & ColumnAlwaysShown));
}

FXButton* addButton(FXComposite* parent, int slot, FXObject* target, uint32_t id,
                    uint32_t options, int32_t padSides) {
  return new FXButton(parent, catalogueText(slot), nullptr, target, id, options, 0, 0, 0, 0,
                      padSides, padSides, 2, 2);
}

}  // namespace

FX_REGISTER_CLASS(FXVChooseDetailsDialog, FXDialogBox, chooseDetailsMap);

FXVChooseDetailsDialog::FXVChooseDetailsDialog(FXWindow* owner, FXVHeader* edited)
    : FXDialogBox(owner, catalogueText(kCaptionSlot), dialogOptions(owner), 0, 0, 0,
                  kDefaultHeight, 10, 10, 10, 10, 4, 4),
      header(edited) {
  // The button row goes in first, against the bottom: the frame that fills the dialog takes all
  // the height that is left when it is placed, and would push a row placed after it out of sight.
  auto* row = new FXHorizontalFrame(this, kButtonRowOptions | LayoutFarSide, 0, 0, 0, 0, 4, 4, 4,
                                    4, 4, 4);
  FXButton* ok = addButton(row, kOkSlot, this, IdAccept, kDefaultButtonOptions, 10);
  FXButton* cancel = addButton(row, kCancelSlot, this, IdCancel, kButtonOptions, 10);
  if (getApp()->hasHelp()) {
    FXButton* help = addButton(row, kHelpSlot, this, kHelpCommand, kButtonOptions, 10);
    help->setHelpText(catalogueText(kHelpTextSlot));
  }
  auto* body = new FXVerticalFrame(this, kFillBoth, 0, 0, 0, 0, 0, 0, 0, 0, 4, 4);
  new FXLabel(body, catalogueText(kPromptSlot), nullptr, kLabelOptions, 0, 0, 0, 0, 2, 2, 2, 2);
  auto* columns = new FXHorizontalFrame(body, kFillBoth, 0, 0, 0, 0, 0, 0, 0, 0, 4, 4);
  auto* listFrame = new FXVerticalFrame(columns, kListFrameOptions, 0, 0, 0, 0, 0, 0, 0, 0, 4, 4);
  columnList = new FXVSimpleList(listFrame, kListOptions, this, IdColumnList);
  columnList->addColumn(FXUnicodeString(), kCheckColumnFlags, ColumnCheck);
  columnList->addColumn(catalogueText(kColumnSlot), kNameColumnFlags, ColumnName);
  auto* moves = new FXVerticalFrame(columns, kMoveFrameOptions, 0, 0, 0, 0, 4, 4, 4, 4, 4, 4);
  FXButton* up = addButton(moves, kMoveUpSlot, this, IdMoveUp, kButtonOptions, 2);
  FXButton* down = addButton(moves, kMoveDownSlot, this, IdMoveDown, kButtonOptions, 2);
  columnList->setFocus();
  addShellValue(5, columnList, kListValueSlot);
  addShellValue(6, up, kButtonValueSlot);
  addShellValue(7, down, kButtonValueSlot);
  addShellValue(0, ok, kButtonValueSlot);
  addShellValue(1, cancel, kButtonValueSlot);
  setHelpTopic(kHelpTopic);
  fillColumnList();
}

FXVChooseDetailsDialog::~FXVChooseDetailsDialog() = default;

int32_t FXVChooseDetailsDialog::getMinWidth() { return MinWidth; }
int32_t FXVChooseDetailsDialog::getMinHeight() { return MinHeight; }

void FXVChooseDetailsDialog::fillColumnList() {
  for (int32_t i = 0; i < header->getNumItems(); ++i) {
    const FXVColumnInfo* info = header->getColumnInfo(i);
    if (info == nullptr || !listsColumn(*info)) continue;
    FXVIconItem* row = columnList->addItem(info->caption);
    rowColumns.push_back(*info);
    columnList->setItemChecked(row, (info->flags & ColumnHidden) == 0, false);
    if (info->flags & ColumnAlwaysShown) columnList->setItemEnabled(row, false, false);
  }
}

FXVColumnInfo& FXVChooseDetailsDialog::rowColumn(const FXVIconItem* row) {
  return rowColumns[size_t(FXVSimpleList::rowIndex(row) - 1)];
}

const FXVColumnInfo& FXVChooseDetailsDialog::columnOfRow(const FXVIconItem* row) const {
  return rowColumns[size_t(FXVSimpleList::rowIndex(row) - 1)];
}

void FXVChooseDetailsDialog::exchangeRows(FXVIconItem* a, FXVIconItem* b) {
  FXVBrowser* rows = columnList->getBrowser();
  std::swap(rowColumn(a), rowColumn(b));
  const FXUnicodeString textA = a->getCellText(ColumnName);
  a->setCellText(ColumnName, b->getCellText(ColumnName));
  b->setCellText(ColumnName, textA);
  const bool checkedA = rows->isChecked(a->getItem());
  const bool enabledA = rows->isEnabled(a->getItem());
  columnList->setItemChecked(a, rows->isChecked(b->getItem()), false);
  columnList->setItemEnabled(a, rows->isEnabled(b->getItem()), false);
  columnList->setItemChecked(b, checkedA, false);
  columnList->setItemEnabled(b, enabledA, false);
}

void FXVChooseDetailsDialog::moveCurrentRow(bool up) {
  FXVIconItem* row = columnList->getCurrentItem();
  if (row == nullptr) return;
  const FXVBrowserView::Position at = columnList->positionOfElement(row);
  const FXVBrowserView::Position beside =
      up ? columnList->previousPosition(at) : columnList->nextPosition(at);
  FXVIconItem* neighbour = fxviconitemof(beside.element);
  if (neighbour == nullptr) return;
  exchangeRows(row, neighbour);
  columnList->setItemSelected(row, false, true);
  columnList->setCurrentItem(neighbour, true);
  columnList->setItemSelected(neighbour, true, true);
  columnList->FXWindow::update();
}

int32_t FXVChooseDetailsDialog::onCmdMoveUp(FXObject*, uint32_t, void*) {
  moveCurrentRow(true);
  return 1;
}

int32_t FXVChooseDetailsDialog::onCmdMoveDown(FXObject*, uint32_t, void*) {
  moveCurrentRow(false);
  return 1;
}

// Columns kept out of the menu hold their positions; every other position takes the next row's
// column, so a hidden always-shown column ends up behind the listed ones.
void FXVChooseDetailsDialog::applyToHeader() {
  FXVIconItem* row = columnList->firstItem();
  for (int32_t i = 0; row != nullptr && i < header->getNumItems(); ++i) {
    const FXVColumnInfo* info = header->getColumnInfo(i);
    if (info != nullptr && (info->flags & ColumnNotInMenu)) continue;
    int32_t c = header->findColumn(columnOfRow(row).id);
    // A row whose column left the header meanwhile gives up its turn to the next.
    while (c < 0 && row != nullptr) {
      row = columnList->nextItem();
      if (row != nullptr) c = header->findColumn(columnOfRow(row).id);
    }
    if (row == nullptr) break;
    header->swapItems(i, c, true);
    if (columnList->getBrowser()->isChecked(row->getItem()))
      header->showColumn(i, true);
    else
      header->hideColumn(i, true);
    row = columnList->nextItem();
  }
}

int32_t FXVChooseDetailsDialog::onCmdAccept(FXObject* sender, uint32_t selector, void* data) {
  applyToHeader();
  return FXDialogBox::onCmdAccept(sender, selector, data);
}
