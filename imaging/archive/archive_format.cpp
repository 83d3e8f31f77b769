// Item blocks, backup-set records, the tail block and the trailer of an archive. The chunk maps
// are in chunk_table.cpp.
#include "imaging/archive/archive_format.h"

#include <cstring>

#include "core/byte_order.h"
#include "fsproc/generic/error.h"

namespace resizer {

namespace {

const char kItemBlockSize[] = "\001Internal error: item block does not fit its length word";
const char kWideMarkComment[] = "\001Internal error: comment may not begin with FF FE";
const char kCommentTooLong[] = "\001Internal error: comment is longer than 32767 bytes";
const char kEmptyTail[] = "\001Internal error: empty archive tail";

constexpr size_t kBlockLengthBytes = 2;
constexpr size_t kMinBlockLength = kBlockLengthBytes;

// An 8-bit comment may not look like a UTF-16 text with a byte-order mark.
bool BeginsWithWideMark(std::span<const uint8_t> text) {
  return text.size() >= 2 && text[0] == 0xFF && text[1] == 0xFE;
}

std::string TextOf(std::span<const uint8_t> value) {
  return std::string(reinterpret_cast<const char*>(value.data()), value.size());
}

// Record 34: UTF-16LE whose last high byte may have been trimmed away.
std::u16string WideTextOf(std::span<const uint8_t> value) {
  std::u16string text((value.size() + 1) / 2, u'\0');
  for (size_t i = 0; i < value.size(); ++i)
    text[i / 2] = char16_t(text[i / 2] | (value[i] << (8 * (i % 2))));
  return text;
}

void AddComment(RecordWriter& writer, const std::string& comment) {
  CheckWritableComment(comment);
  writer.Add(archive_id::kComment, comment.data(), comment.size());
}

// Record 97 when present; "Image corrupted" when it begins FF FE.
std::optional<std::string> ReadComment(RecordReader& reader) {
  const std::optional<std::span<const uint8_t>> value = reader.Find(archive_id::kComment);
  if (!value) return std::nullopt;
  if (BeginsWithWideMark(*value)) throw Error(kImageCorrupted);
  return TextOf(*value);
}

}  // namespace

void CheckWritableComment(std::string_view comment) {
  const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(comment.data()),
                                       comment.size());
  if (BeginsWithWideMark(bytes)) throw Error(kWideMarkComment);
  if (comment.size() > kMaxRecordLength) throw Error(kCommentTooLong);
}

// ---- Item blocks ----

void AppendItemBlock(const RecordWriter& records, std::vector<uint8_t>& out) {
  const size_t length = kBlockLengthBytes + records.UsedSize();
  if (records.UsedSize() == 0 || length > 0xFFFF) throw Error(kItemBlockSize);
  const size_t start = out.size();
  out.resize(start + length);
  Processor::StoreLe<uint16_t>(out.data() + start, uint16_t(length));
  records.Write(out.data() + start + kBlockLengthBytes);
}

void ForEachItemBlock(std::span<const uint8_t> area,
                      const std::function<void(std::span<const uint8_t>)>& visit) {
  while (!area.empty()) {
    if (area.size() < kBlockLengthBytes) throw Error(kImageCorrupted);
    const size_t length = Processor::LoadLe<uint16_t>(area.data());
    if (length < kMinBlockLength || length > area.size()) throw Error(kImageCorrupted);
    visit(area.subspan(kBlockLengthBytes, length - kBlockLengthBytes));
    area = area.subspan(length);
  }
}

void EncodeBackupSetRecords(RecordWriter& writer, uint32_t creationTime,
                            const std::string* comment) {
  writer.AddInteger(archive_id::kCreationTime, creationTime, /*force=*/true);
  if (comment) AddComment(writer, *comment);
}

ArchiveItemKind DecideItemKind(RecordReader& reader) {
  if (reader.Find(archive_id::kCreationTime)) return ArchiveItemKind::kBackupSet;
  if (reader.Find(archive_id::kDiskMarker)) return ArchiveItemKind::kDisk;
  return ArchiveItemKind::kPartition;
}

void DecodeBackupSetRecords(RecordReader& reader, uint32_t& creationTime,
                            std::optional<std::string>& comment) {
  uint32_t ignored = 0;
  reader.GetInteger(archive_id::kCreationTime, creationTime);
  reader.GetInteger(archive_id::kIgnoredSetWord, ignored);
  comment = ReadComment(reader);
}

// ---- Tail and trailer ----

std::vector<uint8_t> EncodeTailAndTrailer(const ArchiveTail& tail) {
  RecordWriter records;
  records.AddInteger(archive_id::kMapOffset, tail.itemsOffset);
  records.AddInteger(archive_id::kMapLength, tail.itemsLength);
  if (tail.comment) AddComment(records, *tail.comment);
  if (tail.passwordProtected)
    records.Add(archive_id::kPasswordCheck, tail.passwordCheck.data(), tail.passwordCheck.size(),
                /*force=*/true);
  const size_t length = records.UsedSize();
  if (length == 0) throw Error(kEmptyTail);
  std::vector<uint8_t> out(length + kTrailerSize);
  records.Write(out.data());
  Processor::StoreLe<uint32_t>(out.data() + length, uint32_t(length));
  Processor::StoreLe<uint32_t>(out.data() + length + 4, kArchiveMagic);
  return out;
}

uint32_t DecodeTrailer(std::span<const uint8_t, kTrailerSize> trailer) {
  const uint32_t length = Processor::LoadLe<uint32_t>(trailer.data());
  const uint32_t magic = Processor::LoadLe<uint32_t>(trailer.data() + 4);
  if (length == 0 || magic != kArchiveMagic) throw Error(kImageCorrupted);
  return length;
}

ArchiveTail DecodeTail(std::span<const uint8_t> block) {
  RecordReader records;
  records.Parse(block.data(), block.size());
  ArchiveTail tail;
  records.GetInteger(archive_id::kMapOffset, tail.itemsOffset);
  records.GetInteger(archive_id::kMapLength, tail.itemsLength);
  tail.comment = ReadComment(records);
  if (!tail.comment) {
    if (const auto wide = records.Find(archive_id::kWideComment))
      tail.wideComment = WideTextOf(*wide);
  }
  tail.passwordProtected =
      records.Get(archive_id::kPasswordCheck, tail.passwordCheck.data(), tail.passwordCheck.size());
  // The older check is kept but never enforced.
  if (!tail.passwordProtected)
    records.Get(archive_id::kLegacyPasswordCheck, tail.passwordCheck.data(),
                tail.passwordCheck.size());
  records.CheckAllUsed();
  return tail;
}

}  // namespace resizer
