#pragma once
// The volumes of a multi-volume set presented as one random-access archive stream. The set is
// found from the name of any of its volumes; volumes open when a read needs them, and one that
// cannot be opened is asked for through the callback after every volume has been released (so
// a removable medium can be changed). One thread uses a reader at a time.

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "files/dir_object.h"
#include "files/local_extent.h"
#include "imaging/fwriter/archive_name_generator.h"
#include "imaging/fwriter/multi_file_callback.h"

namespace backupmedia {

class MultiFileArchiveReader : public ri_file, public LocalExtentSource {
 public:
  // Finds the set named by name (a file name in directory) and reads its volume table. Takes
  // over the directory and the callback (which may be null). A failure is left in last_error.
  MultiFileArchiveReader(std::unique_ptr<i_dir> directory, const char16_t* name,
                         std::unique_ptr<MultiFileArchiveCallBack> callback);
  ~MultiFileArchiveReader() override;
  MultiFileArchiveReader(const MultiFileArchiveReader&) = delete;
  MultiFileArchiveReader& operator=(const MultiFileArchiveReader&) = delete;

  void read(void* buffer, uint32_t length, uint32_t& done) override;
  uint64_t rewind() override { return seek(0); }
  uint64_t get_size() override { return TotalSize(); }
  uint64_t seek(uint64_t position) override;
  uint64_t seek_relative(int64_t offset) override;
  uint64_t seek_from_end(int64_t offset) override;
  // "PRLD", "GFTM", "GVBN" and "DMNT"; any other request answers 14.
  void control(control_request* request) override;
  // A range inside one volume whose file is local: that volume is opened when it can be without
  // the callback (a volume that is missing or wrong is left to read, which asks for it).
  LocalExtent FindLocalExtent(uint64_t position, uint32_t length) override;

  // What a writer continuing the set needs.
  uint32_t SetMagic() const { return setMagic_; }
  uint32_t SetId() const { return setId_; }
  uint32_t VolumeCount() const { return volumeCount_; }
  // Stream offset where the data of volume index begins; index VolumeCount() gives the total.
  uint64_t VolumeStart(uint32_t index) const { return volumeStarts_[index]; }
  const ArchiveNameGenerator& Generator() const { return generator_; }
  bool VolumesOpen() const { return volumesOpen_; }

 private:
  using VolumeFile = std::unique_ptr<ri_file>;

  uint64_t TotalSize() const { return volumeStarts_.empty() ? 0 : volumeStarts_[volumeCount_]; }
  bool IsOpen(uint32_t index) const { return volumeFiles_.count(index) != 0; }

  // Opening.
  void Open();
  VolumeFile OpenFirstVolume(bool& openedByName, uint32_t& number);
  void FindTableInBaseLastSet(uint32_t number);
  void FindTableInNumberedSet(uint32_t number, bool openedByName);
  bool ScanBackwardsForTable(uint32_t number);
  void ReadTable();
  // Whether volume index ends with a trailer; sets the volume count and its data size if so.
  bool LocateTable(uint32_t index, uint64_t& dataSize);

  // Volume files.
  VolumeFile OpenFile(const char16_t* name);
  // Reads and checks the header; on success the volume's number, else 0 with last_error set.
  uint32_t ReadHeader(ri_file& file, uint32_t& magic, uint32_t& setId);
  VolumeFile OpenMember(const char16_t* name, uint32_t number);
  void EnsureVolumeOpen(uint32_t index);
  void ReleaseVolumes();
  void MoveError(file_object& from);

  // Reading.
  uint32_t FindVolume(uint64_t position) const;
  uint32_t ReadFromVolume(uint8_t* buffer, uint32_t index, uint64_t position, uint32_t length);
  uint32_t PartLength(uint32_t index, uint64_t at, uint64_t end) const;
  bool ReadOpenParts(uint8_t* buffer, uint64_t end, uint32_t& done, uint32_t& first,
                     uint32_t& mask);
  void ReadRemainingParts(uint8_t* buffer, uint64_t end, uint32_t& done, uint32_t first,
                          uint32_t mask);
  bool ObtainVolume(uint32_t index);

  // Requests.
  void Preload(uint64_t offset, uint64_t length);
  void OpenRunAround(uint64_t& offset, uint64_t& length);

  ArchiveNameGenerator generator_;
  std::unique_ptr<i_dir> directory_;
  std::unique_ptr<MultiFileArchiveCallBack> callback_;
  uint32_t setMagic_ = 0;
  uint32_t setId_ = 0;
  uint64_t position_ = 0;
  uint64_t lastReadEnd_ = 0;
  uint32_t volumeCount_ = 0;
  std::vector<uint64_t> volumeStarts_;
  // By volume index. A map, not an array of one slot per volume: the first volume number comes
  // from a file and may be anything up to 2^32 - 1.
  std::map<uint32_t, VolumeFile> volumeFiles_;
  uint64_t fileTime_ = 0;
  bool volumesOpen_ = false;
  // Data size of the last volume, padding included, as LocateTable found it.
  uint64_t lastDataSize_ = 0;
};

// A reader of the set named by name under directory (the name may hold path components). The
// callback is taken over. On failure null, with error set: the directory's error when the path
// cannot be opened (cleared there), the reader's own error, or 6.
std::unique_ptr<MultiFileArchiveReader> CreateMultiFileArchiveReader(
    i_dir& directory, const char16_t* name, std::unique_ptr<MultiFileArchiveCallBack> callback,
    int32_t& error);

}  // namespace backupmedia
