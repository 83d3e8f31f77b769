#pragma once
// The output file that cuts an archive byte stream into volumes of a file space. Bytes gather in
// a buffer aligned to the medium's block size and go to the volume in whole blocks; a volume
// that takes less than was offered is full, and the stream goes on in the next one. The
// callback is asked before every volume that does not follow a full one, and after each failure
// on a volume that holds no data yet. flush finishes the archive: the last volume ends with the
// volume table and trailer. A writer destroyed unfinished deletes the volumes it wrote. One
// thread uses a writer at a time; the "SWLK" lock is held around each volume write and nowhere
// else.

#include <cstdint>
#include <memory>
#include <vector>

#include "files/file_object.h"
#include "imaging/fwriter/archive_name_generator.h"
#include "imaging/fwriter/extended_file_space.h"
#include "imaging/fwriter/file_space.h"
#include "imaging/fwriter/multi_file_callback.h"
#include "imaging/fwriter/volume_format.h"

struct Mutex;

namespace backupmedia {

class MultiFileArchiveReader;

// The buffer of a writer whose volumes are files.
inline constexpr uint32_t kFileVolumeBufferSize = 0x400000;

class MultiFileArchiveWriter : public o_file {
 public:
  // Volumes named after name (a file name) in space; takes over the space and the callback
  // (which may be null). No volume is created before the first block is written. A failure is
  // left in last_error (6 when memory is short).
  MultiFileArchiveWriter(std::unique_ptr<ExtendedFileSpace> space, const char16_t* name,
                         std::unique_ptr<MultiFileArchiveCallBack> callback, uint32_t bufferSize);
  ~MultiFileArchiveWriter() override;
  MultiFileArchiveWriter(const MultiFileArchiveWriter&) = delete;
  MultiFileArchiveWriter& operator=(const MultiFileArchiveWriter&) = delete;

  // After Finish every write fails with 14.
  void write(const void* buffer, uint32_t length, uint32_t& done) override;
  // Finish.
  void flush() override { Finish(); }
  // "WPAD" (14 unless the space pads), "SWLK"; others go to the space.
  void control(control_request* request) override;

  // Makes the writer continue the set the reader opened, in new volumes after its last; the
  // existing volumes are never changed. 14 for a set of the base-last layout.
  void ContinueAfter(const MultiFileArchiveReader& reader);
  // Writes the rest of the buffer, the table and the trailer, and renames a set of one volume
  // to the base name.
  void Finish();

 private:
  bool Finished() const { return maxVolumeSize_ != kNoVolumeLimit; }
  uint32_t RoundDownToBlock(uint32_t bytes) const { return bytes & ~(blockSize_ - 1); }
  void MoveError(file_object& from);
  void PutHeader();

  // Writes the buffered whole blocks, opening a volume first when none is open (asking the
  // callback unless the last one ended full) and closing it when closing is set or it is full.
  // False means stop, with the error in last_error; true with an error means the error is the
  // reason to give the callback next.
  bool NextVolume(bool closing, int32_t reason);
  enum class Start { kStop, kRetry, kOpened };
  Start StartVolume(int32_t reason);
  void CloseVolume();
  // Adds length bytes (zeros without data) to the buffer. False on an error, or when a volume
  // closed and the bytes went partly to the next one.
  bool BufferBytes(const void* data, uint32_t length, int32_t reason, bool& go);
  // One pass of Finish: buffers the padding, table and trailer and writes them; ok when the
  // tail is complete. False means stop.
  bool WriteTail(int32_t reason, bool& ok);
  void RenameSingleVolume();
  void Pad(wpad_request& request);

  ArchiveNameGenerator generator_;
  std::unique_ptr<ExtendedFileSpace> space_;
  std::unique_ptr<MultiFileArchiveCallBack> callback_;
  Mutex* lock_ = nullptr;
  std::unique_ptr<o_file> volume_;
  uint32_t volumeCount_ = 0;
  uint32_t keptVolumes_ = 0;
  uint64_t bytesInVolume_ = 0;
  std::vector<uint64_t> volumeSizes_;
  VolumeHeader header_;
  uint32_t minVolumeSize_ = kMinVolumeSize;
  uint64_t maxVolumeSize_ = kNoVolumeLimit;
  uint32_t blockSize_ = 1;
  uint32_t bufferSize_ = 0;
  uint32_t fill_ = 0;
  std::unique_ptr<uint8_t[]> storage_;
  uint8_t* buffer_ = nullptr;  // the first block-aligned address in storage_
  bool mediumInUse_ = false;
  bool lastVolumeFull_ = false;
};

// A writer of the archive named by name (which may hold path components) under directory, in
// volumes of at most limit bytes (kNoVolumeLimit: no limit), with a 4 MiB buffer. The callback
// is taken over. Null on any failure.
std::unique_ptr<o_file> CreateMultiFileArchiveWriter(
    o_dir& directory, const char16_t* name, std::unique_ptr<MultiFileArchiveCallBack> callback,
    uint64_t limit);

}  // namespace backupmedia
