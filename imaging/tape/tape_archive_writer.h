#pragma once
// A new image archive written to one or more tapes in the tape volume layout. Data collects in a
// 1 MiB ring and goes to tape in whole blocks; the callback is asked before every tape, and a
// tape that ends starts the next volume. One thread uses a writer at a time.

#include <cstdint>
#include <memory>
#include <vector>

#include "files/file_object.h"
#include "imaging/cdlist/recorder_info.h"
#include "imaging/fwriter/multi_file_callback.h"
#include "imaging/tape/tape_drive.h"
#include "imaging/tape/tape_volume.h"

namespace backupmedia {

class TapeArchiveReaderPart;

// The writing side of a tape file, shared by the writer and the appender.
class TapeArchiveWriterPart : public virtual TapeDrive {
 public:
  static constexpr uint32_t kRingSize = 0x100000;

  // Continues the set the reader opened on its last tape, at its append block, without asking
  // for a tape.
  void ContinueAfter(const TapeArchiveReaderPart& reader);

 protected:
  // Takes over the callback (which may be null).
  explicit TapeArchiveWriterPart(std::unique_ptr<MultiFileArchiveCallBack> callback);

  void Write(const void* buffer, uint32_t length, uint32_t& done);
  // Writes what is left, the padding, the volume table and the reversed header, a file mark, and
  // rewinds. Nothing more is written afterwards.
  void Finish();

 private:
  void Flush(int32_t reason);
  uint32_t WriteFirstBlock();
  uint32_t WriteWholeBlocks();
  void CloseVolume();
  void CheckTape();
  // The reason a block read from the tape gives for asking before writing over it; 0 when the
  // tape is blank, -1 after setting 4 (an earlier volume of this set, never written over).
  int32_t JudgeTape(const std::vector<uint8_t>& block);
  bool BufferTail(const uint8_t* bytes, uint32_t length, int32_t reason);
  void Append(const uint8_t* bytes, uint32_t length);
  void CopyOut(uint32_t offset, uint32_t length, uint8_t* to) const;
  void Drop(uint32_t length);

  std::unique_ptr<MultiFileArchiveCallBack> callback_;
  uint32_t blockSize_ = kNewTapeBlockSize;
  std::vector<TapeVolumeEntry> volumeTable_;
  TapeVolumeHeader header_;
  std::unique_ptr<uint8_t[]> ring_;
  uint32_t ringStart_ = 0;
  uint32_t fill_ = 0;
  uint64_t volumeBytes_ = 0;
  uint32_t seekBlock_ = 0;
  bool finished_ = false;
  bool aborted_ = false;
};

class TapeArchiveWriter : public o_file, public TapeArchiveWriterPart {
 public:
  // Opens the drive for writing; a failure is left in last_error.
  TapeArchiveWriter(const RecorderInfo& record, std::unique_ptr<MultiFileArchiveCallBack> callback);

  void write(const void* buffer, uint32_t length, uint32_t& done) override;
  void flush() override;
  // Answers 14: a tape takes no requests.
  void control(control_request* request) override;
};

// A writer on the drive of the record, or null (the callback taken over either way).
std::unique_ptr<TapeArchiveWriter> CreateTapeArchiveWriter(
    const RecorderInfo& record, std::unique_ptr<MultiFileArchiveCallBack> callback);

}  // namespace backupmedia
