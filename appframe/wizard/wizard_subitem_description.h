#pragma once
// A box that shows the help of the choice now selected: the help of the first subitem, among the
// items of its list, whose index equals the bound variable. GUI thread.

#include <cstdint>

#include "appframe/wizard/wizard_subitem.h"

class FXVWizardBaseItem;

class FXVWizardDescription : public FXVWizardBaseSubitem {
 public:
  // The box's caption in the catalogue.
  static constexpr int CaptionSlot = 583;

  FXVWizardDescription(FXVWizardBaseItem* items, int32_t* valuePointer, uint32_t widgetOptions);
  FXWindow* createWidget(FXComposite* parent, FXObject* target, uint32_t messageId) override;
  void writeValue(int32_t flag) override;

  // The first item searched; not owned.
  FXVWizardBaseItem* items;
};
