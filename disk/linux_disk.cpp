#include "disk/linux_disk.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <linux/hdreg.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "core/device_guard.h"
#include "core/scoped_mutex.h"
#include "core/system_root.h"
#include "disk/bios_disk_info.h"
#include "disk/device_channel.h"
#include "disk/device_naming.h"
#include "disk/device_record.h"
#include "disk/local_computer.h"
#include "disk/raw_binding.h"
#include "disk/sector_buffer.h"

namespace {

constexpr uint32_t kTestReadBytes = 4096;
constexpr uint32_t kBounceBytes = 16384;
constexpr uint32_t kIdentifyBytes = 512;
constexpr uint32_t kModelOffset = 54;
constexpr uint32_t kModelBytes = 40;
constexpr uint32_t kLargestSectorSize = 32768;

struct aligned_free {
  void operator()(uint8_t* block) const { std::free(block); }
};

int open_node(const std::string& path, int flags) {
  return Processor::GuardedOpen(Processor::SystemPath(path).c_str(), flags | O_CLOEXEC);
}

// A read-only block device may still be opened for writing; only its writes fail.
bool refuses_writes(int fd) {
  int read_only = 0;
  return ::ioctl(fd, BLKROGET, &read_only) == 0 && read_only != 0;
}

// Whether exactly 4096 bytes come back from offset 0 into an aligned buffer.
bool test_read_passes(int fd) {
  std::unique_ptr<uint8_t, aligned_free> block(
      static_cast<uint8_t*>(std::aligned_alloc(kTestReadBytes, kTestReadBytes)));
  return block && ::pread64(fd, block.get(), kTestReadBytes, 0) == ssize_t(kTestReadBytes);
}

// A 16-bit text of the bytes, ended by a 0 unit.
std::unique_ptr<uint8_t[]> wide_text(const std::string& text) {
  auto block = std::make_unique<uint8_t[]>((text.size() + 1) * 2);
  for (size_t i = 0; i < text.size(); ++i) {
    block[2 * i] = uint8_t(text[i]);
    block[2 * i + 1] = 0;
  }
  block[2 * text.size()] = block[2 * text.size() + 1] = 0;
  return block;
}

}  // namespace

std::string fold_model_text(const char* bytes, size_t length) {
  std::string text;
  bool gap = false;
  for (size_t i = 0; i < length; ++i) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    if (byte <= 32) {
      gap = true;
      continue;
    }
    if (gap && !text.empty()) text += ' ';
    gap = false;
    text += char(byte);
  }
  return text;
}

local_disk::local_disk() { computer = local_computer_instance(); }

local_disk::~local_disk() = default;

disk_u::disk_u(const std::string& path, bool& ok) { ok = probe(path); }

bool disk_u::probe(const std::string& path) {
  const int probe_fd = open_node(path, O_RDONLY | O_SYNC);
  if (probe_fd < 0) return false;
  uint64_t bytes = 0;
  const bool sized = ::ioctl(probe_fd, BLKGETSIZE64, &bytes) == 0;
  ::close(probe_fd);
  uint64_t sectors = bytes / 512;
  if (!sized || sectors == 0) return false;
  if (open_device(path) < 0) return false;
  int logical = 0;
  uint32_t size = 512;
  if (::ioctl(fd, BLKSSZGET, &logical) == 0 && logical > 512 &&
      uint32_t(logical) <= kLargestSectorSize) {
    size = uint32_t(logical);
    sectors /= size / 512;
  }
  if (!set_sector_size(*this, size)) return false;
  // Sector numbers are 32-bit: a larger disk is used up to the last sector they reach.
  last_sector = uint32_t(std::min<uint64_t>(sectors - 1, UINT32_MAX));
  read_geometry();
  read_identity();
  cylinders = (last_sector / (uint32_t(highest_head) + 1)) / sectors_per_track;
  has_table = 1;
  return true;
}

void disk_u::read_geometry() {
  hd_geometry geometry{};
  if (::ioctl(fd, HDIO_GETGEO, &geometry) != 0 || geometry.sectors == 0) return;
  sectors_per_track = geometry.sectors;
  highest_head = uint8_t(geometry.heads - 1);
}

