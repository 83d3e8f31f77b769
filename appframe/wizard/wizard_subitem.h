#pragma once
// One control of a wizard's choice page. A subitem owns no value: it is bound through its value
// pointer to a variable of the wizard, which outlives the page's widgets. The page builds the
// widget (createFrame, createWidget), shows the variable in it (initWidget, writeValue) and asks
// for it back when the widget reports (readValue). Subitems belong to their item; the widget
// belongs to the page window, and the pointer to it is dropped when the page is left. GUI thread.

#include <cstdint>

#include "toolkit/text/unicode_string.h"

class FXComposite;
class FXObject;
class FXWindow;

// Choice-page widgets are told apart by their message id: 10000 + (subitem << 8 | item). An
// index outside 0..255 would alias another control's id, and an id past 40000 would never reach
// the page: both are refused as misuse.
inline constexpr uint32_t WizardChoiceFirstId = 10000;
inline constexpr uint32_t WizardChoiceLastId = 40000;
uint32_t wizardChoiceMessageId(int32_t itemIndex, int32_t subitemIndex);

class FXVWizardBaseSubitem {
 public:
  // The caption frame's options: the caption stands left of the widget.
  static constexpr uint32_t CaptionFrameOptions = 0x8408;

  // `index` -1 lets the page number the subitem; a null value pointer takes the item's.
  FXVWizardBaseSubitem(int32_t index, const FXUnicodeString& caption, const FXUnicodeString& help,
                       uint32_t widgetOptions, void* valuePointer);
  virtual ~FXVWizardBaseSubitem();
  FXVWizardBaseSubitem(const FXVWizardBaseSubitem&) = delete;
  FXVWizardBaseSubitem& operator=(const FXVWizardBaseSubitem&) = delete;

  // With a caption: a row holding the caption's label, into which the widget goes; without one
  // the parent itself.
  virtual FXComposite* createFrame(FXComposite* parent);
  // Makes the widget, stores it and answers it; none in the base.
  virtual FXWindow* createWidget(FXComposite* parent, FXObject* target, uint32_t messageId);
  virtual void onRelease();
  // Reads the widget into the variable behind `valuePointer`; 1 when the variable changed.
  virtual int32_t readValue(void* valuePointer);
  // Shows the variable in the widget.
  virtual void writeValue(int32_t flag);
  virtual int32_t initWidget();
  virtual void enable();
  virtual void disable();
  virtual FXUnicodeString getHelp() const;
  virtual bool wantsFocus(const int32_t* itemValuePointer) const;

  void setInitialFocus() { focusFlag = 1; }

  int32_t index;
  FXUnicodeString caption;
  FXUnicodeString help;
  FXWindow* widget = nullptr;
  uint32_t widgetOptions;
  void* valuePointer;
  uint32_t captionFrameOptions = CaptionFrameOptions;
  int32_t focusFlag = 0;
  // Entered in the shell's window-text table for the widget: the catalogue slot of its text, 0 for none.
  int32_t windowText = 0;
  FXVWizardBaseSubitem* next = nullptr;
};
