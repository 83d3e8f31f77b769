#pragma once
// The local computer's device event channel: whoever changes a disk writes a 32-byte command
// record into it, and the device event thread reads the records back and applies them to the
// device maps and the local computer's change lists under the notice lock, so that every change
// reaches the model on one thread in the order written. The channel is an anonymous pipe of this
// process: no other process can forge a record. The driver requests (device information, the
// pending poll, descriptor registration) are asked of the channel and fail on a pipe, which
// leaves their callers on their fallbacks.
//
// The disk discovery and the Linux disk reach the channel through device_channel, which tests
// replace; the engine thread writes, the event thread reads.

#include <cstdint>

#include "core/mutex.h"

// Commands of the channel.
enum device_channel_command : int32_t {
  kChannelDisksChanged = 1,
  kChannelPartitionsChanged = 2,
  kChannelDeviceSettled = 3,
  kChannelRegionChanged = 4,
  kChannelPartitionChanged = 5,
  kChannelRereadStarting = 6,
  kChannelRereadDone = 7,
};

// The answer of the device-information request, in 512-byte sectors.
struct device_information {
  uint32_t start_sector = 0;
  uint32_t sector_count = 0;
  uint32_t sector_size = 0;
};

// One record of the channel, its fields in their order. Start and count travel as 64-bit values;
// the engine's sectors are 32-bit, so their high words are written as 0 and not read. Fields a
// code does not use stay 0.
struct device_event {
  uint32_t code = 0;
  uint32_t major = 0;
  uint32_t minor = 0;
  uint32_t start_low = 0;
  uint32_t start_high = 0;
  uint32_t count_low = 0;
  uint32_t count_high = 0;
  uint32_t sender_pid = 0;
};

constexpr uint32_t kDeviceEventBytes = 32;

// The record in the channel's native byte order, and back.
void encode_device_event(const device_event& event, uint8_t (&bytes)[kDeviceEventBytes]);
device_event decode_device_event(const uint8_t (&bytes)[kDeviceEventBytes]);

// Empties both device maps, opens the channel once and makes the lock directories that are
// missing under the system root. Answers true.
bool setup_event_channel();
// 1 when the thread already runs, else the result of starting it (0 on success).
int start_event_thread();
// Stops the thread through its stop pipe and waits for it.
void stop_event_thread();
bool event_thread_running();
// Writes one record (the sender is this process), then waits for the channel to settle.
void send_command(const device_event& event);
// Up to three rounds of the pending poll, 100 ms apart; a failed poll ends the wait at once.
void wait_for_node();
bool query_device_info(uint32_t major, uint32_t minor, device_information& answer);
// Applies one record to the local computer, as the event thread does.
void handle_device_event(const device_event& event);
// Closes the channel (program exit, and between tests).
void close_event_channel();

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

// The engine's notice lock: guards the device maps, the naming globals, the computers' requests
// and change records and the pending change notice, which the device event thread fills while
// the engine thread rescans.
Mutex& notice_lock();
