#include "disk/device_channel.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <memory>

#include "core/scoped_mutex.h"
#include "core/system_root.h"
#include "core/thread.h"
#include "disk/change_notices.h"
#include "disk/device_record.h"
#include "disk/device_scan.h"
#include "disk/local_computer.h"

namespace {

// Driver requests of the channel, type '*'.
constexpr unsigned long kRequestDeviceInfo = 0x40102a07;
constexpr unsigned long kRequestPendingPoll = 0x40042a0b;
constexpr unsigned long kRequestRegisterDescriptor = 0x40042a0c;
constexpr uint32_t kDeviceInfoReplyBytes = 40;

constexpr int kSettleRounds = 3;
constexpr useconds_t kSettlePause = 100000;

// The channel's two ends; -1 while it is not open.
int snapctl_fd = -1;
int snapctl_write_fd = -1;

struct event_thread_state {
  std::unique_ptr<Processor::Thread> thread;
  int read_fd = -1;
  int stop_read = -1;
  int stop_write = -1;
  std::atomic<bool> running{false};
};

event_thread_state event_thread;

device_channel default_channel;
// Read by the event thread's rescans too.
std::atomic<device_channel*> current_channel{&default_channel};

void close_fd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

// Makes what is missing of the lock directories; whatever stands there already stays (on Debian
// /var/lock is a symbolic link).
void make_lock_directories() {
  for (const char* path : {"/var", "/var/lock", "/var/lock/subsys"}) {
    const std::string host = Processor::SystemPath(path);
    struct stat status;
    if (::stat(host.c_str(), &status) != 0 && errno == ENOENT) ::mkdir(host.c_str(), 0775);
  }
}

void apply_event(local_computer& computer, const device_event& event) {
  uint32_t number = 0;
  switch (event.code) {
    case kChannelDisksChanged:
      rescan_device_map(kDiskMap);
      computer.request_rescan();
      break;
    case kChannelPartitionsChanged:
      rescan_device_map(kPartitionMap);
      computer.request_refresh();
      break;
    case kChannelDeviceSettled:
    case kChannelRegionChanged:
      if (find_number_by_device(int32_t(event.major), int32_t(event.minor), kDiskMap, number))
        rescan_device_map(kPartitionMap);
      if (event.code == kChannelDeviceSettled) {
        computer.add_watch(number);
      } else {
        computer.add_watch(number, event.start_low, event.count_low);
      }
      break;
    case kChannelPartitionChanged:
      if (find_number_by_device(int32_t(event.major), int32_t(event.minor), kPartitionMap, number))
        rescan_device_map(kPartitionMap);
      computer.add_volume_watch(number);
      break;
    default:
      break;
  }
}

// Waits for records until the stop pipe speaks or the channel fails.
int run_event_thread(void*) {
  for (;;) {
    pollfd watched[2] = {{event_thread.read_fd, POLLIN, 0}, {event_thread.stop_read, POLLIN, 0}};
    if (::poll(watched, 2, -1) < 0) {
      if (errno == EINTR) continue;
      if (errno == ENOMEM) {
        ::sleep(1);
        continue;
      }
      break;
    }
    if (watched[1].revents) break;
    if (watched[0].revents & POLLIN) {
      uint8_t bytes[kDeviceEventBytes];
      // A short read is dropped; the next record starts a new read.
      if (::read(event_thread.read_fd, bytes, sizeof bytes) == ssize_t(sizeof bytes))
        handle_device_event(decode_device_event(bytes));
    } else if (watched[0].revents) {
      break;
    }
  }
  event_thread.running = false;
  return 0;
}

struct pending_poll_request {
  intptr_t pending_address;
};

struct device_info_request {
  uint32_t major;
  uint32_t minor;
  intptr_t reply_address;
  uint32_t reply_length;
};

struct register_request {
  intptr_t descriptor_address;
};

}  // namespace

void encode_device_event(const device_event& event, uint8_t (&bytes)[kDeviceEventBytes]) {
  const uint32_t fields[8] = {event.code,       event.major,      event.minor,
                              event.start_low,  event.start_high, event.count_low,
                              event.count_high, event.sender_pid};
  for (int i = 0; i < 8; ++i) std::memcpy(bytes + 4 * i, &fields[i], 4);
}

device_event decode_device_event(const uint8_t (&bytes)[kDeviceEventBytes]) {
  uint32_t fields[8];
  for (int i = 0; i < 8; ++i) std::memcpy(&fields[i], bytes + 4 * i, 4);
  return {fields[0], fields[1], fields[2], fields[3], fields[4], fields[5], fields[6], fields[7]};
}

