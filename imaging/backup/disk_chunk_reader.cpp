#include "imaging/backup/disk_chunk_reader.h"

namespace resizer::detail {

namespace {
const char kInvalidCodedSize[] = "\001Internal error: invalid compressed chunk size in disk stream";
const char kInvalidDecodedSize[] =
    "\001Internal error: invalid uncompressed chunk size in disk stream";
}  // namespace

DiskChunkReader::DiskChunkReader(BackupImageOpener& opener, const DiskItem& item)
    : opener_(opener) {
  if (item.mapLength != 0)
    DecodeDiskChunkMap(opener.ReadArea(item.mapOffset, item.mapLength), header_, chunks_);
  else
    header_ = {item.parameters.sectorSize, 1, true};
  const uint64_t chunkBytes = uint64_t(header_.sectorsPerChunk) * RecordBytes();
  if (header_.sectorSize == 0 || chunkBytes > BackupImageOpener::InputStream::kMaxChunkBytes)
    throw Error(kImageCorrupted);
  decompressor_ = CreateDecompressor(header_.stored ? 0 : 2);
  coded_.resize(decompressor_->Bound(chunkBytes));
  records_.resize(chunkBytes);
}

uint32_t DiskChunkReader::Load(uint32_t index) {
  if (loaded_ == int64_t(index)) return recordCount_;
  loaded_ = -1;
  recordCount_ = 0;
  const DiskChunkEntry& entry = chunks_.at(index);
  if (entry.storedSize == 0 || entry.storedSize > coded_.size()) throw Error(kInvalidCodedSize);
  opener_.ReadAt(entry.offset, coded_.data(), entry.storedSize);
  const size_t decoded =
      decompressor_->Process(coded_.data(), entry.storedSize, records_.data(), records_.size());
  if (decoded % RecordBytes() != 0) throw Error(kInvalidDecodedSize);
  recordCount_ = uint32_t(decoded / RecordBytes());
  loaded_ = index;
  return recordCount_;
}

}  // namespace resizer::detail
