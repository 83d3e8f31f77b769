#include "app/settings/network_calls.h"

#include "appframe/velmora_app.h"
#include "mounting/computer_entry.h"
#include "toolkit/text/catalogue_text.h"

namespace {

constexpr int kReadingText = 1591;
constexpr int kApplyingText = 1595;

// Runs `call` under the wait cursor and the busy window showing text `slot`.
int32_t callBusy(FXVelmoraApp* application, int slot, int32_t (*call)(void*), void* argument) {
  if (application == nullptr) return call(argument);
  application->beginWaitCursor();
  const int32_t busy = application->beginBusy();
  FXVProgressRecord record;
  record.flags = ProgressText;
  record.text = fxcataloguetext(slot).unicodeString();
  application->postProgress(record);
  const int32_t status = application->callOnGuiThread(call, argument);
  application->endBusy(busy);
  application->endWaitCursor();
  return status;
}

}  // namespace

void readNetworkSettings(FXVelmoraApp* application, NetInterfaceMap& table) {
  table.clear();
  callBusy(
      application, kReadingText,
      [](void* raw) -> int32_t {
        GetNetworkSettings(*static_cast<NetInterfaceMap*>(raw));
        return 0;
      },
      &table);
}

int32_t applyNetworkSettings(FXVelmoraApp* application, const NetInterfaceMap& table) {
  return callBusy(
      application, kApplyingText,
      [](void* raw) -> int32_t {
        return ApplyNetworkSettings(*static_cast<const NetInterfaceMap*>(raw));
      },
      const_cast<NetInterfaceMap*>(&table));
}
