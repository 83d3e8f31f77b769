#pragma once
// What the disk discovery and the Linux disk ask of the device event channel: its numbered
// commands, the device-information request and the registration of open descriptors. Until the
// channel itself is built the default answers nothing: no command is written and every
// device-information request fails. Engine thread and device event thread.

#include <cstdint>

#include "core/mutex.h"

// Commands of the channel.
enum device_channel_command : int32_t {
  kChannelDisksChanged = 1,
  kChannelPartitionsChanged = 2,
  kChannelDeviceSettled = 3,
  kChannelRereadStarting = 6,
  kChannelRereadDone = 7,
};

// The answer of the device-information request, in 512-byte sectors.
struct device_information {
  uint32_t start_sector = 0;
  uint32_t sector_count = 0;
  uint32_t sector_size = 0;
};

class device_channel {
 public:
  virtual ~device_channel() = default;
  virtual void send_command(int32_t command, int32_t major, int32_t minor);
  virtual bool device_info(int32_t major, int32_t minor, device_information& answer);
  virtual void register_descriptor(int fd);
};

// The channel in use; never null.
device_channel& active_device_channel();
// Installs a channel (null puts the default back); answers the previous one. The caller owns it.
device_channel* set_device_channel(device_channel* channel);

// The engine's notice lock: guards the computers' requests and change records, which the device
// event thread fills while the engine thread rescans.
Mutex& notice_lock();
