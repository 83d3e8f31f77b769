#include "imaging/tape/tape_list.h"

#include <dirent.h>
#include <fcntl.h>

#include <array>
#include <cstring>
#include <memory>
#include <string>

#include "core/system_root.h"
#include "imaging/tape/tape_device.h"

namespace backupmedia {
namespace {

constexpr size_t kInquiryLength = 36;

// The tape directory, "/dev/tapes" or, on a devfs machine, "/devfs/tapes"; empty when neither
// opens.
std::string OpenTapeDirectory(std::unique_ptr<DIR, int (*)(DIR*)>& directory) {
  std::string path = "/dev/tapes";
  for (int attempt = 0; attempt < 2; ++attempt) {
    directory.reset(opendir(Processor::SystemPath(path).c_str()));
    if (directory) return path;
    path.insert(4, "fs");
  }
  return {};
}

// The INQUIRY answer of the drive at path, or false.
bool Inquire(const std::string& path, std::array<uint8_t, kInquiryLength>& answer) {
  TapeDevice& device = CurrentTapeDevice();
  const int handle = device.Open(Processor::SystemPath(path).c_str(), O_RDONLY | O_NONBLOCK);
  if (handle < 0) return false;
  // Input length, output length, then the command, whose place the answer takes.
  uint8_t block[44] = {};
  block[4] = kInquiryLength;
  const uint8_t command[6] = {0x12, 0, 0, 0, kInquiryLength, 0};
  std::memcpy(block + 8, command, sizeof command);
  const bool answered = device.SendScsiCommand(handle, block) == 0;
  device.Close(handle);
  if (answered) std::memcpy(answer.data(), block + 8, kInquiryLength);
  return answered;
}

}  // namespace

void ListTapeDrives(RecorderList& list) {
  std::unique_ptr<DIR, int (*)(DIR*)> directory(nullptr, closedir);
  const std::string base = OpenTapeDirectory(directory);
  if (!directory) return;
  while (const dirent* entry = readdir(directory.get())) {
    if (entry->d_name[0] == '.') continue;
    const std::string path = base + "/" + entry->d_name + "/mtn";
    // A cut path would name another device.
    if (path.size() >= RecorderInfo{}.device.size()) continue;
    std::array<uint8_t, kInquiryLength> inquiry{};
    if (Inquire(path, inquiry)) AddTapeDevice(list, path.c_str(), inquiry.data());
  }
}

void AddTapeDevice(RecorderList& list, const char* path, const uint8_t* inquiry) {
  RecorderInfo record{};
  record.kind = kTapeDrive;
  std::strncpy(record.device.data(), path, record.device.size() - 1);
  std::array<uint8_t, kInquiryLength> answer;
  std::memcpy(answer.data(), inquiry, kInquiryLength);
  const size_t valid = size_t(answer[4]) + 5;
  if (valid <= kInquiryLength - 1) std::memset(answer.data() + valid, 0, kInquiryLength - valid);
  CopyInquiryText(record.vendor.data(), answer.data() + 8, 8);
  CopyInquiryText(record.product.data(), answer.data() + 16, 16);
  CopyInquiryText(record.revision.data(), answer.data() + 32, 4);
  list.push_back(record);
}

void CopyInquiryText(char* text, const uint8_t* field, size_t length) {
  while (length > 0 && field[length - 1] <= 0x20) --length;
  for (size_t i = 0; i < length; ++i) text[i] = field[i] < 0x20 ? ' ' : char(field[i]);
  text[length] = '\0';
}

}  // namespace backupmedia
