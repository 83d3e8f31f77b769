#include "widgets/dialogs/message_box_buttons.h"

#include <algorithm>

#include "core/message_catalogue.h"
#include "toolkit/app/app.h"
#include "toolkit/controls/button.h"
#include "toolkit/io/registry.h"
#include "toolkit/layout/packer.h"
#include "toolkit/windows/root_window.h"
#include "widgets/dialogs/message_box.h"

namespace {

struct StockButton {
  uint32_t flag;
  int slot;
};

// Row order: the affirmative answers first, No and Cancel last.
constexpr StockButton kStockButtons[] = {
    {0x1, 300}, {0x4, 324}, {0x10, 305}, {0x20, 306}, {0x40, 308},
    {0x80, 292}, {0x100, 293}, {0x8, 297}, {0x2, 267},
};
constexpr uint32_t kFirstCustom = 0x200;
constexpr int kCustomCount = 4;
constexpr uint32_t kButtonOptions = 0x106100;

void addButton(FXHorizontalFrame* row, const FXUnicodeString& caption, uint32_t flag,
               FXObject* target, int32_t sidePadding) {
  new FXButton(row, caption, nullptr, target, FXVMessageBoxImpl::IdButtonBase + flag,
               kButtonOptions, 0, 0, 0, 0, sidePadding, sidePadding, 2, 2);
}

}  // namespace

FXUnicodeString catalogueText(int slot) { return FXUnicodeString::fromUtf16(CatalogText(slot)); }

FXHorizontalFrame* makeMessageButtonRow(FXComposite* column) {
  return new FXHorizontalFrame(column, 0x18818, 0, 0, 0, 0, 20, 20, 0, 0, 20, 4);
}

FXUnicodeString stockButtonCaption(uint32_t flag) {
  for (const StockButton& stock : kStockButtons)
    if (stock.flag == flag) return catalogueText(stock.slot);
  return {};
}

void addMessageButtons(FXHorizontalFrame* row, uint32_t buttons,
                       const FXUnicodeString& customCaptions, FXObject* target) {
  for (const StockButton& stock : kStockButtons)
    if ((buttons & stock.flag) != 0) addButton(row, stockButtonCaption(stock.flag), stock.flag, target, 5);
  for (int index = 0; index < kCustomCount; ++index) {
    const uint32_t flag = kFirstCustom << index;
    if ((buttons & flag) != 0) addButton(row, customCaptions.section(index, u'\t'), flag, target, 0);
  }
}

void equaliseButtonRow(FXHorizontalFrame* row) {
  int32_t width = MessageBoxButtonWidth;
  for (FXWindow* child = row->getFirst(); child != nullptr; child = child->getNext())
    width = std::max(width, child->getDefaultWidth());
  for (FXWindow* child = row->getFirst(); child != nullptr; child = child->getNext())
    child->setWidth(width);
}

int32_t limitedBoxWidth(int32_t natural, FXHorizontalFrame* row) {
  if (natural <= MessageBoxWidthLimit) return natural;
  // The box's two side paddings of 10 beside the row.
  const int32_t rowWidth = row != nullptr ? row->getDefaultWidth() + 20 : 0;
  return std::max(MessageBoxWidthLimit, rowWidth);
}

FXWindow* shownOwner(FXWindow* window) {
  FXApp* application = window->getApp();
  while (window != nullptr && !window->isShown()) window = window->getParent();
  if (window != nullptr) return window;
  return application->getRootWindow();
}

bool rememberedAnswer(FXApp* application, const FXUnicodeString& key) {
  if (key.empty()) return false;
  const FXUnicodeString section = FXUnicodeString::fromUtf16(MessageBoxDontShowSection);
  return application->getRegistry()->readIntEntry(section, key, 0) == 1;
}

void rememberAnswer(FXApp* application, const FXUnicodeString& key) {
  if (key.empty()) return;
  const FXUnicodeString section = FXUnicodeString::fromUtf16(MessageBoxDontShowSection);
  application->getRegistry()->writeIntEntry(section, key, 1);
}

void deliverMessageAnswer(FXDialogBox* box, uint32_t answer) {
  FXObject* receiver = box->getTarget();
  void* data = reinterpret_cast<void*>(uintptr_t(answer));
  if (receiver != nullptr &&
      receiver->handle(box, fxsel(MsgCommand, box->getSelector()), data) != 0)
    return;
  box->getApp()->stopModal(box, int32_t(answer));
  box->hide();
}
