#include "imaging/backup/disk_chunk_reader.h"

#include <stdexcept>

namespace resizer::detail {

namespace {
const char kInvalidCodedSize[] = "\001Internal error: invalid compressed chunk size in disk stream";
const char kInvalidDecodedSize[] =
    "\001Internal error: invalid uncompressed chunk size in disk stream";
}  // namespace

DiskChunkReader::DiskChunkReader(BackupImageOpener& opener, const DiskItem& item, bool readAhead) {
  if (item.mapLength != 0)
    DecodeDiskChunkMap(opener.ReadArea(item.mapOffset, item.mapLength), header_, chunks_);
  else
    header_ = {item.parameters.sectorSize, 1, true};
  const uint64_t chunkBytes = uint64_t(header_.sectorsPerChunk) * RecordBytes();
  if (header_.sectorSize == 0 || chunkBytes > BackupImageOpener::InputStream::kMaxChunkBytes)
    throw Error(kImageCorrupted);
  chunkBytes_ = size_t(chunkBytes);
  largestStored_ = CreateDecompressor(Coding())->Bound(chunkBytes_);
  window_ = std::make_unique<ChunkReadAhead>(opener, *this, readAhead);
}

DiskChunkReader::~DiskChunkReader() = default;

uint32_t DiskChunkReader::Load(uint32_t index) {
  if (loaded_ == int64_t(index)) return recordCount_;
  loaded_ = -1;
  recordCount_ = 0;
  if (index >= chunks_.size()) throw std::out_of_range("disk chunk");
  records_ = window_->Get(index);
  recordCount_ = uint32_t(window_->HeldLength() / RecordBytes());
  loaded_ = index;
  return recordCount_;
}

void DiskChunkReader::CheckStoredSize(uint32_t size) const {
  if (size == 0 || size > largestStored_) throw Error(kInvalidCodedSize);
}

size_t DiskChunkReader::Decode(const uint8_t* stored, uint32_t size, uint8_t* out,
                               Compressor& decompressor) const {
  const size_t decoded = decompressor.Process(stored, size, out, chunkBytes_);
  if (decoded % RecordBytes() != 0) throw Error(kInvalidDecodedSize);
  return decoded;
}

}  // namespace resizer::detail
