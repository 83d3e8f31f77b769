// The combo box's parts, items, measures and stream form.
#include "toolkit/controls/combo_box.h"

#include <algorithm>

#include "toolkit/app/app.h"
#include "toolkit/controls/list.h"
#include "toolkit/controls/text_field.h"
#include "toolkit/core/diagnostics.h"
#include "toolkit/draw/theme.h"
#include "toolkit/io/stream.h"
#include "toolkit/menus/menu_button.h"
#include "toolkit/menus/popup.h"

namespace {

const FXMapEntry comboBoxMap[] = {
    fxmapentry<&FXComboBox::onFocusUp>(MsgFocusUp, 0),
    fxmapentry<&FXComboBox::onFocusDown>(MsgFocusDown, 0),
    fxmapentry<&FXComboBox::onFocusSelf>(MsgFocusSelf, 0),
    fxmapentry<&FXComboBox::onChanged>(MsgChanged, 0),
    fxmapentry<&FXComboBox::onCommand>(MsgCommand, 0),
    fxmapentry<&FXComboBox::onPanePosted>(MsgCommand, FXWindow::IdPost),
    fxmapentry<&FXComboBox::onPaneTakenDown>(MsgCommand, FXWindow::IdUnpost),
    fxmapentry<&FXComboBox::onFieldUpdate>(MsgUpdate, FXComboBox::IdTextField),
    fxmapentry<&FXComboBox::onListClicked>(MsgClicked, FXComboBox::IdList),
    fxmapentry<&FXComboBox::onListChanged>(MsgChanged, FXComboBox::IdList),
    fxmapentry<&FXComboBox::onFieldLeftPress>(MsgLeftButtonPress, FXComboBox::IdTextField),
    fxmapentry<&FXComboBox::onFieldChanged>(MsgChanged, FXComboBox::IdTextField),
    fxmapentry<&FXComboBox::onFieldCommand>(MsgCommand, FXComboBox::IdTextField),
    fxmapentry<&FXComboBox::onValueCommand>(MsgCommand, FXWindow::IdSetValue),
    fxmapentry<&FXComboBox::onValueCommand>(MsgCommand, FXWindow::IdSetIntValue),
    fxmapentry<&FXComboBox::onValueCommand>(MsgCommand, FXWindow::IdSetRealValue),
    fxmapentry<&FXComboBox::onValueCommand>(MsgCommand, FXWindow::IdSetStringValue),
    fxmapentry<&FXComboBox::onValueCommand>(MsgCommand, FXWindow::IdGetIntValue),
    fxmapentry<&FXComboBox::onValueCommand>(MsgCommand, FXWindow::IdGetRealValue),
    fxmapentry<&FXComboBox::onValueCommand>(MsgCommand, FXWindow::IdGetStringValue),
    fxmapentry<&FXComboBox::onListLeave>(MsgLeave, FXComboBox::IdList),
    fxmapentry<&FXComboBox::onArrowKey>(MsgKeyPress, FXComboBox::IdArrow),
    fxmapentry<&FXComboBox::onArrowKey>(MsgKeyRelease, FXComboBox::IdArrow),
};

// The parts' option words.
constexpr uint32_t kStaticFieldOptions = TextFieldReadOnly | TextFieldNoClickEdit;
constexpr uint32_t kPaneFrame = FrameOutline;
// Pointer tracking, browse mode, no horizontal scroll bar, filling the pane both ways.
constexpr uint32_t kListOptions = 0xa10c00;
constexpr uint32_t kListScrollStyle = ScrollHBarNever;
// A static box's list is exactly as wide as its viewport.
constexpr uint32_t kStaticListScrollStyle = ScrollHBarNever | ScrollHBarAlways;
constexpr uint32_t kArrowOptions = MenuButtonThemed | MenuButtonAttachEnd | FrameOutset;

// The arrow button with its pane offsets set: the pane lines up with the box's outer edge.
class ComboArrowButton : public FXMenuButton {
 public:
  ComboArrowButton(FXComposite* parent, FXPopup* pane, int32_t inset)
      : FXMenuButton(parent, FXUnicodeString(), nullptr, pane, kArrowOptions, 0, 0, 0, 0, 0, 0, 0,
                     0) {
    offsetX = inset;
    offsetY = inset;
  }
};

uint32_t listOptionsFor(uint32_t comboOptions) {
  const bool isStatic = (comboOptions & ComboBoxStatic) != 0;
  return (kListOptions & ~ScrollStyleMask) | (isStatic ? kStaticListScrollStyle : kListScrollStyle);
}

uint32_t fieldOptionsFor(uint32_t comboOptions) {
  uint32_t result = 0;
  if (comboOptions & ComboBoxStatic) result |= kStaticFieldOptions;
  if (comboOptions & ComboBoxNoFieldFocus) result |= TextFieldNoFocus;
  return result;
}

}  // namespace

