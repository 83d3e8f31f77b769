// The choice page: its widgets built from the items and subitems, the widgets' reports applied to
// the bound variables and relayed to the wizard, and the values shown again after every change.
#include "appframe/wizard/wizard_choose_page.h"

#include "appframe/wizard/wizard_item.h"
#include "appframe/wizard/wizard_item_info.h"
#include "appframe/wizard/wizard_subitem.h"
#include "toolkit/layout/matrix.h"
#include "toolkit/layout/packer.h"

namespace {

using Page = FXVWizardChoosePage;

constexpr uint32_t kPageTopFill = 0xC00;
constexpr uint32_t kPageTopMatrix = 0x20C00;

const FXMapEntry kChoosePageMap[] = {
    fxmapentry<&Page::onChgReload>(MsgChanged, 0),
    fxmaprange<&Page::onCmdValue>(MsgCommand, WizardChoiceFirstId, WizardChoiceLastId),
    fxmaprange<&Page::onCmdValue>(MsgChanged, WizardChoiceFirstId, WizardChoiceLastId),
    fxmaprange<&Page::onUpdValue>(MsgUpdate, WizardChoiceFirstId, WizardChoiceLastId),
    fxmaprange<&Page::onSelected>(MsgSelected, WizardChoiceFirstId, WizardChoiceLastId),
    fxmaprange<&Page::onDeselected>(MsgDeselected, WizardChoiceFirstId, WizardChoiceLastId),
};

int32_t itemIndexOf(uint32_t selector) {
  return int32_t((fxselid(selector) - WizardChoiceFirstId) & 0xFF);
}
int32_t subitemIndexOf(uint32_t selector) {
  return int32_t(((fxselid(selector) - WizardChoiceFirstId) >> 8) & 0xFF);
}

}  // namespace

FX_REGISTER_CLASS(FXVWizardChoosePage, FXVWizardPage, kChoosePageMap);

FXVWizardChoosePage::~FXVWizardChoosePage() = default;

void FXVWizardChoosePage::setItems(FXVWizardBaseItem* first) { items = first; }

FXVWizardBaseItem* FXVWizardChoosePage::findItem(int32_t index) const {
  FXVWizardBaseItem* item = items;
  for (int32_t position = 0; item != nullptr && position < index; ++position)
    item = item->next;
  return index >= 0 ? item : nullptr;
}

int32_t FXVWizardChoosePage::setup(const FXVWizardSetup& record) {
  if (FXVWizardPage::setup(record) == 0) return 0;
  FXComposite* top;
  if (record.flags & FXVWizardItemInfo::FlagPlainItemFrame)
    top = new FXVerticalFrame(pageWindow, kPageTopFill, 0, 0, 0, 0, 5, 5, 0, 0, 4, 4);
  else
    top = new FXMatrix(pageWindow, 0, kPageTopMatrix, 0, 0, 0, 0, 10, 10, 4, 4, 4, 4);
  FXComposite* current = top;
  FXWindow* focus = nullptr;
  int32_t index = 0;
  for (FXVWizardBaseItem* item = items; item != nullptr; item = item->next, ++index) {
    const int32_t kind = item->containerKind;
    if (kind == FXVWizardBaseItem::ContainerNone)
      focus = buildChoiceItem(item, index, current, focus);
    else if (kind == FXVWizardBaseItem::ContainerEnd)
      current = top;
    else
      current = item->createFrame(current);
  }
  if (focus != nullptr) focus->setInitial(true);
  return 1;
}

FXWindow* FXVWizardChoosePage::buildChoiceItem(FXVWizardBaseItem* item, int32_t index,
                                               FXComposite* parent, FXWindow* focus) {
  item->createCaption(parent);
  item->index = index;
  FXComposite* frame = item->createFrame(parent);
  item->frame = frame;
  if (item->windowText != 0)
    addWindowText(int32_t(WizardChoiceFirstId) + (index & 0xFF), frame, item->windowText);
  item->prepareSubitems();
  for (FXVWizardBaseSubitem* sub = item->firstSubitem; sub != nullptr; sub = sub->next) {
    const uint32_t id = wizardChoiceMessageId(index, sub->index);
    FXWindow* widget = sub->createWidget(sub->createFrame(frame), this, id);
    if (sub->windowText != 0) addWindowText(int32_t(id), widget, sub->windowText);
    if (sub->widget != nullptr && sub->wantsFocus(item->valuePointer)) focus = sub->widget;
  }
  item->finishFrame(frame);
  return focus;
}

void FXVWizardChoosePage::release() {
  for (FXVWizardBaseItem* item = items; item != nullptr; item = item->next)
    for (FXVWizardBaseSubitem* sub = item->firstSubitem; sub != nullptr; sub = sub->next)
      sub->onRelease();
}

void FXVWizardChoosePage::onShown() {
  for (FXVWizardBaseItem* item = items; item != nullptr; item = item->next) {
    item->showValues();
    item->refresh();
  }
}

void FXVWizardChoosePage::onLeave() {
  for (FXVWizardBaseItem* item = items; item != nullptr; item = item->next)
    item->forgetWidgets();
}

void FXVWizardChoosePage::refreshAll() {
  for (FXVWizardBaseItem* item = items; item != nullptr; item = item->next) item->refresh();
}

int32_t FXVWizardChoosePage::onChgReload(FXObject*, uint32_t, void*) {
  onShown();
  return 1;
}

int32_t FXVWizardChoosePage::onCmdValue(FXObject* sender, uint32_t selector, void* data) {
  FXVWizardBaseItem* item = findItem(itemIndexOf(selector));
  if (item == nullptr) return 0;
  if (target != nullptr) target->handle(sender, fxsel(MsgChanged, uint32_t(messageId)), item);
  if (item->applyValue(subitemIndexOf(selector), data) == 0) return 0;
  if (target != nullptr &&
      target->handle(sender, fxsel(MsgCommand, uint32_t(messageId)), item) == 0)
    return 0;
  refreshAll();
  return 1;
}

int32_t FXVWizardChoosePage::relayNotice(FXObject* sender, uint32_t selector, void* data,
                                         bool selected) {
  FXVWizardBaseItem* item = findItem(itemIndexOf(selector));
  if (item == nullptr) return 1;
  if (target != nullptr) target->handle(sender, fxsel(MsgChanged, uint32_t(messageId)), item);
  const int32_t subitem = subitemIndexOf(selector);
  const int32_t changed =
      selected ? item->applySelection(subitem, data) : item->applyDeselection(subitem, data);
  if (changed == 0) return 1;
  if (target != nullptr) target->handle(sender, fxsel(fxseltype(selector), uint32_t(messageId)), item);
  refreshAll();
  return 1;
}

int32_t FXVWizardChoosePage::onSelected(FXObject* sender, uint32_t selector, void* data) {
  return relayNotice(sender, selector, data, true);
}

int32_t FXVWizardChoosePage::onDeselected(FXObject* sender, uint32_t selector, void* data) {
  return relayNotice(sender, selector, data, false);
}

int32_t FXVWizardChoosePage::onUpdValue(FXObject* sender, uint32_t selector, void*) {
  FXVWizardBaseItem* item = findItem(itemIndexOf(selector));
  if (item == nullptr || target == nullptr) return 1;
  FXVWizardBaseSubitem* sub = item->findSubitem(subitemIndexOf(selector));
  if (sub == nullptr) return 1;
  return target->handle(sender, fxsel(MsgUpdate, uint32_t(messageId)), sub) == 0 ? 0 : 1;
}
