#pragma once
// Number fields bound to the engine's pending operation: a typed value goes to the engine as a
// command at once and the field shows what the engine made of it. Showing the page re-reads the
// value, limits and step from the engine. GUI thread.

#include <cstdint>

#include "diskadmin/wizard/da_wizard_subitem.h"

class FXVSpinnerDA;

class FXVWizardDANumber : public FXVWizardDABaseSubitem {
 public:
  // A command of 0 makes a read-only field.
  FXVWizardDANumber(int32_t command, int32_t query, const FXUnicodeString& caption,
                    uint32_t widgetOptions, int32_t columns);
  FXWindow* createWidget(FXComposite* parent, FXObject* target, uint32_t messageId) override;
  // Re-reads everything from the engine, whatever the flag.
  void writeValue(int32_t flag) override;
  FXVSpinnerDA* spinner() const;

  int32_t columns;
  int32_t command;
  int32_t query;

 protected:
  // Spinners of the free space before and after have their own classes.
  virtual FXVSpinnerDA* makeSpinner(FXComposite* parent, FXObject* target, uint32_t messageId);
};

// The free space left before the pending partition; typing it moves the partition.
class FXVWizardDAFreeBefore : public FXVWizardDANumber {
 public:
  static constexpr int32_t Columns = 10;

  FXVWizardDAFreeBefore(const FXUnicodeString& caption, uint32_t widgetOptions);

 protected:
  FXVSpinnerDA* makeSpinner(FXComposite* parent, FXObject* target, uint32_t messageId) override;
};

// The free space left after the pending partition; typing it moves the partition.
class FXVWizardDAFreeAfter : public FXVWizardDANumber {
 public:
  static constexpr int32_t Columns = 10;

  FXVWizardDAFreeAfter(const FXUnicodeString& caption, uint32_t widgetOptions);

 protected:
  FXVSpinnerDA* makeSpinner(FXComposite* parent, FXObject* target, uint32_t messageId) override;
};
