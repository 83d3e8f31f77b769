#pragma once
// What the operation dialog's choice fields share: an item's engine value kept as the item's
// data, and the change notice to the field's target. GUI thread.

#include <cstdint>

#include "diskadmin/da_items_engine.h"
#include "toolkit/controls/combo_box.h"

namespace diskadmin {

// Update bits after which a choice field lists its choices anew.
inline constexpr uint32_t kRelistMask = 0x11;

inline int32_t appendValueItem(FXComboBox* box, const FXUnicodeString& text, int32_t value) {
  return box->appendItem(text, reinterpret_cast<void*>(intptr_t(value)));
}

// The engine takes 32-bit values: only the low 32 bits of the item's data are its value.
inline int32_t itemValue(const FXComboBox* box, int32_t index) {
  return int32_t(reinterpret_cast<intptr_t>(box->getItemData(index)));
}

// The change notice, with the window's message id and no data.
inline void tellFieldTarget(FXWindow* field) {
  if (FXObject* target = field->getTarget())
    target->handle(field, fxsel(MsgChanged, field->getSelector()), nullptr);
}

// A choice of the box: the engine command `code` with the current item's value, then the notice.
inline void commandCurrentValue(FXComboBox* box, int code) {
  const int32_t index = box->getCurrentItem();
  if (index < 0) return;
  daCommand(code, itemValue(box, index));
  tellFieldTarget(box);
}

}  // namespace diskadmin