FX_REGISTER_CLASS(FXComboBox, FXPacker, comboBoxMap);

FXComboBox::FXComboBox() = default;

FXComboBox::FXComboBox(FXComposite* parent, int32_t columns, int32_t visibleRows, FXObject* target,
                       uint32_t selector, uint32_t options, int32_t x, int32_t y, int32_t width,
                       int32_t height, int32_t padLeft, int32_t padRight, int32_t padTop,
                       int32_t padBottom)
    : FXPacker(parent, options, x, y, width, height, 0, 0, 0, 0, 0, 0) {
  flags |= FlagEnabled;
  setTarget(target);
  setSelector(selector);
  field = new FXTextField(this, columns, this, IdTextField, fieldOptionsFor(options), 0, 0, 0, 0,
                          padLeft, padRight, padTop, padBottom);
  pane = new FXPopup(this, kPaneFrame, 0, 0, 0, 0);
  list = new FXList(pane, visibleRows, this, IdList, listOptionsFor(options));
  button = new ComboArrowButton(this, pane, border);
  button->setTarget(this);
  button->setSelector(IdArrow);
  // The box asks its target only through the field's update requests.
  flags &= ~uint32_t(FlagUpdate);
}

FXComboBox::~FXComboBox() {
  if (button != nullptr) button->setMenu(nullptr);
  delete pane;
}

void FXComboBox::save(FXStream& stream) const {
  FXPacker::save(stream);
  stream.saveObject(field);
  stream.saveObject(button);
  stream.saveObject(list);
  stream.saveObject(pane);
}

void FXComboBox::load(FXStream& stream) {
  FXPacker::load(stream);
  FXObject* loaded = nullptr;
  stream.loadObject(loaded);
  field = static_cast<FXTextField*>(loaded);
  stream.loadObject(loaded);
  button = static_cast<FXMenuButton*>(loaded);
  stream.loadObject(loaded);
  list = static_cast<FXList*>(loaded);
  stream.loadObject(loaded);
  pane = static_cast<FXPopup*>(loaded);
}

void FXComboBox::create() {
  FXPacker::create();
  if (pane != nullptr) pane->create();
}

void FXComboBox::detach() {
  FXPacker::detach();
  if (pane != nullptr) pane->detach();
}

void FXComboBox::destroy() {
  if (pane != nullptr) pane->destroy();
  FXPacker::destroy();
}

void FXComboBox::layout() {
  const int32_t buttonWidth = button->getDefaultWidth();
  const int32_t fieldWidth = width - buttonWidth - 2 * border;
  const int32_t inside = height - 2 * border;
  field->position(border, border, fieldWidth, inside);
  button->position(border + fieldWidth, border, buttonWidth, inside);
  pane->resize(width, pane->getDefaultHeight(width));
  flags &= ~uint32_t(FlagNeedsLayout);
}

int32_t FXComboBox::getDefaultWidth() {
  const int32_t parts = field->getDefaultWidth() + button->getDefaultWidth() + 2 * border;
  return std::max(parts, pane->getDefaultWidth());
}

int32_t FXComboBox::getDefaultHeight(int32_t) {
  return std::max(field->getDefaultHeight(0), button->getDefaultHeight(0)) + 2 * border;
}

bool FXComboBox::canFocus() const { return field != nullptr && field->canFocus(); }

void FXComboBox::paintEvent(FXPaintDevice* device, const FXRectangle& rectangle) {
  if (getApp()->getTheme()->paintComboFrame(device, this)) return;
  paint(device, rectangle);
}

void FXComboBox::enable() {
  if (flags & FlagEnabled) return;
  FXPacker::enable();
  field->enable();
  button->enable();
  update();
}

void FXComboBox::disable() {
  if ((flags & FlagEnabled) == 0) return;
  FXPacker::disable();
  field->disable();
  button->disable();
  update();
}

void FXComboBox::setBackColor(const FXColorValue& colour) {
  field->setBackColor(colour);
  list->setBackColor(colour);
}

void FXComboBox::showText(const FXUnicodeString& text) { field->setText(text); }

void FXComboBox::setText(const FXUnicodeString& text) { showText(text); }

FXUnicodeString FXComboBox::getText() const { return field->getText(); }

void FXComboBox::selectAllText() { field->selectWholeText(); }

bool FXComboBox::isEditable() const { return field->canEdit(); }

