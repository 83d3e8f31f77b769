// Writing a session and its stream file. A session at sector S holds 16 zero sectors, the volume
// descriptors, the primary path tables and root (which show only the empty "JOLIET.FS;1"), the
// El Torito catalogue and boot image when one is new, the Joliet path tables and directories, the
// new files' data, the stream file's reserved room and the padding.

#include <algorithm>

#include "core/byte_order.h"
#include "imaging/cdimage/cd_image_builder.h"
#include "imaging/cdimage/cd_image_errors.h"
#include "imaging/cdimage/cd_session_layout.h"
#include "imaging/cdimage/cd_session_output.h"
#include "imaging/cdimage/iso_records.h"

namespace backupmedia {

namespace {

constexpr uint32_t kMinimumSession = 300;
constexpr uint32_t kLeadOutRoom = 15;          // sectors kept free after the data
constexpr uint32_t kFirstSessionRoom = 11402;  // lead-in and lead-out of a first session
constexpr uint32_t kLaterSessionRoom = 6902;   // of a later one
constexpr uint32_t kMaxPadding = 63;
constexpr uint32_t kLoaderWordOffset = 12;

// The new boot image: the loader's sectors and the image's, padded.
uint32_t BootImageSectors(const CDImageBoot& boot) {
  return boot.loaderSize / kCDSectorSize + SectorsOf(boot.size - boot.loaderSize);
}

void CheckRoom(uint64_t end, uint32_t capacity) {
  if (end > capacity) throw fe_disk_full;
}

}  // namespace

struct CDImageBuilder::SessionPlan {
  uint32_t start;
  uint32_t bootSectors;  // B
  std::vector<CDImageDir*> directories;
  uint32_t pathTableSize;
  uint32_t pathTableSectors;
  uint32_t directoriesEnd;
  std::vector<std::pair<CDImageDir*, CDImageNormalFile*>> newFiles;
  uint32_t dataEnd;
  uint32_t volumeSpaceSize;

