#include "disk/api_message.h"

#include "disk/da_engine.h"
#include "disk/engine_hooks.h"

bool report_api_message(const char* message, int disk, int partition, int operation, int error) {
  if (!message) return false;
  if (is_cancel_message(message)) {
    da_set_cancel(true);
    return false;
  }
  call_hook_error(disk, partition, operation, uint8_t(message[0]),
                  reinterpret_cast<intptr_t>(message + 1), 0);
  da_engine.last_error = error;
  return true;
}
