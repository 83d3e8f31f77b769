#pragma once
// The builder's view of its medium: every archive byte is written through it, so it knows the
// archive position of the next byte, which is the bytes written plus the filler the medium
// reports through "WPAD". It also carries the builder's other requests to the medium ("SWLK",
// "SDSC") and keeps a medium error that must wait for the next check in last_error. Unlike other
// file objects its write throws resizer::Error (the mapped message) on any failure. Owns the
// output file and the source lock. Used by one thread at a time: the builder's thread, or, while a
// partition output stream runs, that stream's single write worker.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "core/mutex.h"
#include "files/file_object.h"
#include "imaging/backup/backup_image_builder_imp.h"

namespace resizer {

class BackupImageBuilderImp::StreamWrapper : public o_file {
 public:
  // start is the archive position of the first byte the output takes (the end of the archive
  // when appending). Sends the first "WPAD": its answer is added to it and, when it was answered
  // at all, "WPAD" is sent again after every chunk. An error other than "not supported" stays in
  // last_error.
  explicit StreamWrapper(std::unique_ptr<o_file> output, uint64_t start = 0);
  ~StreamWrapper() override;

  // Writes all of it or throws: the mapped file error, or "Write error" for a short write.
  void write(const void* buffer, uint32_t length, uint32_t& done) override;
  // Errors of the flush stay in last_error.
  void flush() override;

  // write for lengths beyond 32 bits.
  void Write(const void* buffer, size_t length);
  // After a chunk: adds the filler the medium reports, when it reported any the first time.
  void Pad();
  // Creates the source lock and hands it to the medium when wanted and none exists; withdraws
  // and deletes it when not wanted. A medium that refuses the lock leaves none.
  void UseSourceLock(bool wanted);
  // Held around every read of the source while it exists; null when none.
  Mutex* SourceLock() const { return sourceLock_.get(); }
  // "SDSC": tells the medium the archive comment (null for none).
  void Describe(const char* comment);
  // Clears a pending error and throws its message, "Write error" by default.
  void ThrowPendingError();

  uint64_t Position() const { return position_; }
  bool ReportsPadding() const { return filler_; }
  o_file* Output() const { return output_.get(); }

 private:
  // Sends a request; false on any error, and an error other than "not supported" is kept in
  // last_error.
  bool Control(control_request& request);
  [[noreturn]] void ThrowOutputError();

  // Declared first so that it outlives the medium, which may still hold it.
  std::unique_ptr<Mutex> sourceLock_;
  std::unique_ptr<o_file> output_;
  uint64_t position_ = 0;
  bool filler_ = false;
};

}  // namespace resizer
