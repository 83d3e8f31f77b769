#pragma once
// An archive on a set of tapes read as one random-access stream. It opens on the last tape of
// the set, whose table gives every volume's place in the stream, and asks the callback for the
// other tapes when a read needs them. One thread uses a reader at a time.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "files/file_object.h"
#include "imaging/cdlist/recorder_info.h"
#include "imaging/fwriter/multi_file_callback.h"
#include "imaging/tape/tape_drive.h"
#include "imaging/tape/tape_volume.h"

namespace backupmedia {

// The reading side of a tape file, shared by the reader and the appender.
class TapeArchiveReaderPart : public virtual TapeDrive {
 public:
  // Volume tables longer than this are not believed.
  static constexpr uint64_t kMaxTableBytes = 16 << 20;

  uint32_t BlockSize() const { return blockSize_; }
  std::array<uint32_t, 2> SetId() const { return setId_; }
  uint32_t VolumeCount() const { return volumeCount_; }
  uint32_t VolumeId(uint32_t index) const { return volumeIds_[index]; }
  // Stream offset of volume index's data; index VolumeCount() gives the total.
  uint64_t VolumeStart(uint32_t index) const { return volumeStarts_[index]; }
  uint32_t AppendBlock() const { return appendBlock_; }
  // The distance in the stream from the archive's end to where a continuation writes.
  uint32_t AppendGap() const;

 protected:
  // Reads the tape in the drive, which must be the last of its set. Takes over the callback
  // (which may be null). A failure is left in last_error.
  explicit TapeArchiveReaderPart(std::unique_ptr<MultiFileArchiveCallBack> callback);

  void Read(void* buffer, uint32_t length, uint32_t& done);
  // Puts the last tape back in the drive, asking for it when another one is there.
  void MountLastVolume() { ObtainVolume(volumeCount_ - 1); }
  uint64_t Total() const { return volumeStarts_.empty() ? 0 : volumeStarts_[volumeCount_]; }
  uint64_t SeekTo(uint64_t position) { return position_ = position; }
  uint64_t Position() const { return position_; }

 private:
  void Open();
  // Checks the tail of the tape file that ends before block end; true when it ends the set.
  bool AcceptTail(const std::vector<uint8_t>& tail, uint64_t rows, int64_t end, bool atEnd);
  void MountVolume(uint32_t index);
  bool ObtainVolume(uint32_t index);
  uint32_t ReadSpan(uint8_t* buffer, uint64_t position, uint32_t length);
  uint32_t ReadThrough(uint8_t* buffer, uint64_t from, uint64_t to);
  uint32_t FindVolume(uint64_t position) const;

  std::unique_ptr<MultiFileArchiveCallBack> callback_;
  uint32_t blockSize_ = 0;
  std::array<uint32_t, 2> setId_{};
  uint64_t position_ = 0;
  uint32_t volumeCount_ = 0;
  std::vector<uint64_t> volumeStarts_;
  std::vector<uint32_t> volumeIds_;
  int64_t mountedVolume_ = -1;
  int64_t nextBlock_ = -1;
  int64_t cachedBlock_ = -1;
  std::vector<uint8_t> cache_;
  uint32_t appendBlock_ = 0;
  uint32_t lastVolumeId_ = 0;  // of the tape the reader opened on
};

class TapeArchiveReader : public ri_file, public TapeArchiveReaderPart {
 public:
  // Opens the drive for reading; a failure is left in last_error.
  TapeArchiveReader(const RecorderInfo& record, std::unique_ptr<MultiFileArchiveCallBack> callback);

  void read(void* buffer, uint32_t length, uint32_t& done) override;
  uint64_t rewind() override { return seek(0); }
  uint64_t get_size() override { return Total(); }
  uint64_t seek(uint64_t position) override { return SeekTo(position); }
  uint64_t seek_relative(int64_t offset) override { return SeekTo(Position() + uint64_t(offset)); }
  uint64_t seek_from_end(int64_t offset) override { return SeekTo(Total() + uint64_t(offset)); }
  // Answers 14: a tape takes no requests.
  void control(control_request* request) override;
};

// A reader on the drive of the record, or null with error set (the callback taken over either
// way).
std::unique_ptr<TapeArchiveReader> CreateTapeArchiveReader(
    const RecorderInfo& record, std::unique_ptr<MultiFileArchiveCallBack> callback, int32_t& error);

}  // namespace backupmedia