void disk_u::read_identity() {
  auto block = std::make_unique<uint8_t[]>(kIdentifyBytes);
  std::memset(block.get(), 0, kIdentifyBytes);
  if (::ioctl(fd, HDIO_GET_IDENTITY, block.get()) != 0) return;
  model_text =
      fold_model_text(reinterpret_cast<const char*>(block.get()) + kModelOffset, kModelBytes);
  identify_block = std::move(block);
}

int disk_u::open_device(const std::string& path) {
  std::string node = path;
  raw_binding = raw_device_bind(node);
  int opened = open_in_first_working_mode(node);
  if (opened < 0 && node != path) {
    writable = 1;
    opened = open_in_first_working_mode(path);
  }
  if (opened < 0) return -1;
  fd = opened;
  active_device_channel().register_descriptor(fd);
  return fd;
}

// Writing modes take the disk exclusively: the kernel refuses a disk it is using (mounted, swap,
// array member), and such a disk is then only read.
int disk_u::open_in_first_working_mode(const std::string& path) {
  static constexpr int kModes[] = {
      O_RDWR | O_EXCL | O_SYNC | O_DIRECT,
      O_RDWR | O_EXCL | O_SYNC,
      O_RDONLY | O_SYNC | O_DIRECT,
      O_RDONLY | O_SYNC,
  };
  for (int mode : kModes) {
    if ((mode & O_ACCMODE) == O_RDONLY) writable = 0;
    const int candidate = open_node(path, mode);
    if (candidate < 0) continue;
    const bool usable = (mode & O_ACCMODE) == O_RDONLY || !refuses_writes(candidate);
    if (usable && test_read_passes(candidate)) {
      direct_io = (mode & O_DIRECT) != 0;
      return candidate;
    }
    ::close(candidate);
  }
  return -1;
}

disk_u::~disk_u() {
  if (fd >= 0) ::close(fd);
  raw_device_unbind(raw_binding);
  if (disk_number != 0) release_bios_entry(disk_number);
  std::free(bounce_buffer);
  ScopedMutex guard(notice_lock());
  device_record record;
  if (disk_number != 0 && find_record(disk_number, kDiskMap, record)) {
    if (record.disk_object) {
      record.disk_object = nullptr;
      store_record(record, kDiskMap, disk_number);
    }
    if (!(record.flags & kDeviceRemovable)) erase_record(disk_number, kDiskMap);
  }
}

uint64_t disk_u::get_device_id() { return disk_number; }
int32_t disk_u::get_number() { return int32_t(disk_number); }
const uint8_t* disk_u::get_identify_block() { return identify_block.get(); }
uint32_t disk_u::get_device_number() { return disk_number; }

// A GPT disk stays unwritable through the MBR model even when the node is open for writing.
bool disk_u::is_writable() { return writable && local_disk::is_writable(); }

bool disk_u::reopen_if_closed() {
  ScopedMutex hold(request_lock);
  if (fd >= 0) return true;
  device_record record;
  return find_record(disk_number, kDiskMap, record) && open_device(record.device_path) >= 0;
}

bool disk_u::device_op(int32_t op, uint32_t first, void* buffer, uint32_t count, uint32_t& done) {
  if (op == kSectorRereadTable) return reread_partition_table();
  if (op != kSectorRead && op != kSectorWrite) return false;
  if (!reopen_if_closed()) return false;
  return transfer(op, first, buffer, count, done);
}

bool disk_u::flush() {
  if (fd < 0) return true;
  if (::fsync(fd) == 0) return true;
  // A raw character device writes through and has nothing to sync.
  return errno == EINVAL && raw_binding != -1;
}

bool disk_u::transfer(int32_t op, uint32_t first, void* buffer, uint32_t count, uint32_t& done) {
  done = 0;
  auto* bytes = static_cast<uint8_t*>(buffer);
  // Direct transfers need sector-aligned memory, whether through a raw device or O_DIRECT.
  const bool unaligned = reinterpret_cast<uintptr_t>(bytes) % sector_size != 0;
  if (unaligned && (raw_binding != -1 || direct_io))
    return bounced_transfer(op, first, bytes, count, done);
  const size_t length = size_t(count) * sector_size;
  const off64_t offset = off64_t(first) * sector_size;
  const ssize_t moved = op == kSectorRead ? ::pread64(fd, bytes, length, offset)
                                          : ::pwrite64(fd, bytes, length, offset);
  if (moved < 0) return false;
  done = uint32_t(size_t(moved) / sector_size);
  return size_t(moved) == length;
}

