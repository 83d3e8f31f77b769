#include "imaging/backup/disk_output_stream.h"

#include <cstring>

#include "core/byte_order.h"

namespace resizer::detail {

namespace {
const char kSeekBackward[] = "\001Internal error: attempt to seek in DiskOutputStream backward";
const char kTooManySectors[] = "\001Internal error: too many sectors";
}  // namespace

DiskOutputStream::DiskOutputStream(BackupImageBuilderImp::StreamWrapper& output,
                                   uint32_t sectorSize, uint32_t sectorsPerChunk, int method,
                                   uint64_t chunkCapacity)
    : output_(output),
      sectorSize_(sectorSize),
      sectorsPerChunk_(sectorsPerChunk),
      stored_(method == 0),
      compressor_(CreateCompressor(method)),
      records_(size_t(sectorsPerChunk) * (size_t(sectorSize) + 4)),
      coded_(compressor_->Bound(records_.size())),
      chunkCapacity_(chunkCapacity) {}

void DiskOutputStream::Append(uint32_t firstSector, const uint8_t* data, uint32_t count) {
  if (firstSector < nextSector_) throw Error(kSeekBackward);
  const size_t recordSize = size_t(sectorSize_) + 4;
  for (uint32_t i = 0; i < count; ++i) {
    uint8_t* record = records_.data() + recordCount_ * recordSize;
    Processor::StoreLe(record, uint32_t(firstSector + i));
    std::memcpy(record + 4, data + size_t(i) * sectorSize_, sectorSize_);
    if (++recordCount_ == sectorsPerChunk_) Flush();
  }
  nextSector_ = uint64_t(firstSector) + count;
}

void DiskOutputStream::Flush() {
  if (recordCount_ == 0) return;
  if (chunks_.size() >= chunkCapacity_) throw Error(kTooManySectors);
  const size_t length = recordCount_ * (size_t(sectorSize_) + 4);
  const size_t coded = compressor_->Process(records_.data(), length, coded_.data(), coded_.size());
  const uint64_t offset = output_.Position();
  output_.Write(coded_.data(), coded);
  chunks_.push_back({offset, uint32_t(coded), Processor::LoadLe<uint32_t>(records_.data())});
  recordCount_ = 0;
  output_.Pad();
}

void DiskOutputStream::Finish(uint64_t& mapOffset, uint32_t& mapLength) {
  Flush();
  mapOffset = output_.Position();
  const DiskMapHeader header{sectorSize_, sectorsPerChunk_, stored_};
  const std::vector<uint8_t> map = EncodeDiskChunkMap(header, chunks_, *compressor_);
  output_.Write(map.data(), map.size());
  mapLength = uint32_t(output_.Position() - mapOffset);
}

}  // namespace resizer::detail
