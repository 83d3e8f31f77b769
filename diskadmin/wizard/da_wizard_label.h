#pragma once
// The volume-label field of a wizard page: a text field bound to the caller's label text, whose
// width and the text's length follow the longest label that the file system of the engine's
// current partition takes. GUI thread.

#include <cstdint>

#include "appframe/wizard/wizard_subitem_texts.h"

class FXVWizardDALabel : public FXVWizardTextField {
 public:
  static constexpr int32_t Columns = 32;

  FXVWizardDALabel(FXUnicodeString* labelText, const FXUnicodeString& caption,
                   uint32_t widgetOptions);
  // Cuts the caller's text to the label length of the current partition's file system, sets the
  // field's width to it, then shows the text.
  void writeValue(int32_t flag) override;
  // That label length in characters: NTFS counts two bytes a character.
  static int32_t labelColumns(int fsKind);
};
