#include "toolkit/menus/menu_keys.h"

#include "toolkit/app/event.h"
#include "toolkit/core/accel_table.h"

int32_t fxofferasaltkey(FXAccelTable* table, FXObject* sender, uint32_t selector, void* data,
                        bool pressed) {
  if (table == nullptr) return 0;
  FXEvent* event = static_cast<FXEvent*>(data);
  const bool typesCharacter = !event->text.empty() && event->text.charAt(0) > u' ';
  if (!(event->state & FXStateControl) && (typesCharacter || !pressed)) {
    event->code &= 0x7FFFFFFF;
    event->state |= FXStateAlt;
  }
  return table->handle(sender, selector, data) != 0 ? 1 : 0;
}
