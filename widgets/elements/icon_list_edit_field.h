#pragma once
// The icon list's in-place rename editor: a multi-line text widget that the list configures for
// each rename (text, colours, font, wrapping) and places over the item's label. GUI thread only.

#include "toolkit/controls/text/text.h"

class FXVIconListEditFiled : public FXText {
 public:
  // Carries the mark that the text widget's enable sets.
  FXVIconListEditFiled(FXComposite* parent, FXObject* target, uint32_t selector, uint32_t options,
                       int32_t x, int32_t y, int32_t width, int32_t height);
  ~FXVIconListEditFiled() override;
  // Hidden between renames, the editor is no window's first focus.
  bool canFocus() const override;
};
