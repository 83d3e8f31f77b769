#pragma once
// The choice subitems: controls whose value is one integer, moved through the toolkit's value
// commands (25 reads, 20 writes). Radio subitems of one item share the item's variable, each
// standing for the value of its index. GUI thread.

#include <cstdint>

#include "appframe/wizard/wizard_subitem.h"

class FXVWizardChoose : public FXVWizardBaseSubitem {
 public:
  FXVWizardChoose(int32_t index, const FXUnicodeString& caption, const FXUnicodeString& help,
                  uint32_t widgetOptions, int32_t* valuePointer);

  int32_t readValue(void* valuePointer) override;
  void writeValue(int32_t flag) override;

 protected:
  // The widget's integer value (command 25); 0 without a widget.
  int32_t widgetValue() const;
};

class FXVWizardRadio : public FXVWizardChoose {
 public:
  using FXVWizardChoose::FXVWizardChoose;
  // The button carries the caption.
  FXComposite* createFrame(FXComposite* parent) override;
  FXWindow* createWidget(FXComposite* parent, FXObject* target, uint32_t messageId) override;
  // A checked radio stores its index; an unchecked one leaves the variable alone.
  int32_t readValue(void* valuePointer) override;
  void writeValue(int32_t flag) override;
  bool wantsFocus(const int32_t* itemValuePointer) const override;
};

class FXVWizardCheck : public FXVWizardChoose {
 public:
  using FXVWizardChoose::FXVWizardChoose;
  FXComposite* createFrame(FXComposite* parent) override;
  FXWindow* createWidget(FXComposite* parent, FXObject* target, uint32_t messageId) override;
};

class FXVWizardSizer : public FXVWizardChoose {
 public:
  using FXVWizardChoose::FXVWizardChoose;
  FXWindow* createWidget(FXComposite* parent, FXObject* target, uint32_t messageId) override;
};

class FXVWizardProgressBar : public FXVWizardChoose {
 public:
  using FXVWizardChoose::FXVWizardChoose;
  FXWindow* createWidget(FXComposite* parent, FXObject* target, uint32_t messageId) override;
};

class FXVWizardFollowBox : public FXVWizardChoose {
 public:
  using FXVWizardChoose::FXVWizardChoose;
  FXWindow* createWidget(FXComposite* parent, FXObject* target, uint32_t messageId) override;
};

class FXVWizardSpinner : public FXVWizardChoose {
 public:
  FXVWizardSpinner(int32_t index, const FXUnicodeString& caption, const FXUnicodeString& help,
                   uint32_t widgetOptions, int32_t* valuePointer, int32_t low, int32_t high,
                   int32_t columns);
  FXWindow* createWidget(FXComposite* parent, FXObject* target, uint32_t messageId) override;

  int32_t low;
  int32_t high;
  int32_t columns;
};
