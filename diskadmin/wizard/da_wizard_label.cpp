#include "diskadmin/wizard/da_wizard_label.h"

#include <unicode/utf16.h>

#include "diskadmin/da_items_engine.h"
#include "disk/da_ids.h"
#include "disk/fs_kind.h"
#include "toolkit/controls/text_field.h"

namespace {

constexpr int kNtfs = 6;

// A cut never splits a character of two UTF-16 units: that character goes whole.
int32_t cutPosition(const FXUnicodeString& text, int32_t width) {
  if (width > 0 && U16_IS_LEAD(text.unitAt(width - 1))) return width - 1;
  return width;
}

}  // namespace

FXVWizardDALabel::FXVWizardDALabel(FXUnicodeString* labelText, const FXUnicodeString& caption,
                                   uint32_t widgetOptions)
    : FXVWizardTextField(labelText, Columns, caption, widgetOptions) {}

int32_t FXVWizardDALabel::labelColumns(int fsKind) {
  const int length = fs_kind_label_length(fsKind);
  return fsKind == kNtfs ? length / 2 : length;
}

void FXVWizardDALabel::writeValue(int32_t flag) {
  const int32_t width = labelColumns(int(diskadmin::daQuery(da_qry::kFsType)));
  if (valuePointer != nullptr) {
    auto* label = static_cast<FXUnicodeString*>(valuePointer);
    if (label->length() > width) *label = label->left(cutPosition(*label, width));
  }
  if (widget != nullptr) static_cast<FXTextField*>(widget)->setColumnCount(width);
  FXVWizardTextField::writeValue(flag);
}