bool setup_event_channel() {
  {
    ScopedMutex guard(notice_lock());
    disk_map().clear();
    partition_map().clear();
  }
  if (snapctl_fd == -1) {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) == 0) {
      snapctl_fd = ends[0];
      snapctl_write_fd = ends[1];
      // A writer never waits for a stopped reader: a full channel drops the record.
      ::fcntl(snapctl_write_fd, F_SETFL, O_NONBLOCK);
    }
  }
  make_lock_directories();
  return true;
}

// Without a channel there is no thread: the callers then keep applying changes directly.
int start_event_thread() {
  if (event_thread.thread) {
    if (event_thread.running) return 1;
    stop_event_thread();
  }
  if (snapctl_fd == -1) return EBADF;
  int stop[2];
  if (::pipe2(stop, O_CLOEXEC) != 0) return errno;
  event_thread.read_fd = snapctl_fd;
  event_thread.stop_read = stop[0];
  event_thread.stop_write = stop[1];
  event_thread.running = true;
  event_thread.thread = Processor::CreateThread();
  const int result = event_thread.thread->Start(run_event_thread, nullptr);
  if (result != 0) {
    event_thread.running = false;
    event_thread.thread.reset();
    close_fd(event_thread.stop_read);
    close_fd(event_thread.stop_write);
  }
  return result;
}

void stop_event_thread() {
  if (!event_thread.thread) return;
  const char stop = 1;
  if (::write(event_thread.stop_write, &stop, 1) < 0) {
    // The pipe is ours and empty; a failure leaves the join to end the thread's wait.
  }
  event_thread.thread->Join();
  event_thread.thread.reset();
  event_thread.running = false;
  close_fd(event_thread.stop_read);
  close_fd(event_thread.stop_write);
}

bool event_thread_running() { return event_thread.running; }

void send_command(const device_event& event) {
  if (snapctl_write_fd == -1) return;
  device_event record = event;
  record.sender_pid = uint32_t(::getpid());
  uint8_t bytes[kDeviceEventBytes];
  encode_device_event(record, bytes);
  if (::write(snapctl_write_fd, bytes, sizeof bytes) != ssize_t(sizeof bytes)) {
    // A lost command is not reported; the wait runs as usual.
  }
  wait_for_node();
}

void wait_for_node() {
  for (int round = 0; round < kSettleRounds; ++round) {
    int pending = 0;
    pending_poll_request request{reinterpret_cast<intptr_t>(&pending)};
    if (snapctl_fd == -1 || ::ioctl(snapctl_fd, kRequestPendingPoll, &request) != 0) return;
    ::usleep(kSettlePause);
    if (pending == 0) return;
  }
}

bool query_device_info(uint32_t major, uint32_t minor, device_information& answer) {
  if (snapctl_fd == -1) return false;
  uint8_t reply[kDeviceInfoReplyBytes] = {};
  device_info_request request{major, minor, reinterpret_cast<intptr_t>(reply),
                              kDeviceInfoReplyBytes};
  if (::ioctl(snapctl_fd, kRequestDeviceInfo, &request) != 0) return false;
  std::memcpy(&answer.sector_size, reply + 8, 4);
  std::memcpy(&answer.sector_count, reply + 12, 4);
  std::memcpy(&answer.start_sector, reply + 16, 4);
  return true;
}

void handle_device_event(const device_event& event) {
  bool found = false;
  {
    ScopedMutex guard(notice_lock());
    if (local_computer* computer = local_computer_instance()) {
      found = true;
      apply_event(*computer, event);
    }
  }
  if (found) notify_change();
}

void close_event_channel() {
  stop_event_thread();
  close_fd(snapctl_fd);
  close_fd(snapctl_write_fd);
}

void device_channel::send_command(int32_t command, int32_t major, int32_t minor) {
  ::send_command({uint32_t(command), uint32_t(major), uint32_t(minor)});
}

bool device_channel::device_info(int32_t major, int32_t minor, device_information& answer) {
  return query_device_info(uint32_t(major), uint32_t(minor), answer);
}

void device_channel::register_descriptor(int fd) {
  if (snapctl_fd == -1) return;
  register_request request{reinterpret_cast<intptr_t>(&fd)};
  // Its answer is not used.
  if (::ioctl(snapctl_fd, kRequestRegisterDescriptor, &request) != 0) return;
}

device_channel& active_device_channel() { return *current_channel; }

device_channel* set_device_channel(device_channel* channel) {
  device_channel* previous = current_channel.exchange(channel ? channel : &default_channel);
  return previous == &default_channel ? nullptr : previous;
}

Mutex& notice_lock() {
  static Mutex lock;
  return lock;
}
