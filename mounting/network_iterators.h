#pragma once
// The iterators of the computer directory's network levels: the drive letters followed by the
// entry "net", a single entry standing for one directory, and the walk over one of the share
// browser's record maps (workgroups, a workgroup's hosts, a host's shares). Records are only ever
// added to those maps, so positions stay valid; each move reads the map under the browser's lock.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "files/computer_directory.h"
#include "mounting/linux_mount_manager.h"

// The letters in use, then "net" (type 139).
class LinuxMountManager::LetterIteratorWithNetwork : public MountManager::LetterIterator {
 public:
  // On the first letter in use, or on "net" when no letter is.
  LetterIteratorWithNetwork();

  void next() override;
  std::unique_ptr<file_identifier> get_identifier() override;
  const char16_t* get_name() override;
  int32_t get_type() override;

 private:
  bool OnNet() const { return onNet && last_error == fe_none; }

  bool onNet = false;
};

// Stands on one entry; next ends it with 14.
class LinuxMountManager::SelfIterator : public i_dir::iterator {
 public:
  SelfIterator(int32_t entryType, std::u16string entryName)
      : type(entryType), name(std::move(entryName)) {}

  void next() override;
  std::unique_ptr<file_identifier> get_identifier() override;
  const char16_t* get_name() override { return name.c_str(); }
  uint64_t get_size() override { return 0; }
  int32_t get_type() override { return type; }
  int32_t get_class() override { return 2; }

 private:
  int32_t type;
  std::u16string name;
};

// Walks a map of the share browser in key order; every entry has the type given.
template <class Record, LinuxMountManager::file_type Type>
class LinuxMountManager::MapIterator : public i_dir::iterator {
 public:
  using Map = std::map<Processor::String, Record>;

  // On the map's first entry; error 2 at once when it is empty.
  MapIterator(SambaBrowser& owner, Map& map);

  void next() override;
  std::unique_ptr<file_identifier> get_identifier() override;
  const char16_t* get_name() override;
  uint64_t get_size() override { return 0; }
  int32_t get_type() override { return Type; }
  int32_t get_class() override { return 2; }

 private:
  // Copies the current record's name; the caller holds the browser's lock.
  void TakeName();

  SambaBrowser& browser;
  typename Map::iterator current;
  typename Map::iterator end;
  std::u16string name;  // the record's name, read under the lock
};

using WorkgroupIterator = LinuxMountManager::MapIterator<SambaBrowser::WorkgroupInfo, dk_workgroup>;
using HostIterator = LinuxMountManager::MapIterator<SambaBrowser::HostInfo, dk_host>;
using ShareIterator = LinuxMountManager::MapIterator<SambaBrowser::ShareInfo, dk_share>;
