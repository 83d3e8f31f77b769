#include "imaging/fwriter/check_volume_header.h"

#include <cstring>
#include <memory>
#include <string>

#include "core/byte_order.h"
#include "files/dir_object.h"
#include "imaging/fwriter/archive_name_generator.h"
#include "imaging/fwriter/volume_format.h"

namespace backupmedia {
namespace {

// The object's error, cleared there; a failure that left none is a failed open.
int32_t TakeError(file_object& object) {
  int32_t error = object.last_error;
  object.last_error = fe_none;
  return error != fe_none ? error : fe_cannot_open;
}

// Whether the file ends with a volume table of volumeNumber entries and its trailer. A file that
// cannot be positioned, or a short read of the trailer, answers no.
bool EndsWithVolumeTable(si_file& file, uint32_t volumeNumber) {
  auto* random = dynamic_cast<raccess_file*>(&file);
  if (!random) return false;
  const uint64_t size = random->get_size();
  if (size < kVolumeTrailerSize ||
      size - kVolumeTrailerSize <
          uint64_t(kVolumeTableEntrySize) * volumeNumber + kVolumeHeaderSize) {
    return false;
  }
  random->seek(size - kVolumeTrailerSize);
  uint8_t bytes[kVolumeTrailerSize];
  uint32_t done = 0;
  file.read(bytes, kVolumeTrailerSize, done);
  const bool complete = file.last_error == fe_none && done == kVolumeTrailerSize;
  file.last_error = fe_none;
  return complete && Processor::LoadLe<uint32_t>(bytes) == kVolumeTableTrailer;
}

// Whether name opens volume 2 of the numbered set setId.
bool IsSecondVolume(i_dir& directory, const char16_t* name, uint32_t setId) {
  auto file = directory.open_file(name, true);
  if (!file) {
    directory.last_error = fe_none;
    return false;
  }
  VolumeHeader header;
  return ReadVolumeHeader(*file, header) == fe_none && header.magic == kNumberedSetMagic &&
         header.setId == setId && header.volumeNumber == 2;
}

// Whether the base name may stand for the pick: it names no file, or a volume of the picked
// numbered set. Another archive there (img.x beside a single-volume img1.x), or a file that
// cannot be read, would take the reader away from the set the user picked.
bool BaseNameLeadsToSet(i_dir& directory, ArchiveNameGenerator& generator, uint32_t setId) {
  auto file = directory.open_file(generator.GetName(0), true);
  if (!file) {
    const bool absent = directory.last_error == fe_not_found;
    directory.last_error = fe_none;
    return absent;
  }
  VolumeHeader header;
  return ReadVolumeHeader(*file, header) == fe_none && header.magic == kNumberedSetMagic &&
         header.setId == setId;
}

// The number whose name a reader must be given.
uint32_t ReaderVolumeNumber(i_dir& directory, ArchiveNameGenerator& generator, si_file& picked,
                            const VolumeHeader& header) {
  if (!generator.StripNumber(header.volumeNumber)) return 0;
  if (header.magic == kBaseLastSetMagic) {
    return EndsWithVolumeTable(picked, header.volumeNumber) ? header.volumeNumber : 0;
  }
  // Volume 1 of a set named after the pick has its volume 2 under the pick with a 2 added.
  if (header.volumeNumber == 1 && IsSecondVolume(directory, generator.GetName(12), header.setId))
    return 1;
  // The reader finds the whole set from the pick as well; the base name is only the tidier name.
  return BaseNameLeadsToSet(directory, generator, header.setId) ? 0 : header.volumeNumber;
}

}  // namespace

int32_t CheckArchiveVolumeHeader(i_dir& directory, char16_t* name, uint32_t& volumeNumber) {
  const char16_t* fileName = name;
  std::unique_ptr<i_dir> holder = directory.open_path(&fileName);
  if (!holder) return TakeError(directory);

  ArchiveNameGenerator generator(fileName);
  const char16_t* picked = generator.GetName(0);
  if (!picked) return fe_no_memory;
  std::unique_ptr<si_file> file = holder->open_file(picked, true);
  if (!file) return TakeError(*holder);

  VolumeHeader header;
  if (int32_t error = ReadVolumeHeader(*file, header); error != fe_none) return error;

  const uint32_t answer = ReaderVolumeNumber(*holder, generator, *file, header);
  volumeNumber = header.volumeNumber;
  const char16_t* readerName = generator.GetName(answer);
  char16_t* target = name + (fileName - name);
  const size_t length = std::char_traits<char16_t>::length(readerName);
  std::memmove(target, readerName, (length + 1) * sizeof(char16_t));
  return fe_none;
}

}  // namespace backupmedia
