#pragma once
// FXVRestoreLetterBox: the combo box of the restore wizard's drive-letter page. It lists the
// letters "C:" to "Z:" that the disk engine offers for the pending restore (the free letters and
// the operation's own one) and writes the chosen letter into the wizard's letter byte, which it
// does not own. GUI thread.

#include <cstdint>

#include "appframe/wizard/wizard_subitem.h"

class FXComboBox;

class FXVRestoreLetterBox : public FXVWizardBaseSubitem {
 public:
  static constexpr uint32_t ComboOptions = 0x10300c;
  static constexpr int32_t ComboColumns = 3;
  static constexpr int32_t ComboRows = 8;
  static constexpr int32_t ComboWidth = 50;
  static constexpr uint32_t LetterCaptionLayout = 33800;
  // The letters the engine's free-letter mask counts from, and how many.
  static constexpr char FirstLetter = 'C';
  static constexpr int32_t LetterCount = 24;

  explicit FXVRestoreLetterBox(uint8_t* letter);

  // The combo box in the parent.
  FXWindow* createWidget(FXComposite* parent, FXObject* target, uint32_t messageId) override;
  FXWindow* createControl(FXComposite* parent, FXObject* target, uint32_t messageId) {
    return createWidget(parent, target, messageId);
  }
  // The page's refresh fills the list; its read stores the user's pick.
  void writeValue(int32_t flag) override;
  int32_t readValue(void* valuePointer) override;

  // Fills the list from the engine and selects the wizard's letter, or the first offered.
  void refreshControl();
  // True when the user picked another letter than the stored index: the wizard's letter
  // becomes it.
  bool storeData(int32_t* storedIndex);

  FXComboBox* getComboBox() const;

  int32_t selectedIndex = -1;
  uint8_t* letterRef;
};
