#pragma once
// The text subitems: a single-line field and a multi-line text bound to a string variable, a
// rich-text view and a static label that show a text of their own. GUI thread.

#include <cstdint>

#include "appframe/wizard/wizard_subitem.h"

class FXIcon;

class FXVWizardTextField : public FXVWizardBaseSubitem {
 public:
  FXVWizardTextField(FXUnicodeString* valuePointer, int32_t columns, const FXUnicodeString& caption,
                     uint32_t widgetOptions);
  FXWindow* createWidget(FXComposite* parent, FXObject* target, uint32_t messageId) override;
  int32_t readValue(void* valuePointer) override;
  void writeValue(int32_t flag) override;

  int32_t columns;
};

class FXVWizardStatic : public FXVWizardBaseSubitem {
 public:
  // A colour of this value leaves the label's own.
  static constexpr uint32_t NoColour = 0xefffffff;

  FXVWizardStatic(const FXUnicodeString& text, FXIcon* icon, uint32_t widgetOptions,
                  uint32_t textColour = NoColour, uint32_t backColour = NoColour);
  FXWindow* createWidget(FXComposite* parent, FXObject* target, uint32_t messageId) override;

  FXUnicodeString text;
  FXIcon* icon;
  uint32_t textColour;
  uint32_t backColour;
};

class FXVWizardText : public FXVWizardBaseSubitem {
 public:
  // Stays read-only also while its item is enabled.
  static constexpr uint32_t ReadOnly = 0x100000;

  FXVWizardText(FXUnicodeString* valuePointer, uint32_t widgetOptions);
  FXWindow* createWidget(FXComposite* parent, FXObject* target, uint32_t messageId) override;
  int32_t readValue(void* valuePointer) override;
  int32_t initWidget() override;
  void enable() override;
  void disable() override;
};

class FXVWizardTextView : public FXVWizardBaseSubitem {
 public:
  FXVWizardTextView(const FXUnicodeString& text, uint32_t widgetOptions);
  FXWindow* createWidget(FXComposite* parent, FXObject* target, uint32_t messageId) override;
  // Shows the new text at once when the widget exists.
  void setText(const FXUnicodeString& newText);

  FXUnicodeString text;
};

// The frame that a framed text or text view gets around it (options with a frame style 0x1000
// or 0x2000), and the options left for the text itself; without a frame style, `parent` and the
// options as they are.
struct FXVWizardTextFrame {
  FXComposite* parent;
  uint32_t textOptions;
};
FXVWizardTextFrame makeWizardTextFrame(FXComposite* parent, uint32_t widgetOptions);
