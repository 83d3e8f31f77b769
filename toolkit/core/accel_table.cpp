#include "toolkit/core/accel_table.h"

#include "toolkit/app/event.h"
#include "toolkit/app/pending_entry_points.h"

namespace {

const FXMapEntry kAccelMap[] = {
    fxmapentry<&FXAccelTable::onAccelPress>(MsgKeyPress, 0),
    fxmapentry<&FXAccelTable::onAccelRelease>(MsgKeyRelease, 0),
};

// Only Shift, Control and Alt take part in a lookup.
constexpr uint32_t kAccelModifiers = 0xD;

}  // namespace

FX_REGISTER_CLASS(FXAccelTable, FXObject, kAccelMap);

void FXAccelTable::addAccel(uint32_t key, FXObject* target, uint32_t press, uint32_t release) {
  entries[key] = Entry{target, press, release};
}

void FXAccelTable::removeAccel(uint32_t key) {
  if (key != 0) entries.erase(key);
}

FXObject* FXAccelTable::targetForKey(uint32_t key) const {
  const auto found = entries.find(key);
  return found != entries.end() ? found->second.target : nullptr;
}

int32_t FXAccelTable::dispatchKey(FXObject* sender, void* data, uint32_t Entry::*message) {
  const auto* event = static_cast<const FXEvent*>(data);
  const uint32_t key = (event->code & 0xFFFF) | ((event->state & kAccelModifiers) << 16);
  const auto found = entries.find(key);
  if (found == entries.end()) return 0;
  const Entry& entry = found->second;
  if (entry.target == nullptr || entry.*message == 0) return 0;
  entry.target->handle(sender, entry.*message, data);
  return 1;
}

int32_t FXAccelTable::onAccelPress(FXObject* sender, uint32_t, void* data) {
  return dispatchKey(sender, data, &Entry::press);
}

int32_t FXAccelTable::onAccelRelease(FXObject* sender, uint32_t, void* data) {
  return dispatchKey(sender, data, &Entry::release);
}

int32_t fxacceladd(FXAccelTable* table, uint32_t key, FXObject* target, uint32_t press,
                   uint32_t release) {
  table->addAccel(key, target, press, release);
  return 1;
}

void fxaccelremove(FXAccelTable* table, uint32_t key) { table->removeAccel(key); }

int32_t fxaccelhandle(FXAccelTable* table, FXObject* sender, uint32_t selector, void* data) {
  return table->handle(sender, selector, data);
}
