#pragma once
// Builds the byte image of one session of a multi-session CD or DVD: an ISO 9660 volume whose real
// tree is a Joliet tree, optionally bootable through El Torito. The tree carries an earlier
// session's files forward (ImportSession), is edited, and is written by WriteSession; the session
// ends with the stream file, whose data is then written through the builder itself (write) and
// finished by flush. After flush the tree describes the disc as written, so the same builder can
// write the next session.
//
// Every result is reported through last_error; errors of sources and of the output are moved into
// the builder and cleared there. Used by one thread at a time.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "files/file_object.h"
#include "imaging/cdimage/cd_image_file.h"

namespace backupmedia {

class CDImageBuilder : public o_file {
 public:
  // An empty tree dated now.
  CDImageBuilder();
  ~CDImageBuilder() override;
  CDImageBuilder(const CDImageBuilder&) = delete;
  CDImageBuilder& operator=(const CDImageBuilder&) = delete;

  // Reads the tree of the session at which source stands; reading at p × 2048 must read the
  // disc's sector p. Only into an empty tree without a boot image (10); null source: 1.
  void ImportSession(ri_file* source);
  // A new file read from source when the session is written; the builder owns source.
  void AddFile(const char16_t* name, std::unique_ptr<si_file> source);
  // The stream file, reserving between minimum and maximum bytes.
  void AddSpecialFile(const char16_t* name, uint32_t minimumSize, uint32_t maximumSize);
  void DeleteFile(const char16_t* name);
  void RenameFile(const char16_t* oldName, const char16_t* newName);
  // Makes the session bootable; the builder owns both sources, even on failure (it destroys them).
  void SetBootImage(std::unique_ptr<si_file> loader, std::unique_ptr<si_file> image);

  // Writes the session that starts at the disc's sector start into output (its position 0 is that
  // sector) on a medium of capacity sectors. With a stream file, output must stay alive until
  // flush.
  void WriteSession(o_file* output, uint32_t start, uint32_t capacity);
  // WriteSession at sector 0; the stream file's true size is then patched in by flush, which needs
  // a seekable output.
  void WriteFirstSession(o_file* output, uint32_t capacity);
  // With a stream file, the bytes left once count more are written, when that passes its threshold.
  uint32_t GetRemainingSpace(uint32_t count) const;

  // Stream file data: at most the bytes still free in it.
  void write(const void* buffer, uint32_t length, uint32_t& done) override;
  // Finishes the stream file.
  void flush() override;

  const CDImageDir& root() const { return *root_; }
  bool modified() const { return modified_; }
  uint32_t bootCatalogueSector() const { return bootCatalogueSector_; }

 private:
  struct Place {
    CDImageDir* directory;
    std::u16string name;
  };
  struct SessionPlan;

  // The directory and leaf name of path; missing directories are made when create is set. Null
  // directory when the path is invalid or leads through a missing directory or a file.
  Place Resolve(std::u16string_view path, bool create);
  CDImageDir* MakeDirectory(CDImageDir& parent, const std::u16string& name);
  // Puts entry under place, replacing a file of an earlier session of the same name; 10 for an
  // entry of another kind.
  CDImageFile* Insert(const Place& place, std::unique_ptr<CDImageFile> entry);
  void TakeError(file_object& from);

  void ReadSession(ri_file& source);
  void ReadDirectories(ri_file& source);
  void ReadDirectory(ri_file& source, CDImageDir& directory, std::vector<CDImageDir*>& found);

  void WriteSessionData(o_file& output, uint32_t start, uint32_t capacity);
  SessionPlan PlanSession(uint32_t start, uint32_t capacity);
  void PlaceStreamFile(SessionPlan& plan, uint32_t start, uint32_t capacity);
  void WriteDescriptors(o_file& output, const SessionPlan& plan);
  void WriteBoot(o_file& output, const SessionPlan& plan);
  void WriteJolietPathTables(o_file& output, const SessionPlan& plan);
  void WriteJolietDirectories(o_file& output, const SessionPlan& plan);
  void WriteNewFiles(o_file& output, const SessionPlan& plan);
  // Pads, patches when allowed, flushes and turns the stream file into a file of the disc.
  int32_t FinishStreamFile();
  // Writes the saved sectors again with the stream file's true size; 3 when output cannot seek.
  void PatchSavedSectors(CDImageSpecialFile& stream);

  CDImageDate date_;
  std::unique_ptr<CDImageDir> root_;
  CDImageSpecialFile* stream_ = nullptr;
  std::unique_ptr<CDImageBoot> boot_;
  uint32_t bootCatalogueSector_ = 0;
  bool modified_ = false;
};

}  // namespace backupmedia
