#include "imaging/cdimage/cd_session_output.h"

#include <algorithm>
#include <vector>

#include "imaging/cdimage/cd_image_file.h"

namespace backupmedia {

namespace {

constexpr uint32_t kCopyPiece = 65536;
constexpr uint32_t kZeroChunk = 32 * kCDSectorSize;

const uint8_t* Zeros() {
  static const std::vector<uint8_t> zeros(kZeroChunk);
  return zeros.data();
}

}  // namespace

void PutBytes(o_file& output, const void* bytes, uint32_t length) {
  uint32_t done = 0;
  output.write(bytes, length, done);
  const int32_t error = output.last_error;
  output.last_error = fe_none;
  if (done != length) throw fe_disk_full;
  if (error) throw file_error(error);
}

void PutZeroBytes(o_file& output, uint32_t length) {
  while (length > 0) {
    const uint32_t piece = std::min(length, kZeroChunk);
    PutBytes(output, Zeros(), piece);
    length -= piece;
  }
}

void PutZeroSectors(o_file& output, uint64_t sectors) {
  for (; sectors > 0; sectors -= std::min<uint64_t>(sectors, kZeroChunk / kCDSectorSize))
    PutZeroBytes(output,
                 uint32_t(std::min<uint64_t>(sectors, kZeroChunk / kCDSectorSize)) * kCDSectorSize);
}

void GetBytes(i_file& source, void* bytes, uint32_t length) {
  uint32_t done = 0;
  source.read(bytes, length, done);
  source.last_error = fe_none;
  if (done != length) throw fe_end_of_data;
}

void CopyPadded(i_file& source, o_file& output, uint32_t size) {
  std::vector<uint8_t> piece(kCopyPiece);
  while (size > 0) {
    const uint32_t length = std::min(size, kCopyPiece);
    GetBytes(source, piece.data(), length);
    const uint32_t padded = (length + kCDSectorSize - 1) / kCDSectorSize * kCDSectorSize;
    std::fill(piece.begin() + length, piece.begin() + padded, 0);
    PutBytes(output, piece.data(), padded);
    size -= length;
  }
}

}  // namespace backupmedia
