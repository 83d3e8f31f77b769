#pragma once
// The entries of a CD session's directory tree. A directory owns its children; the builder owns
// the root and the boot entry. Used by one thread at a time, with the builder that holds them.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "files/file_object.h"

namespace backupmedia {

inline constexpr uint32_t kCDSectorSize = 2048;

// A directory-record date: years since 1900, month, day, hour, minute, second and the signed
// offset from UTC in 15-minute units.
using CDImageDate = std::array<uint8_t, 7>;

enum CDImageKind : int {
  kCDOldFile = 0,     // a file of an earlier session
  kCDNewFile = 1,     // a file whose data this session writes
  kCDStreamFile = 2,  // the open-ended file written through the builder
  kCDDirectory = 3,
};

class CDImageFile {
 public:
  CDImageFile(std::u16string name, uint32_t size, uint32_t location, const CDImageDate& date)
      : name(std::move(name)), size(size), location(location), date(date) {}
  virtual ~CDImageFile() = default;
  CDImageFile(const CDImageFile&) = delete;
  CDImageFile& operator=(const CDImageFile&) = delete;

  virtual int get_kind() const = 0;

  std::u16string name;
  uint32_t size;
  uint32_t location;  // sector of the first data byte, absolute on the disc
  CDImageDate date;
};

// A file already on the disc: only its record is written again.
class CDImageOldFile : public CDImageFile {
 public:
  using CDImageFile::CDImageFile;
  int get_kind() const override { return kCDOldFile; }
};

// A new file whose content comes from source when the session is written.
class CDImageNormalFile : public CDImageFile {
 public:
  CDImageNormalFile(std::u16string name, std::unique_ptr<si_file> source, uint32_t size,
                    const CDImageDate& date)
      : CDImageFile(std::move(name), size, 0, date), source(std::move(source)) {}
  int get_kind() const override { return kCDNewFile; }

  std::unique_ptr<si_file> source;
};

// The El Torito boot image: the loader (source) followed by the image. In no directory.
class CDImageBoot : public CDImageNormalFile {
 public:
  CDImageBoot(std::unique_ptr<si_file> loader, uint32_t loaderSize, std::unique_ptr<si_file> image,
              uint32_t imageSize, const CDImageDate& date)
      : CDImageNormalFile(u"", std::move(loader), loaderSize + imageSize, date),
        image(std::move(image)),
        loaderSize(loaderSize) {}

  std::unique_ptr<si_file> image;
  uint32_t loaderSize;
};

// What a saved sector's field holds.
enum CDSavedFieldKind : int {
  kCDVolumeSpaceSize = 1,  // sectors, at byte 80 of a volume descriptor
  kCDDataLength = 2,       // bytes, in a directory record
};

// A sector of the session kept so that the stream file's true size can be patched in.
struct CDImageSavedSector {
  std::array<uint8_t, kCDSectorSize> bytes;
  uint32_t fieldOffset;  // of a both-endian 32-bit field
  uint32_t sector;       // relative to the session start
  int kind;              // CDSavedFieldKind
};

class CDImageDir;

// The stream file. Its size is the reserved size until the stream is finished.
class CDImageSpecialFile : public CDImageFile {
 public:
  CDImageSpecialFile(std::u16string name, CDImageDir* directory, uint32_t minimumSize,
                     uint32_t maximumSize, const CDImageDate& date)
      : CDImageFile(std::move(name), 0, 0, date),
        directory(directory),
        minimumSize(minimumSize),
        maximumSize(maximumSize) {}
  int get_kind() const override { return kCDStreamFile; }

  CDImageDir* directory;
  uint32_t minimumSize;
  uint32_t maximumSize;
  uint32_t written = 0;
  uint32_t threshold = 0;    // bytes
  uint32_t firstSector = 0;  // relative to the session start
  uint32_t capacity = 0;     // sectors, relative to the session start
  o_file* output = nullptr;  // not owned; set once the session is written
  bool patchable = false;
  std::vector<CDImageSavedSector> savedSectors;
};

class CDImageDir : public CDImageFile {
 public:
  CDImageDir(std::u16string name, CDImageDir* parent, const CDImageDate& date)
      : CDImageFile(std::move(name), 0, 0, date), parent(parent ? parent : this) {}
  int get_kind() const override { return kCDDirectory; }

  // The child of that name, the letters a to z matching their upper case; null when absent.
  CDImageFile* Find(std::u16string_view childName) const;
  // Removes the child and hands it over.
  std::unique_ptr<CDImageFile> Detach(const CDImageFile* child);
  // Puts entry in the place of child, which is destroyed; returns entry.
  CDImageFile* Replace(const CDImageFile* child, std::unique_ptr<CDImageFile> entry);

  std::vector<std::unique_ptr<CDImageFile>> children;
  uint32_t number = 0;  // in path-table order, the root 1
  CDImageDir* parent;   // the root is its own parent
};

}  // namespace backupmedia