bool disk_u::bounced_transfer(int32_t op, uint32_t first, uint8_t* buffer, uint32_t count,
                              uint32_t& done) {
  ScopedMutex hold(request_lock);
  if (!bounce_buffer) {
    // Room for one whole sector even when a sector is larger than the chunk.
    const size_t room = std::max<size_t>(kBounceBytes, sector_size) + sector_size - 1;
    bounce_buffer = static_cast<uint8_t*>(std::malloc(room));
    if (!bounce_buffer) return false;
    const uintptr_t address = reinterpret_cast<uintptr_t>(bounce_buffer);
    bounce_aligned = bounce_buffer + (sector_size - address % sector_size) % sector_size;
  }
  const uint32_t chunk = std::max<uint32_t>(kBounceBytes / sector_size, 1);
  for (uint32_t moved_sectors = 0; moved_sectors < count;) {
    const uint32_t sectors = std::min(chunk, count - moved_sectors);
    const size_t length = size_t(sectors) * sector_size;
    const off64_t offset = (off64_t(first) + moved_sectors) * sector_size;
    uint8_t* caller = buffer + size_t(moved_sectors) * sector_size;
    ssize_t moved = 0;
    if (op == kSectorWrite) {
      std::memcpy(bounce_aligned, caller, length);
      moved = ::pwrite64(fd, bounce_aligned, length, offset);
    } else {
      moved = ::pread64(fd, bounce_aligned, length, offset);
      if (moved > 0) std::memcpy(caller, bounce_aligned, size_t(moved));
    }
    if (moved >= 0) done += uint32_t(size_t(moved) / sector_size);
    if (moved < 0 || size_t(moved) < length) return false;
    moved_sectors += sectors;
  }
  return true;
}

bool disk_u::reread_partition_table() {
  if (!reopen_if_closed()) return false;
  device_record record;
  const bool found = find_record(disk_number, kDiskMap, record);
  device_channel& channel = active_device_channel();
  if (found) channel.send_command(kChannelRereadStarting, record.major, record.minor);
  ::sync();
  bool succeeded = ::ioctl(fd, BLKRRPART) == 0;
  ::sync();
  if (found) channel.send_command(kChannelRereadDone, record.major, record.minor);
  // The kernel keeps the old table while a partition is in use: the change waits for a restart.
  if (!succeeded && local_computer_instance()) {
    local_computer_instance()->needs_restart = 1;
    succeeded = true;
  }
  if (found) channel.send_command(kChannelDeviceSettled, record.major, record.minor);
  channel.send_command(kChannelPartitionsChanged, 0, 0);
  return succeeded;
}

void disk_u::attach_device_record(uint32_t number, device_record& record) {
  disk_number = number;
  aux_block = wide_text(record.device_path);
  aux_block2 = wide_text(record.short_name);
  if (record.flags & kDeviceSoftwareRaid) {
    device_information answer;
    if (active_device_channel().device_info(record.major, record.minor, answer) &&
        answer.sector_size != 0)
      set_sector_size(*this, answer.sector_size);
    return;
  }
  channel = uint32_t(record.bus);
  controller = uint32_t(record.host);
  unit = uint32_t(record.target);
  bus_kind = uint32_t(record.bus_kind);
  take_inquiry_identity(record);
  match_bios_disk(*this, number, record);
}

void disk_u::take_inquiry_identity(device_record& record) {
  uint8_t reply[36];
  if (!scsi_inquiry(record.device_path, reply)) return;
  if ((record.flags & kDeviceRemovableTest) && (reply[1] & 0x80)) record.flags |= kDeviceRemovable;
  char text[25];
  std::memcpy(text, reply + 8, 8);
  text[8] = 0;
  std::memcpy(text + 9, reply + 16, 16);
  model_text = fold_model_text(text, sizeof text);
}

std::unique_ptr<disk_u> make_linux_disk(const std::string& path) {
  bool ok = false;
  auto disk = std::make_unique<disk_u>(path, ok);
  if (!ok) return nullptr;
  return disk;
}
