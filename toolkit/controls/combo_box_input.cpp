// The combo box's messages: Up and Down through the choices, the pane opened and closed by the
// arrow or a click on a static box, choices from the list, the field's edits and commits with
// the insertion policy, and the value commands handed to the field.
#include "toolkit/app/event.h"
#include "toolkit/controls/combo_box.h"
#include "toolkit/controls/list.h"
#include "toolkit/controls/text_field.h"
#include "toolkit/menus/menu_button.h"
#include "toolkit/menus/popup.h"

namespace {

// The text a notice carries, as the field and the box send it.
FXUnicodeString noticeText(const void* data) {
  return data != nullptr ? FXUnicodeString::fromUtf16(static_cast<const char16_t*>(data))
                         : FXUnicodeString();
}

bool holdsControlOrAlt(const void* data) {
  const auto* event = static_cast<const FXEvent*>(data);
  return event != nullptr && (event->state & (FXStateControl | FXStateAlt)) != 0;
}

}  // namespace

void FXComboBox::commandWithText(const FXUnicodeString& text) {
  const FXUnicodeString kept = text;
  handle(this, fxsel(MsgCommand, 0), const_cast<char16_t*>(kept.text()));
}

void FXComboBox::chooseItem(int32_t index) {
  setCurrentItem(index);
  commandWithText(list->getItemText(index));
}

void FXComboBox::postPane() { button->handle(this, fxsel(MsgCommand, FXWindow::IdPost), nullptr); }

void FXComboBox::unpostPane() {
  button->handle(this, fxsel(MsgCommand, FXWindow::IdUnpost), nullptr);
}

int32_t FXComboBox::onFocusUp(FXObject* sender, uint32_t selector, void* data) {
  if (isStatic()) return FXPacker::onFocusUp(sender, selector, data);
  const int32_t count = list->getNumItems();
  int32_t index = list->getCurrentItem();
  index = index < 0 ? count - 1 : std::max(index - 1, 0);
  if (0 <= index && index < count) chooseItem(index);
  return 1;
}

int32_t FXComboBox::onFocusDown(FXObject*, uint32_t, void* data) {
  if (isStatic() || holdsControlOrAlt(data)) {
    if (!isPaneShown()) postPane();
    return 1;
  }
  const int32_t count = list->getNumItems();
  int32_t index = list->getCurrentItem();
  index = index < 0 ? 0 : std::min(index + 1, count - 1);
  if (0 <= index && index < count) chooseItem(index);
  return 1;
}

int32_t FXComboBox::onFocusSelf(FXObject* sender, uint32_t selector, void* data) {
  return field->handle(sender, selector, data);
}

int32_t FXComboBox::onChanged(FXObject*, uint32_t, void* data) {
  notifyTarget(MsgChanged, data);
  return 1;
}

int32_t FXComboBox::onCommand(FXObject*, uint32_t, void* data) {
  notifyTarget(MsgChanged, data);
  notifyTarget(MsgCommand, data);
  field->setCursorPos(field->getText().length());
  return 1;
}

int32_t FXComboBox::onPanePosted(FXObject*, uint32_t, void* data) {
  if (isStatic()) {
    const int32_t found = list->findItem(field->getText(), -1, ListSearchWrap);
    if (found >= 0) list->setCurrentItem(found, false);
  }
  if ((options & ComboBoxNoFieldFocus) == 0) {
    field->handle(this, fxsel(MsgFocusSelf, 0), data);
    field->dropSelection();
  }
  return 1;
}

int32_t FXComboBox::onPaneTakenDown(FXObject*, uint32_t, void*) {
  if ((options & ComboBoxNoFieldFocus) == 0 && hasFocus()) field->selectWholeText();
  return 1;
}

int32_t FXComboBox::onFieldUpdate(FXObject*, uint32_t, void*) {
  FXObject* receiver = getTarget();
  if (isPaneShown() || receiver == nullptr) return 0;
  return receiver->handle(this, fxsel(MsgUpdate, message), nullptr);
}

int32_t FXComboBox::onListClicked(FXObject*, uint32_t, void* data) {
  const auto index = int32_t(reinterpret_cast<intptr_t>(data));
  if (index >= 0) {
    const FXUnicodeString chosen = list->getItemText(index);
    field->setText(chosen);
    commandWithText(chosen);
  }
  unpostPane();
  return 1;
}

int32_t FXComboBox::onListChanged(FXObject*, uint32_t, void*) { return 1; }

int32_t FXComboBox::onFieldLeftPress(FXObject*, uint32_t, void*) {
  if (!isStatic()) return 0;
  if (isPaneShown())
    unpostPane();
  else
    postPane();
  return 1;
}

int32_t FXComboBox::onFieldChanged(FXObject*, uint32_t, void* data) {
  return handle(this, fxsel(MsgChanged, 0), data);
}

void FXComboBox::applyInsertionPolicy(const FXUnicodeString& text) {
  const int32_t current = list->getCurrentItem();
  switch (options & ComboBoxPolicyMask) {
    case ComboBoxReplace:
      if (current >= 0) replaceItem(current, text);
      break;
    case ComboBoxInsertBefore:
      if (current >= 0) insertItem(current, text);
      break;
    case ComboBoxInsertAfter:
      if (current >= 0) insertItem(current + 1, text);
      break;
    case ComboBoxInsertFirst:
      insertItem(0, text);
      break;
    case ComboBoxInsertLast:
      appendItem(text);
      break;
    default:
      break;
  }
}

int32_t FXComboBox::onFieldCommand(FXObject*, uint32_t, void* data) {
  const FXUnicodeString text = noticeText(data);
  if (!isStatic()) applyInsertionPolicy(text);
  commandWithText(text);
  return 1;
}

int32_t FXComboBox::onValueCommand(FXObject* sender, uint32_t selector, void* data) {
  return field->handle(sender, selector, data);
}

int32_t FXComboBox::onListLeave(FXObject* sender, uint32_t selector, void* data) {
  FXPacker::onLeave(sender, selector, data);
  if (isPaneShown()) button->handle(this, fxsel(MsgLeave, 0), data);
  return 1;
}

int32_t FXComboBox::onArrowKey(FXObject* sender, uint32_t selector, void* data) {
  return handle(sender, fxsel(fxseltype(selector), 0), data);
}