void FXComboBox::setEditable(bool editable) { field->allowEditing(editable); }

void FXComboBox::setNumColumns(int32_t columns) { field->setColumnCount(columns); }

int32_t FXComboBox::getNumColumns() const { return field->getColumnCount(); }

void FXComboBox::setNumVisible(int32_t rows) { list->setNumVisible(rows); }

int32_t FXComboBox::getNumVisible() const { return list->getNumVisible(); }

int32_t FXComboBox::getNumItems() const { return list->getNumItems(); }

int32_t FXComboBox::getCurrentItem() const { return list->getCurrentItem(); }

bool FXComboBox::isItemCurrent(int32_t index) const { return list->isItemCurrent(index); }

void FXComboBox::setCurrentItem(int32_t index) {
  if (index == list->getCurrentItem()) return;
  list->setCurrentItem(index, false);
  if (index >= 0)
    showText(list->getItemText(index));
  else if (isStatic())
    showText(FXUnicodeString());
}

int32_t FXComboBox::appendItem(const FXUnicodeString& text, void* data) {
  const int32_t index = list->appendItem(text, nullptr, data, false);
  if (list->getCurrentItem() == index) showText(text);
  requestLayout();
  return index;
}

int32_t FXComboBox::insertItem(int32_t index, const FXUnicodeString& text, void* data) {
  if (index == list->getCurrentItem()) showText(text);
  const int32_t result = list->insertItem(index, text, nullptr, data, false);
  requestLayout();
  return result;
}

int32_t FXComboBox::prependItem(const FXUnicodeString& text, void* data) {
  return insertItem(0, text, data);
}

int32_t FXComboBox::replaceItem(int32_t index, const FXUnicodeString& text, void* data) {
  if (index == list->getCurrentItem()) showText(text);
  const int32_t result = list->replaceItem(index, text, nullptr, data, false);
  requestLayout();
  return result;
}

void FXComboBox::removeItem(int32_t index) {
  list->removeItem(index, false);
  const int32_t current = list->getCurrentItem();
  showText(current >= 0 ? list->getItemText(current) : FXUnicodeString());
  requestLayout();
}

void FXComboBox::clearItems() {
  list->clearItems(false);
  showText(FXUnicodeString());
  requestLayout();
}

void FXComboBox::setItemText(int32_t index, const FXUnicodeString& text) {
  if (index == list->getCurrentItem()) showText(text);
  list->setItemText(index, text);
  requestLayout();
}

FXUnicodeString FXComboBox::getItemText(int32_t index) const { return list->getItemText(index); }

FXListItem* FXComboBox::getItem(int32_t index) const { return list->retrieveItem(index); }

void FXComboBox::setItemData(int32_t index, void* data) { list->setItemData(index, data); }

void* FXComboBox::getItemData(int32_t index) const { return list->getItemData(index); }

bool FXComboBox::isPaneShown() const { return pane != nullptr && pane->isShown(); }

void FXComboBox::setFont(FXFont* font) {
  if (font == nullptr) fxfatal("%s::setFont: NULL font specified.\n", getClassName());
  field->setFont(font);
  list->setFont(font);
  requestLayout();
}

FXFont* FXComboBox::getFont() const { return field->getFont(); }

void FXComboBox::setTextColor(uint32_t colour) {
  field->setForeColor(colour);
  list->setTextColor(colour);
}

uint32_t FXComboBox::getTextColor() const { return field->getForeColor(); }

void FXComboBox::setSelBackColor(uint32_t colour) {
  field->setSelectionBackColor(colour);
  list->setSelBackColor(colour);
}

uint32_t FXComboBox::getSelBackColor() const { return field->getSelectionBackColor(); }

void FXComboBox::setSelTextColor(uint32_t colour) {
  field->setSelectionForeColor(colour);
  list->setSelTextColor(colour);
}

uint32_t FXComboBox::getSelTextColor() const { return field->getSelectionForeColor(); }

void FXComboBox::setHelpText(const FXUnicodeString& text) { field->setHelpText(text); }

FXUnicodeString FXComboBox::getHelpText() const { return field->getHelpText(); }

void FXComboBox::setTipText(const FXUnicodeString& text) { field->setTipText(text); }

FXUnicodeString FXComboBox::getTipText() const { return field->getTipText(); }

void FXComboBox::setComboOptions(uint32_t bits) {
  const uint32_t changed = (options & ~ComboBoxOptionMask) | (bits & ComboBoxOptionMask);
  if (changed == options) return;
  options = changed;
  field->allowEditing(!isStatic());
  list->setScrollStyle(isStatic() ? kStaticListScrollStyle : kListScrollStyle);
  requestLayout();
}
