#include "toolkit/tests/elsewhere_class.h"

#include <cstdint>

namespace {
const FXMapEntry elsewhereMap[] = {
    fxmaprange<&FXTestElsewhere::onCmdEcho>(MsgCommand, FXTestElsewhere::IdEcho, 9),
};
}  // namespace

FX_REGISTER_CLASS(FXTestElsewhere, FXId, elsewhereMap);

// Initialised after the registration above (same translation unit, later in the file), but in no
// fixed order with the library's registration of the base classes.
const FXClassSlot* elsewhereFoundBeforeMain = FXClassInfo::findByName("FXTestElsewhere");

int32_t FXTestElsewhere::onCmdEcho(FXObject*, uint32_t selector, void* data) {
  return static_cast<int32_t>(reinterpret_cast<intptr_t>(data)) +
         static_cast<int32_t>(fxselid(selector));
}