  uint32_t systemArea() const { return bootSectors ? 1 : 0; }  // the boot record's sector
  uint32_t primaryRoot() const { return start + 21 + systemArea(); }
  uint32_t jolietPathTable() const { return start + 22 + bootSectors; }
};

void CDImageBuilder::WriteSession(o_file* output, uint32_t start, uint32_t capacity) {
  if (last_error) return;
  ReportInto(*this, [&] {
    if (!modified_) throw fe_not_found;
    if (!output) throw fe_write;
    if (output->last_error) {
      const int32_t error = output->last_error;
      output->last_error = fe_none;
      throw file_error(error);
    }
    if (capacity < uint64_t(start) + kMinimumSession) throw fe_disk_full;
    if (boot_ && start != 0) throw fe_cannot_create;
    WriteSessionData(*output, start, capacity);
  });
}

void CDImageBuilder::WriteFirstSession(o_file* output, uint32_t capacity) {
  WriteSession(output, 0, capacity);
  if (!last_error && stream_ && stream_->output) stream_->patchable = true;
}

CDImageBuilder::SessionPlan CDImageBuilder::PlanSession(uint32_t start, uint32_t capacity) {
  SessionPlan plan{};
  plan.start = start;
  plan.bootSectors = boot_ ? BootImageSectors(*boot_) + 2 : (bootCatalogueSector_ ? 1 : 0);
  plan.directories = NumberDirectories(*root_);
  for (CDImageDir* directory : plan.directories) directory->size = DirectorySize(*directory);
  plan.pathTableSize = JolietPathTableSize(plan.directories);
  plan.pathTableSectors = SectorsOf(plan.pathTableSize);

  uint64_t next = uint64_t(plan.jolietPathTable()) + 2 * uint64_t(plan.pathTableSectors);
  for (CDImageDir* directory : plan.directories) {
    CheckRoom(next, capacity);
    directory->location = uint32_t(next);
    next += directory->size / kCDSectorSize;
  }
  CheckRoom(next, capacity);
  plan.directoriesEnd = uint32_t(next);
  for (CDImageDir* directory : plan.directories) {
    for (const auto& child : directory->children) {
      if (child->get_kind() != kCDNewFile) continue;
      CheckRoom(next, capacity);
      child->location = uint32_t(next);
      next += SectorsOf(child->size);
      plan.newFiles.emplace_back(directory, static_cast<CDImageNormalFile*>(child.get()));
    }
  }
  if (next + kLeadOutRoom > capacity) throw fe_disk_full;
  plan.dataEnd = uint32_t(next);
  if (stream_) PlaceStreamFile(plan, start, capacity);
  const uint32_t end = plan.dataEnd - start;
  plan.volumeSpaceSize = end + PaddingSectors(end, capacity - start);
  return plan;
}

void CDImageBuilder::PlaceStreamFile(SessionPlan& plan, uint32_t start, uint32_t capacity) {
  CDImageSpecialFile& stream = *stream_;
  const uint64_t dataStart = plan.dataEnd;
  uint64_t metadata = uint64_t(plan.directoriesEnd - start) + kLeadOutRoom;
  if (plan.bootSectors > 1) metadata -= plan.bootSectors - 1;
  metadata = std::max<uint64_t>(metadata, kMinimumSession);
  const uint64_t room = metadata + (start == 0 ? kFirstSessionRoom : kLaterSessionRoom);
  if (capacity < room + kMaxPadding + dataStart || capacity < room + kMinimumSession + start)
    stream.threshold = 0;
  else
    stream.threshold =
        uint32_t(std::min<uint64_t>(capacity - dataStart - room - kMaxPadding, kCDMaxSectors) *
                     kCDSectorSize +
                 1);
  const uint64_t free = std::min<uint64_t>(capacity - dataStart - kLeadOutRoom, kCDMaxSectors);
  const uint64_t size = std::min<uint64_t>(stream.maximumSize, free * kCDSectorSize);
  if (size < stream.minimumSize) throw fe_disk_full;
  stream.size = uint32_t(size);
  stream.location = plan.dataEnd;
  plan.dataEnd += SectorsOf(size);
}

void CDImageBuilder::WriteSessionData(o_file& output, uint32_t start, uint32_t capacity) {
  SessionPlan plan = PlanSession(start, capacity);
  if (stream_) stream_->savedSectors.clear();
  WriteDescriptors(output, plan);
  if (boot_) WriteBoot(output, plan);
  WriteJolietPathTables(output, plan);
  WriteJolietDirectories(output, plan);
  WriteNewFiles(output, plan);
  if (!stream_) {
    const uint32_t end = plan.dataEnd - start;
    PutZeroSectors(output, PaddingSectors(end, capacity - start));
    output.flush();
    TakeError(output);
    modified_ = false;
    return;
  }
  stream_->output = &output;
  stream_->firstSector = stream_->location - start;
  stream_->capacity = capacity - start;
  stream_->written = 0;
  stream_->patchable = false;
}

void CDImageBuilder::WriteDescriptors(o_file& output, const SessionPlan& plan) {
  const uint32_t boot = plan.systemArea();
  std::vector<uint8_t> head((22 + boot) * size_t(kCDSectorSize));
  auto sector = [&](uint32_t index) {
    return CDSector(&head[index * size_t(kCDSectorSize)], kCDSectorSize);
  };
  CDDescriptorPlaces primary{plan.volumeSpaceSize,
                             10,
                             plan.start + 19 + boot,
                             plan.start + 20 + boot,
                             plan.primaryRoot(),
                             kCDSectorSize,
                             date_};
  CDDescriptorPlaces joliet{plan.volumeSpaceSize,
                            plan.pathTableSize,
                            plan.jolietPathTable(),
                            plan.jolietPathTable() + plan.pathTableSectors,
                            root_->location,
                            root_->size,
                            date_};
  PutPrimaryDescriptor(sector(16), primary);
  if (boot) PutBootRecord(sector(17), boot_ ? plan.start + 23 : bootCatalogueSector_);
  PutJolietDescriptor(sector(17 + boot), joliet);
  PutTerminator(sector(18 + boot));
  PutPrimaryPathTable(sector(19 + boot), plan.primaryRoot(), false);
  PutPrimaryPathTable(sector(20 + boot), plan.primaryRoot(), true);
  PutPrimaryRoot(sector(21 + boot), plan.primaryRoot(), date_);
  if (stream_) {
    for (uint32_t index : {16u, 17 + boot}) {
      CDImageSavedSector saved{{}, kVolumeSpaceSizeOffset, index, kCDVolumeSpaceSize};
      std::copy_n(sector(index).begin(), kCDSectorSize, saved.bytes.begin());
      stream_->savedSectors.push_back(saved);
    }
  }
  PutBytes(output, head.data(), uint32_t(head.size()));
}

void CDImageBuilder::WriteBoot(o_file& output, const SessionPlan& plan) {
  const uint32_t imageLocation = plan.start + 24;
  std::array<uint8_t, kCDSectorSize> sector{};
  PutBootCatalogue(sector, imageLocation);
  PutBytes(output, sector.data(), kCDSectorSize);
  for (uint32_t done = 0; done < boot_->loaderSize; done += kCDSectorSize) {
    GetBytes(*boot_->source, sector.data(), kCDSectorSize);
    if (done == 0) Processor::StoreLe<uint32_t>(&sector[kLoaderWordOffset], imageLocation);
    PutBytes(output, sector.data(), kCDSectorSize);
  }
  CopyPadded(*boot_->image, output, boot_->size - boot_->loaderSize);
  boot_.reset();
  // The disc now carries this catalogue; later sessions point their boot record at it.
  bootCatalogueSector_ = plan.start + 23;
}

void CDImageBuilder::WriteJolietPathTables(o_file& output, const SessionPlan& plan) {
  const size_t bytes = size_t(plan.pathTableSectors) * kCDSectorSize;
  std::vector<uint8_t> little(bytes), big(bytes);
  size_t at = 0;
  for (const CDImageDir* directory : plan.directories) {
    const bool isRoot = directory == root_.get();
    const uint8_t nameLength = isRoot ? 1 : uint8_t(2 * directory->name.size());
    for (auto* table : {&little, &big}) (*table)[at] = nameLength;
    Processor::StoreLe<uint32_t>(&little[at + 2], directory->location);
    Processor::StoreLe<uint16_t>(&little[at + 6], uint16_t(directory->parent->number));
    Processor::StoreBe<uint32_t>(&big[at + 2], directory->location);
    Processor::StoreBe<uint16_t>(&big[at + 6], uint16_t(directory->parent->number));
    if (!isRoot) {
      PutUcs2Name(&little[at + 8], directory->name);
      PutUcs2Name(&big[at + 8], directory->name);
    }
    at += 8 + nameLength + (nameLength & 1);
  }
  PutBytes(output, little.data(), uint32_t(bytes));
  PutBytes(output, big.data(), uint32_t(bytes));
}

void CDImageBuilder::WriteJolietDirectories(o_file& output, const SessionPlan& plan) {
  const uint8_t dot = 0, dotDot = 1;
  for (const CDImageDir* directory : plan.directories) {
    std::vector<uint8_t> bytes(directory->size);
    const CDImageDir& parent = *directory->parent;
    uint32_t at =
        PutDirectoryRecord(&bytes[0], {directory->location, directory->size, directory->date,
                                       kDirectoryFlag, std::span(&dot, 1)});
    PutDirectoryRecord(&bytes[at], {parent.location, parent.size, parent.date, kDirectoryFlag,
                                    std::span(&dotDot, 1)});
    std::vector<uint8_t> name;
    PlaceRecords(*directory, [&](uint32_t offset, const CDImageFile& child) {
      name.assign(2 * child.name.size(), 0);
      PutUcs2Name(name.data(), child.name);
      const uint8_t flags = child.get_kind() == kCDDirectory ? kDirectoryFlag : 0;
      PutDirectoryRecord(&bytes[offset], {child.location, child.size, child.date, flags, name});
      if (&child != stream_) return;
      CDImageSavedSector saved{{},
                               offset % kCDSectorSize + kRecordDataLengthOffset,
                               directory->location - plan.start + offset / kCDSectorSize,
                               kCDDataLength};
      std::copy_n(&bytes[offset / kCDSectorSize * kCDSectorSize], kCDSectorSize,
                  saved.bytes.begin());
      stream_->savedSectors.push_back(saved);
    });
    PutBytes(output, bytes.data(), uint32_t(bytes.size()));
  }
}

void CDImageBuilder::WriteNewFiles(o_file& output, const SessionPlan& plan) {
  for (auto [directory, file] : plan.newFiles) {
    CopyPadded(*file->source, output, file->size);
    directory->Replace(
        file, std::make_unique<CDImageOldFile>(file->name, file->size, file->location, file->date));
  }
}

void CDImageBuilder::write(const void* buffer, uint32_t length, uint32_t& done) {
  done = 0;
  if (last_error) return;
  if (!stream_ || !stream_->output) {
    last_error = fe_not_supported;
    return;
  }
  const uint32_t room = std::min(length, stream_->size - stream_->written);
  stream_->output->write(buffer, room, done);
  stream_->written += done;
  TakeError(*stream_->output);
}

void CDImageBuilder::flush() {
  if (last_error || !stream_) return;
  if (!stream_->output) {
    last_error = fe_write;
    return;
  }
  const int32_t result = FinishStreamFile();
  if (result == fe_seek) return;
  last_error = result;
  modified_ = false;
}

int32_t CDImageBuilder::FinishStreamFile() {
  CDImageSpecialFile& stream = *stream_;
  o_file& output = *stream.output;
  int32_t result = ResultOf([&] {
    PutZeroBytes(output, SectorsOf(stream.written) * kCDSectorSize - stream.written);
    const uint32_t end = stream.firstSector + SectorsOf(stream.written);
    PutZeroSectors(output, PaddingSectors(end, stream.capacity));
    if (stream.written == stream.size) return;
    // A session that cannot be patched keeps the reserved size; the next session records the
    // true one.
    if (!stream.patchable) throw fe_seek;
    PatchSavedSectors(stream);
  });
  output.flush();
  if (output.last_error) {
    result = output.last_error == fe_seek ? fe_write : output.last_error;
    output.last_error = fe_none;
  }
  stream.savedSectors.clear();
  CDImageDir& directory = *stream.directory;
  directory.Replace(&stream, std::make_unique<CDImageOldFile>(stream.name, stream.written,
                                                              stream.location, stream.date));
  stream_ = nullptr;
  return result;
}

void CDImageBuilder::PatchSavedSectors(CDImageSpecialFile& stream) {
  auto* seekable = dynamic_cast<raccess_file*>(stream.output);
  if (!seekable) throw fe_write;
  o_file& output = *stream.output;
  const uint64_t end = seekable->seek_relative(0);
  const uint32_t droppedSectors = SectorsOf(stream.size) - SectorsOf(stream.written);
  for (CDImageSavedSector& saved : stream.savedSectors) {
    uint8_t* field = &saved.bytes[saved.fieldOffset];
    if (saved.kind == kCDDataLength) {
      PutBoth32(field, LittleHalf32(field) + (stream.written - stream.size));
    } else {
      if (droppedSectors == 0) continue;
      PutBoth32(field, LittleHalf32(field) - droppedSectors);
    }
    seekable->seek(uint64_t(saved.sector) * kCDSectorSize);
    if (output.last_error) {
      output.last_error = fe_none;
      throw fe_write;
    }
    PutBytes(output, saved.bytes.data(), kCDSectorSize);
  }
  seekable->seek(end);
}

}  // namespace backupmedia
