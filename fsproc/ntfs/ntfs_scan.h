#pragma once
// The full scan of ReadControlStructures: every MFT record read in batches and checked against
// the MFT bitmap, names, files, directories and bytes counted, every runlist decoded into a map
// of referenced clusters that is then compared with the volume bitmap.

#include <cstdint>

#include "fsproc/generic/bitmap.h"
#include "fsproc/ntfs/ntfs_index.h"

namespace resizer {

class AttributeEnumerator;
class FileRecord;
class NTFSProcessor;

class NTFSScan {
 public:
  explicit NTFSScan(NTFSProcessor& processor);
  void Run();

  // Accounts a base record in use: names, files, directories, bytes and the index check.
  // Shared with the snapshot.
  static void AccountBaseRecord(NTFSProcessor& processor, NTFSIndex& index, uint32_t number,
                                bool readIndexBlocks, const uint8_t* image,
                                const FileRecord& loaded);
  // Whether a copy must rewrite the record (an in-use one): it names clusters, holds an index
  // root or an attribute list, or the size of a rebuilt system file.
  static bool NeedsRewrite(FileRecord& record);
  // Whether a copy could rebuild the compression unit of a first extent.
  static bool UnitRebuildable(const uint8_t* attribute, uint32_t sectorsPerCluster);

 private:
  void ScanRecord(FileRecord& record, uint32_t number, const uint8_t* image);
  void DecodeRuns(FileRecord& record);
  void CompareBitmaps();

  NTFSProcessor& processor_;
  NTFSIndex index_;
  Bitmap referenced_;
};

}  // namespace resizer
