#pragma once
// A one-line text field with an arrow button that drops down a list of choices. Editable boxes
// let the user type (Enter may add the text to the list by the insertion policy); static boxes
// show only the chosen item and open the list on a click. The box keeps the field in step with
// the list's current item and tells its target about changes and choices. It owns its four
// parts: the field and the arrow as children, the pane (holding the list) on its own. GUI thread
// only.

#include <cstdint>

#include "toolkit/layout/packer.h"
#include "toolkit/text/unicode_string.h"

class FXFont;
class FXList;
class FXListItem;
class FXMenuButton;
class FXPopup;
class FXTextField;

// Option bits of the combo box's option word.
// The text only shows the chosen item; a click on it opens or closes the list.
inline constexpr uint32_t ComboBoxStatic = 0x100000;
// The text field never takes the focus, and the pane leaves its focus and selection alone.
inline constexpr uint32_t ComboBoxNoFieldFocus = 0x200000;
// What Enter does with the typed text (bits 0xf0000 as one value).
inline constexpr uint32_t ComboBoxNoInsert = 0;
inline constexpr uint32_t ComboBoxReplace = 0x20000;
inline constexpr uint32_t ComboBoxInsertBefore = 0x40000;
inline constexpr uint32_t ComboBoxInsertAfter = 0x60000;
inline constexpr uint32_t ComboBoxInsertFirst = 0x80000;
inline constexpr uint32_t ComboBoxInsertLast = 0x90000;
inline constexpr uint32_t ComboBoxPolicyMask = 0xf0000;
inline constexpr uint32_t ComboBoxOptionMask = 0x1f0000;

class FXComboBox : public FXPacker {
  FX_CLASS(FXComboBox)

 public:
  // The parts' message identifiers towards the box.
  static constexpr uint32_t IdList = 62;
  static constexpr uint32_t IdArrow = 63;
  static constexpr uint32_t IdTextField = 64;

  // Object loading: an empty packer without parts.
  FXComboBox();
  // The paddings go to the text field; the box's own paddings and spacings are zero.
  FXComboBox(FXComposite* parent, int32_t columns, int32_t visibleRows, FXObject* target = nullptr,
             uint32_t selector = 0, uint32_t options = 0, int32_t x = 0, int32_t y = 0,
             int32_t width = 0, int32_t height = 0, int32_t padLeft = 2, int32_t padRight = 2,
             int32_t padTop = 2, int32_t padBottom = 2);
  // Deletes the pane and with it the list; field and arrow go with the children.
  ~FXComboBox() override;

  // The packer part, then field, arrow, list and pane as object references.
  void save(FXStream& stream) const override;
  void load(FXStream& stream) override;
  void create() override;
  void detach() override;
  void destroy() override;
  void layout() override;
  int32_t getDefaultWidth() override;
  int32_t getDefaultHeight(int32_t width) override;
  bool canFocus() const override;
  void paintEvent(FXPaintDevice* device, const FXRectangle& rectangle) override;
  void enable() override;
  void disable() override;
  // The field's and the list's back colour; the box keeps its own.
  void setBackColor(const FXColorValue& colour) override;

  void setText(const FXUnicodeString& text);
  FXUnicodeString getText() const;
  void selectAllText();
  bool isEditable() const;
  void setEditable(bool editable);
  void setNumColumns(int32_t columns);
  int32_t getNumColumns() const;
  void setNumVisible(int32_t rows);
  int32_t getNumVisible() const;
  int32_t getNumItems() const;
  int32_t getCurrentItem() const;
  bool isItemCurrent(int32_t index) const;
  // No notices; a negative index empties only a static box's text.
  void setCurrentItem(int32_t index);
  int32_t appendItem(const FXUnicodeString& text, void* data = nullptr);
  int32_t insertItem(int32_t index, const FXUnicodeString& text, void* data = nullptr);
  int32_t prependItem(const FXUnicodeString& text, void* data = nullptr);
  int32_t replaceItem(int32_t index, const FXUnicodeString& text, void* data = nullptr);
  void removeItem(int32_t index);
  void clearItems();
  void setItemText(int32_t index, const FXUnicodeString& text);
  FXUnicodeString getItemText(int32_t index) const;
  FXListItem* getItem(int32_t index) const;
  void setItemData(int32_t index, void* data);
  void* getItemData(int32_t index) const;
  bool isPaneShown() const;
  void setFont(FXFont* font);
  FXFont* getFont() const;
  void setTextColor(uint32_t colour);
  uint32_t getTextColor() const;
  void setSelBackColor(uint32_t colour);
  uint32_t getSelBackColor() const;
  void setSelTextColor(uint32_t colour);
  uint32_t getSelTextColor() const;
  void setHelpText(const FXUnicodeString& text);
  FXUnicodeString getHelpText() const;
  void setTipText(const FXUnicodeString& text);
  FXUnicodeString getTipText() const;
  // Replaces the bits 0x1f0000 of the option word.
  void setComboOptions(uint32_t bits);
  uint32_t getComboOptions() const { return options & ComboBoxOptionMask; }

  FXTextField* getTextField() const { return field; }
  FXMenuButton* getArrowButton() const { return button; }
  FXList* getList() const { return list; }
  FXPopup* getPane() const { return pane; }
  bool isStatic() const { return (options & ComboBoxStatic) != 0; }

  int32_t onFocusUp(FXObject* sender, uint32_t selector, void* data);
  int32_t onFocusDown(FXObject* sender, uint32_t selector, void* data);
  int32_t onFocusSelf(FXObject* sender, uint32_t selector, void* data);
  int32_t onChanged(FXObject* sender, uint32_t selector, void* data);
  int32_t onCommand(FXObject* sender, uint32_t selector, void* data);
  int32_t onPanePosted(FXObject* sender, uint32_t selector, void* data);
  int32_t onPaneTakenDown(FXObject* sender, uint32_t selector, void* data);
  int32_t onFieldUpdate(FXObject* sender, uint32_t selector, void* data);
  int32_t onListClicked(FXObject* sender, uint32_t selector, void* data);
  int32_t onListChanged(FXObject* sender, uint32_t selector, void* data);
  int32_t onFieldLeftPress(FXObject* sender, uint32_t selector, void* data);
  int32_t onFieldChanged(FXObject* sender, uint32_t selector, void* data);
  int32_t onFieldCommand(FXObject* sender, uint32_t selector, void* data);
  int32_t onValueCommand(FXObject* sender, uint32_t selector, void* data);
  int32_t onListLeave(FXObject* sender, uint32_t selector, void* data);
  int32_t onArrowKey(FXObject* sender, uint32_t selector, void* data);

 protected:
  FXTextField* field = nullptr;
  FXMenuButton* button = nullptr;
  FXList* list = nullptr;
  FXPopup* pane = nullptr;

 private:
  // The field shows `text` (the field's own setter: no notices).
  void showText(const FXUnicodeString& text);
  // Makes item `index` current and sends the box the command with its text.
  void chooseItem(int32_t index);
  // Sends the box the command (type 33, id 0) with the text as a NUL-terminated pointer.
  void commandWithText(const FXUnicodeString& text);
  void applyInsertionPolicy(const FXUnicodeString& text);
  void postPane();
  void unpostPane();
};
