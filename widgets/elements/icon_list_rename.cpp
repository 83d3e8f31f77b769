// The icon list's rename editor: opening it over an item's label, keeping it there at each layout,
// its frame, and committing or dropping the new text.
#include <algorithm>

#include "toolkit/core/message_types.h"
#include "toolkit/draw/paint_device.h"
#include "widgets/elements/icon_group.h"
#include "widgets/elements/icon_list.h"
#include "widgets/elements/icon_list_edit_field.h"

namespace {

constexpr uint32_t kFrameColour = 0xff000000;
constexpr uint32_t kEnabledMark = 0x100000;

bool editsOnOneLine(int32_t mode) {
  return mode == FXVIconList::ModeList || mode == FXVIconList::ModeDetails;
}

}  // namespace

FXVIconListEditFiled::FXVIconListEditFiled(FXComposite* parent, FXObject* target,
                                           uint32_t selector, uint32_t options, int32_t x,
                                           int32_t y, int32_t width, int32_t height)
    : FXText(parent, target, selector, options, x, y, width, height) {
  flags |= kEnabledMark;
}

FXVIconListEditFiled::~FXVIconListEditFiled() = default;

bool FXVIconListEditFiled::canFocus() const { return isShown() && FXText::canFocus(); }

bool FXVIconList::beginEdit(FXVIconItem* item, int32_t columnId) {
  if (isRenaming() || item == nullptr || renameEditor == nullptr) return false;
  editFlags |= EditRenaming;
  editItem = item;
  editColumn = columnId;
  renameEditor->setText(item->getCellText(columnId));
  renameEditor->setCursorPos(0, false);
  renameEditor->selectWholeText(false);
  renameEditor->setBackColor(currentStyle.colors[FXVIconListStyle::Back]);
  renameEditor->setForeColor(currentStyle.colors[FXVIconListStyle::Text]);
  renameEditor->setSelectionBackColor(currentStyle.colors[FXVIconListStyle::EditorSelectionBack]);
  renameEditor->setSelectionForeColor(currentStyle.colors[FXVIconListStyle::EditorSelectionText]);
  if (currentStyle.font != nullptr) renameEditor->setFont(currentStyle.font);
  uint32_t style = renameEditor->getEditorStyle() & ~TextWordWrap;
  if (!editsOnOneLine(viewMode)) style |= TextWordWrap;
  renameEditor->setEditorStyle(style);
  renameEditor->setFocus();
  requestLayout();
  FXWindow::update();
  return true;
}

void FXVIconList::endEdit(bool accept) {
  if (!isRenaming()) return;
  editFlags &= ~EditRenaming;
  if (accept) handle(this, fxsel(MsgCommand, IdCommitRename), editItem);
  // Both ways the next layout hides the editor.
  requestLayout();
  FXWindow::update();
  editItem = nullptr;
}

void FXVIconList::placeRenameEditor() {
  if (renameEditor == nullptr) return;
  if (!isRenaming() || editItem == nullptr) {
    renameEditor->hide();
    return;
  }
  const FXVRect label = editItem->getTextRect(editColumn);
  FXVPoint corner{label.x, label.y};
  editItem->toWindow(corner);
  const int32_t left = renameEditor->getLeftMargin(), right = renameEditor->getRightMargin();
  const int32_t top = renameEditor->getTopMargin(), bottom = renameEditor->getBottomMargin();
  int32_t x = corner.x - left, y = corner.y - top;
  int32_t w = label.w + left + right, h = label.h + top + bottom;
  const int32_t shownW = viewportWidth(), shownH = viewportHeight();
  const int32_t wanted = renameEditor->getDefaultWidth();
  if (editsOnOneLine(viewMode)) {
    if (w < wanted) {
      w = wanted;
      if (x + w > shownW - 1) w = shownW - x - 1;
    }
  } else {
    w = std::min(w, wanted);
    h = renameEditor->getDefaultHeight(w);
    if (y + h > shownH - 1) h = shownH - y - 1;
    if (h < label.h) y = corner.y + (label.h - h) / 2;
  }
  renameEditor->position(x, y, w, h);
  renameEditor->show();
}

// The frame one pixel outside the editor, over whatever the elements drew.
void FXVIconList::paintRenameFrame(FXPaintDevice* device) {
  if (!isRenaming() || renameEditor == nullptr || !renameEditor->isShown()) return;
  device->setOrigin(0, 0);
  device->resetClip();
  device->setForeColor(kFrameColour);
  device->strokeRect(renameEditor->getX() - 1, renameEditor->getY() - 1,
                     renameEditor->getWidth() + 1, renameEditor->getHeight() + 1);
}

// The editor grows with its text.
int32_t FXVIconList::onEditorChanged(FXObject*, uint32_t, void*) {
  requestLayout();
  return 1;
}

int32_t FXVIconList::onEditorMapped(FXObject*, uint32_t, void*) {
  if (renameEditor != nullptr)
    updateRect(renameEditor->getX() - 1, renameEditor->getY() - 1,
               renameEditor->getWidth() + 2, renameEditor->getHeight() + 2);
  return 1;
}

// The new text stays only when the target takes it.
int32_t FXVIconList::onCmdCommitRename(FXObject*, uint32_t, void* data) {
  auto* item = static_cast<FXVIconItem*>(data);
  if (item == nullptr || renameEditor == nullptr) return 0;
  const FXUnicodeString old = item->getCellText(editColumn);
  item->setCellText(editColumn, renameEditor->getText());
  if (getTarget() != nullptr && getTarget()->handle(this, fxsel(MsgChanged, message), item))
    return 1;
  item->setCellText(editColumn, old);
  return 0;
}
