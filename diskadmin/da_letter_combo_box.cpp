#include "diskadmin/da_letter_combo_box.h"

#include <algorithm>

#include "disk/da_ids.h"
#include "diskadmin/da_field_values.h"
#include "diskadmin/da_items_engine.h"
#include "diskadmin/da_texts.h"

using diskadmin::daQuery;

namespace {

const FXMapEntry letterComboBoxMap[] = {
    fxmapentry<&FXVDaLetterComboBox::onCmdChoose>(MsgCommand, 0),
};

constexpr int kNoLetterText = 478;

}  // namespace

FX_REGISTER_CLASS(FXVDaLetterComboBox, FXComboBox, letterComboBoxMap);

FXVDaLetterComboBox::FXVDaLetterComboBox(FXComposite* parent, FXObject* target, uint32_t message,
                                         uint32_t options)
    : FXComboBox(parent, 0, 0, target, message, options, 0, 0, 0, 0, 2, 2, 2, 2) {
  diskadmin::appendValueItem(this, diskadmin::catalogue(kNoLetterText), 0);
}

void FXVDaLetterComboBox::updateFromTarget(uint32_t mask) {
  if ((mask & diskadmin::kRelistMask) == 0) return;
  clearItems();
  const auto freeLetters = uint32_t(daQuery(da_qry::kFreeLetterMask));
  const auto current = char16_t(daQuery(da_qry::kDriveLetter) & 0xFFFF);
  for (char16_t letter = u'C'; letter <= u'Z'; ++letter) {
    const bool free = (freeLetters >> (letter - u'C')) & 1;
    if (!free && letter != current) continue;
    const char16_t text[] = {letter, u':', 0};
    const int32_t index =
        diskadmin::appendValueItem(this, FXUnicodeString::fromUtf16(text), int32_t(letter));
    if (letter == current) setCurrentItem(index);
  }
  const int32_t none = diskadmin::appendValueItem(this, diskadmin::catalogue(kNoLetterText), NoLetter);
  const auto low = char16_t(current & 0xFF);
  if (low < u'C' || low > u'Z') setCurrentItem(none);
  setNumVisible(std::min(getNumItems(), MostRows));
}

int32_t FXVDaLetterComboBox::onCmdChoose(FXObject*, uint32_t, void*) {
  diskadmin::commandCurrentValue(this, da_cmd::kSetDriveLetter);
  return 1;
}
