#include "fsdrivers/ntfs/ntfs_log_file.h"

#include <algorithm>
#include <span>

#include "fsdrivers/ntfs/ntfs_attr.h"
#include "fsdrivers/ntfs/ntfs_base_file_record.h"
#include "fsdrivers/ntfs/ntfs_driver.h"
#include "fsdrivers/ntfs/ntfs_mft.h"
#include "fsdrivers/ntfs/ntfs_restart_page.h"
#include "fsproc/ntfs/ntfs_update_sequence.h"

namespace ntfs {

namespace {

constexpr uint64_t kLogRecordNumber = 2;
constexpr uint32_t kDataType = 0x80;
constexpr uint32_t kStride = resizer::kUpdateSequenceStride;

uint32_t Strides(const std::vector<uint8_t>& page) {
  return static_cast<uint32_t>(page.size() / kStride);
}

}  // namespace

LogFile::LogFile(NTFSDriver& volume) : record_(volume) {
  try {
    record_.Assign(volume.file_records->Open(kLogRecordNumber));
  } catch (file_error) {
    last_error = fe_not_found;
    return;
  }
  data_.Assign(record_->OpenAttribute(kDataType, 0, u""), record_.get());
  if (!data_) last_error = fe_corrupted;
}

LogFile::~LogFile() = default;

uint64_t LogFile::get_size() {
  if (!data_) return 0;
  try {
    return data_->GetSize();
  } catch (file_error e) {
    last_error = e;
    return 0;
  }
}

void LogFile::read(void* buffer, uint32_t length, uint32_t& done) {
  done = 0;
  if (!data_) return;
  const uint64_t size = data_->GetSize();
  if (position_ > size) {
    last_error = fe_end_of_data;
    return;
  }
  length = static_cast<uint32_t>(std::min<uint64_t>(length, size - position_));
  if (length == 0) return;
  done = data_->Read(position_, length, buffer);
  position_ += done;
}

void LogFile::write(const void* buffer, uint32_t length, uint32_t& done) {
  done = 0;
  if (!data_) return;
  done = data_->Write(position_, length, buffer);
  position_ += done;
}

uint64_t LogFile::seek(uint64_t position) {
  if (last_error == fe_none) position_ = position;
  return position_;
}

uint64_t LogFile::seek_relative(int64_t offset) {
  return seek(position_ + static_cast<uint64_t>(offset));
}

uint64_t LogFile::seek_from_end(int64_t offset) {
  const uint64_t size = get_size();
  return seek(size + static_cast<uint64_t>(offset));
}

void LogFile::set_size(uint64_t) { last_error = fe_not_supported; }

bool LogFile::ReadAt(uint64_t position, uint8_t* into, uint32_t length) {
  seek(position);
  uint32_t done = 0;
  read(into, length, done);
  const bool whole = last_error == fe_none && done == length;
  last_error = fe_none;
  return whole;
}

bool LogFile::FindRestartPage(uint64_t& position, std::vector<uint8_t>& page) {
  if (!data_) return false;
  const uint64_t size = get_size();
  for (uint64_t at = position; at < size; at = at ? at * 2 : restart::kFirstBytes) {
    page.assign(restart::kFirstBytes, 0);
    if (!ReadAt(at, page.data(), restart::kFirstBytes)) continue;
    const uint32_t magic = restart::Magic(page);
    if (magic == restart::kRcrd) return false;
    if (magic != restart::kRstr && magic != restart::kChkd) continue;
    position = at;
    if (TakePage(at, page)) return true;
  }
  return false;
}

bool LogFile::TakePage(uint64_t position, std::vector<uint8_t>& page) {
  const bool checked = restart::Magic(page) == restart::kChkd;
  if (restart::HeaderValid(page, position) && restart::AreaValid(page)) {
    const uint32_t system_page = restart::SystemPageSize(page);
    page.resize(system_page);
    const uint32_t rest = system_page - restart::kFirstBytes;
    if (rest == 0 ||
        ReadAt(position + restart::kFirstBytes, page.data() + restart::kFirstBytes, rest)) {
      const bool sequence_ok = resizer::UndoUpdateSequence(page.data(), Strides(page),
                                                           restart::kUsaMinimumOffset, false);
      // Without its update sequence only the first stride can be trusted.
      const bool lists_ok =
          checked || restart::InUseList(page) == restart::kNoClient ||
          (restart::ClientListsValid(page) && (sequence_ok || restart::AreaInFirstStride(page)));
      if (lists_ok) return true;
    }
  }
  if (!checked) return false;
  page.resize(restart::kFirstBytes);
  return true;
}

bool LogFile::WriteRestartPage(const std::vector<uint8_t>& page, uint64_t position) {
  const uint32_t magic = restart::Magic(page);
  std::vector<uint8_t> out = page;
  if (page.size() == restart::SystemPageSize(page) && restart::HeaderValid(page, position) &&
      restart::AreaValid(page)) {
    if (magic == restart::kRstr) {
      if (restart::InUseList(page) == restart::kNoClient) return false;
      resizer::ApplyUpdateSequence(out.data(), Strides(out));
      if (!resizer::UndoUpdateSequence(out.data(), Strides(out), restart::kUsaMinimumOffset,
                                       false) ||
          !restart::ClientListsValid(out)) {
        return false;
      }
    }
    resizer::ApplyUpdateSequence(out.data(), Strides(out));
  } else if (page.size() != restart::kFirstBytes || magic != restart::kChkd ||
             position % restart::kFirstBytes != 0) {
    return false;
  }
  seek(position);
  uint32_t done = 0;
  write(out.data(), static_cast<uint32_t>(out.size()), done);
  return last_error == fe_none && done == out.size();
}

}  // namespace ntfs
