#include "disk/device_channel.h"

namespace {

device_channel default_channel;
device_channel* current_channel = &default_channel;

}  // namespace

void device_channel::send_command(int32_t, int32_t, int32_t) {}

bool device_channel::device_info(int32_t, int32_t, device_information&) { return false; }

void device_channel::register_descriptor(int) {}

device_channel& active_device_channel() { return *current_channel; }

device_channel* set_device_channel(device_channel* channel) {
  device_channel* previous = current_channel == &default_channel ? nullptr : current_channel;
  current_channel = channel ? channel : &default_channel;
  return previous;
}

Mutex& notice_lock() {
  static Mutex lock;
  return lock;
}
