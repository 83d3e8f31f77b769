#pragma once
// A file-backed stand-in for a SCSI tape drive driven by the st driver, shared by the tests'
// tape device, the LD_PRELOAD shim that lets mt and dd reach it, and the benchmark. The drive
// node is a file that holds the tape in the drive: its state and its records (data blocks and
// file marks) in order. Logical addresses count a file mark as one position. Every ioctl is
// logged, one line each, in the file beside the node with ".log" added. Depends on nothing of
// the project, so the shim can load it into any program.

#include <sys/types.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tapeemu {

struct TapeSettings {
  uint64_t capacity = 0;  // data bytes the tape takes before a write comes up short; 0: no end
  std::array<uint8_t, 36> inquiry = DefaultInquiry();
  bool inquiryFails = false;
  uint64_t failingOperations = 0;    // bit n: the MTIOCTOP request with mt_op n fails with EIO
  bool statusFails = false;          // MTIOCGET
  bool positionFails = false;        // MTIOCPOS
  std::vector<uint32_t> readErrors;  // logical addresses whose reads fail with EIO
  static std::array<uint8_t, 36> DefaultInquiry();
};

struct TapeRecord {
  bool fileMark = false;
  std::string data;
};

struct TapeContents {
  TapeSettings settings;
  uint32_t position = 0;
  uint32_t blockSize = 0;  // 0: variable blocks
  uint32_t driverOptions = 0;
  int32_t compression = -1;  // as last set; -1 never
  std::vector<TapeRecord> records;
};

// Makes the tape at path (a node, or a cartridge file to be loaded later).
void WriteTape(const std::string& path, const TapeContents& contents);
inline void CreateBlankTape(const std::string& path, const TapeSettings& settings = {}) {
  WriteTape(path, TapeContents{settings, 0, 0, 0, -1, {}});
}
// The tape at path; a drive open in this process is saved first.
TapeContents ReadTape(const std::string& path);
// The ioctl log of the node at path, and its removal.
std::vector<std::string> ReadLog(const std::string& node);
void ClearLog(const std::string& node);
// Takes the tape out of the drive at node into the file outgoing, and puts the tape of the file
// incoming in (the file moves into the node); a drive open in this process sees the new tape.
void ChangeTape(const std::string& node, const std::string& incoming, const std::string& outgoing);

// The drive, as the device layer sees it. Handles of one node share one drive, as a process's
// descriptors of one device share the drive. Calls return what the kernel's would.
class Drive;
Drive* OpenDrive(const char* path);  // null with errno: ENOENT, or ENXIO for a file no tape
int CloseDrive(Drive* drive);
// One more user of an open drive (a duplicated descriptor).
Drive* ShareDrive(Drive* drive);
int DriveIoctl(Drive* drive, unsigned long request, void* argument);
ssize_t DriveRead(Drive* drive, void* buffer, size_t length);
ssize_t DriveWrite(Drive* drive, const void* buffer, size_t length);

// Set while the emulation itself runs: its own file calls are not to be routed back to it.
bool Busy();

}  // namespace tapeemu
