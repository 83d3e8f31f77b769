#pragma once
// The item kinds that lay their subitems out in a frame of their own. GUI thread.

#include <cstdint>

#include "appframe/wizard/wizard_item.h"

// The usual group of choices: indented, its rows spread over the page's height.
class FXVWizardChooseItem : public FXVWizardBaseItem {
 public:
  FXVWizardChooseItem(FXVWizardBaseItem* previous, int32_t* valuePointer,
                      const FXUnicodeString& caption);
  FXComposite* createFrame(FXComposite* parent) override;
  // The rows get 45 / (subitems + 1) pixels between them.
  void finishFrame(FXComposite* frame) override;
};

class FXVWizardHorizontalItem : public FXVWizardBaseItem {
 public:
  FXVWizardHorizontalItem(FXVWizardBaseItem* previous, int32_t* valuePointer,
                          const FXUnicodeString& caption);
  FXComposite* createFrame(FXComposite* parent) override;
};

class FXVWizardVerticalItem : public FXVWizardBaseItem {
 public:
  FXVWizardVerticalItem(FXVWizardBaseItem* previous, int32_t* valuePointer,
                        const FXUnicodeString& caption);
  FXComposite* createFrame(FXComposite* parent) override;
};

class FXVWizardSwitcher : public FXVWizardBaseItem {
 public:
  FXVWizardSwitcher(FXVWizardBaseItem* previous, int32_t* valuePointer,
                    const FXUnicodeString& caption);
  FXComposite* createFrame(FXComposite* parent) override;
};

// Its subitems in a scroll window, which is the answered frame.
class FXVWizardScrollItem : public FXVWizardBaseItem {
 public:
  FXVWizardScrollItem(FXVWizardBaseItem* previous, int32_t* valuePointer,
                      const FXUnicodeString& caption);
  FXComposite* createFrame(FXComposite* parent) override;
};

class FXVWizardMatrixItem : public FXVWizardBaseItem {
 public:
  FXVWizardMatrixItem(FXVWizardBaseItem* previous, int32_t* valuePointer,
                      const FXUnicodeString& caption, int32_t count);
  FXComposite* createFrame(FXComposite* parent) override;

  // Columns or rows of the matrix.
  int32_t count;
};
