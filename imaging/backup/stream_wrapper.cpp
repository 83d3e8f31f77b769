#include "imaging/backup/stream_wrapper.h"

#include <algorithm>

#include "imaging/backup/file_error_message.h"

namespace resizer {

namespace {
// Pieces of one write call; well inside the 32-bit length of the file interface.
constexpr size_t kLargestWrite = size_t(1) << 30;
}  // namespace

BackupImageBuilderImp::StreamWrapper::StreamWrapper(std::unique_ptr<o_file> output, uint64_t start)
    : output_(std::move(output)), position_(start) {
  wpad_request padding;
  filler_ = Control(padding);
  // A medium that offers no padding may still report the bytes before its write position (a
  // continued tape's gap after the earlier archive); every other refusal leaves the count 0.
  position_ += padding.count;
}

BackupImageBuilderImp::StreamWrapper::~StreamWrapper() = default;

bool BackupImageBuilderImp::StreamWrapper::Control(control_request& request) {
  output_->control(&request);
  const int32_t error = output_->last_error;
  output_->last_error = fe_none;
  if (error == fe_none) return true;
  if (error != fe_not_supported && last_error == fe_none) last_error = error;
  return false;
}

void BackupImageBuilderImp::StreamWrapper::ThrowPendingError() {
  if (last_error == fe_none) return;
  const int32_t error = last_error;
  last_error = fe_none;
  throw Error(FileErrorMessage(error, kWriteError));
}

void BackupImageBuilderImp::StreamWrapper::ThrowOutputError() {
  const int32_t error = output_->last_error;
  output_->last_error = fe_none;
  throw Error(FileErrorMessage(error, kWriteError));
}

void BackupImageBuilderImp::StreamWrapper::write(const void* buffer, uint32_t length,
                                                 uint32_t& done) {
  done = 0;
  Write(buffer, length);
  done = length;
}

void BackupImageBuilderImp::StreamWrapper::Write(const void* buffer, size_t length) {
  ThrowPendingError();
  const auto* bytes = static_cast<const uint8_t*>(buffer);
  while (length > 0) {
    const auto piece = uint32_t(std::min(length, kLargestWrite));
    uint32_t written = 0;
    output_->write(bytes, piece, written);
    position_ += written;
    if (output_->last_error != fe_none) ThrowOutputError();
    if (written != piece) throw Error(kWriteError);
    bytes += piece;
    length -= piece;
  }
}

void BackupImageBuilderImp::StreamWrapper::flush() {
  output_->flush();
  if (output_->last_error == fe_none) return;
  if (last_error == fe_none) last_error = output_->last_error;
  output_->last_error = fe_none;
}

void BackupImageBuilderImp::StreamWrapper::Pad() {
  if (!filler_) return;
  wpad_request padding;
  if (Control(padding))
    position_ += padding.count;
  else
    ThrowPendingError();
}

void BackupImageBuilderImp::StreamWrapper::UseSourceLock(bool wanted) {
  if (wanted && !sourceLock_) {
    sourceLock_ = std::make_unique<Mutex>();
    swlk_request offer(sourceLock_.get());
    if (!Control(offer)) sourceLock_.reset();
  } else if (!wanted && sourceLock_) {
    swlk_request withdrawal(nullptr);
    Control(withdrawal);
    sourceLock_.reset();
  }
}

void BackupImageBuilderImp::StreamWrapper::Describe(const char* comment) {
  sdsc_request description(comment);
  if (!Control(description)) ThrowPendingError();
}

}  // namespace resizer
