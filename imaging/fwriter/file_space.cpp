#include "imaging/fwriter/file_space.h"

#include <algorithm>
#include <bit>
#include <new>
#include <utility>

namespace backupmedia {
namespace {

constexpr uint64_t kTopBit = uint64_t(1) << 63;

uint64_t RoundDown(uint64_t value, uint32_t alignment) {
  return alignment > 1 ? value / alignment * alignment : value;
}

}  // namespace

// ---- SizeLimitator ----

SizeLimitator::SizeLimitator(std::unique_ptr<o_file> file, uint64_t limit)
    : file_(std::move(file)), remaining_(limit) {
  MoveFileError();
}

void SizeLimitator::MoveFileError() {
  if (file_->last_error == fe_none) return;
  last_error = file_->last_error;
  file_->last_error = fe_none;
}

void SizeLimitator::write(const void* buffer, uint32_t length, uint32_t& done) {
  done = 0;
  if (last_error != fe_none) return;
  const uint32_t allowed = uint32_t(std::min<uint64_t>(length, remaining_));
  if (allowed == 0) return;
  file_->write(buffer, allowed, done);
  MoveFileError();
  remaining_ -= std::min<uint64_t>(done, remaining_);
}

void SizeLimitator::flush() {
  if (last_error != fe_none) return;
  file_->flush();
  MoveFileError();
}

// ---- FileSpaceWrapper ----

FileSpaceWrapper::FileSpaceWrapper(uint64_t volumeLimit, std::unique_ptr<o_dir> directory)
    : volumeLimit_(volumeLimit), directory_(std::move(directory)) {}

void FileSpaceWrapper::MoveError(file_object& from) {
  if (from.last_error == fe_none) return;
  last_error = from.last_error;
  from.last_error = fe_none;
}

void FileSpaceWrapper::control(control_request* request) { DirectoryControl(request); }

void FileSpaceWrapper::DirectoryControl(control_request* request) {
  directory_->control(request);
  MoveError(*directory_);
}

std::unique_ptr<o_file> FileSpaceWrapper::OpenForWrite(const char16_t* name) {
  auto file = directory_->create_file(name, false, nullptr);
  if (!file && directory_->last_error == fe_none) directory_->last_error = fe_cannot_create;
  MoveError(*directory_);
  return file;
}

void FileSpaceWrapper::ReleaseMedium() {
  dmnt_request release;
  const int32_t pending = directory_->last_error;
  directory_->control(&release);
  // A directory without media to release answers 14; that is no failure of the space.
  directory_->last_error = pending;
}

std::unique_ptr<o_file> FileSpaceWrapper::OpenVolume(const char16_t* name, uint64_t minimum,
                                                     uint64_t maximum) {
  if (minimum & kTopBit) minimum = 0;
  if (minimum > maximum) {
    last_error = fe_cannot_create;
    return nullptr;
  }
  auto file = OpenForWrite(name);
  if (!file) return nullptr;
  uint64_t limit = volumeLimit_;
  if (limit > maximum) limit = maximum;
  if (limit < minimum) limit = minimum;
  auto* volume = new (std::nothrow) SizeLimitator(std::move(file), limit);
  if (!volume) {
    // A failed nothrow new takes no argument, so the file is still ours and closes here.
    last_error = fe_no_memory;
    return nullptr;
  }
  return std::unique_ptr<o_file>(volume);
}

bool FileSpaceWrapper::CloseVolume(std::unique_ptr<o_file> volume) {
  if (!volume) return false;
  auto* limited = dynamic_cast<SizeLimitator*>(volume.get());
  const bool full = limited && limited->remaining() == 0;
  volume.reset();
  return full;
}

void FileSpaceWrapper::DeleteVolume(const char16_t* name) {
  directory_->delete_file(name);
  MoveError(*directory_);
}

void FileSpaceWrapper::RenameVolume(const char16_t* oldName, const char16_t* newName) {
  directory_->rename(oldName, newName);
  MoveError(*directory_);
}

// ---- FileSpaceWrapperNoCache ----

FileSpaceWrapperNoCache::FileSpaceWrapperNoCache(uint64_t volumeLimit,
                                                 std::unique_ptr<o_dir> directory,
                                                 NoCacheOpener& opener, uint32_t alignment)
    : FileSpaceWrapper(RoundDown(volumeLimit, alignment), std::move(directory)),
      opener_(opener),
      alignment_(std::max(alignment, 1u)) {}

std::unique_ptr<o_file> FileSpaceWrapperNoCache::OpenForWrite(const char16_t* name) {
  auto file = opener_.OpenForWrite(name);
  if (!file && opener_.last_error == fe_none) opener_.last_error = fe_cannot_create;
  MoveError(opener_);
  return file;
}

// ---- CreateFileSpace ----

std::unique_ptr<ExtendedFileSpace> CreateFileSpace(std::unique_ptr<o_dir> directory,
                                                   uint64_t limit) {
  if (!directory) return nullptr;
  ncdr_request request;
  const int32_t pending = directory->last_error;
  directory->last_error = fe_none;
  directory->control(&request);
  const bool answered = directory->last_error == fe_none && request.opener != nullptr;
  directory->last_error = pending;

  ExtendedFileSpace* space = nullptr;
  auto* opener = answered ? static_cast<NoCacheOpener*>(request.opener) : nullptr;
  const uint32_t alignment = opener ? opener->Alignment() : 0;
  if (opener && std::has_single_bit(alignment)) {
    space =
        new (std::nothrow) FileSpaceWrapperNoCache(limit, std::move(directory), *opener, alignment);
  } else {
    space = new (std::nothrow) FileSpaceWrapper(limit, std::move(directory));
  }
  return std::unique_ptr<ExtendedFileSpace>(space);
}

}  // namespace backupmedia
