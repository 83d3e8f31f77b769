#pragma once
// The computer directory of the Linux mount manager: the drive letters of the mount manager's
// computer directory and, when the machine has a network, the entry "net" beside them. "net"
// lists the workgroups, a workgroup its hosts, a host its shares; a share and everything below it
// (\\host\share\dir\...) are the share's own directories, mounted by the share browser when they
// are first used. A directory is a description only (path, kind and a workgroup hint): listings
// and mounts ask the share browser at each call. Used by one thread at a time, like every file
// object; the share browser serialises what they share.

#include <cstdint>
#include <memory>
#include <string>

#include "files/computer_directory.h"
#include "mounting/linux_mount_manager.h"

class LinuxMountManager::Directory : public MountManager::Directory,
                                     public MountManager::DriveHandler {
 public:
  // path: empty for kinds 138 to 140, else a normalised path ending with '\'. The workgroup is a
  // hint for host look-ups (140: the workgroup itself); null when unknown.
  Directory(std::u16string path, int32_t kind, SambaBrowser::WorkgroupInfo* hint);

  std::unique_ptr<i_dir> open_dir(const char16_t* name) override;
  std::unique_ptr<iterator> iterate() override;
  std::unique_ptr<iterator> iterate_at(const char16_t* name) override;
  std::unique_ptr<iterator> iterate_at_id(const file_identifier& id) override;
  std::unique_ptr<iterator> self_iterator() override;
  int32_t compare_dir(i_dir& other) override;
  int32_t compare_ids(const file_identifier& a, const file_identifier& b) override;
  int32_t kind() override;
  void get_label(char16_t* buffer, uint32_t capacity) override;
  // "SPWD" on a host, a share or below sets the credentials of the host.
  void control(control_request* request) override;
  // Paths that begin with two backslashes are served by this directory's own drive side.
  DriveHandler* SplitDrive(std::u16string& path) override;

  // The local directory of \\host\share\... (mounting the share when needed), or null with the
  // share browser's code in last_error.
  virtual std::unique_ptr<rio_dir> OpenNetworkPath(const std::u16string& path);
  virtual int32_t NetworkKind() { return dk_share; }
  // Renames within one share (host and share compared without case); a file_error code.
  virtual int32_t RenameNetworkPath(const std::u16string& old_path, const std::u16string& new_path);

  // The drive side.
  std::unique_ptr<rio_dir> OpenDirectory(const std::u16string& path) override {
    return OpenNetworkPath(path);
  }
  int32_t RenameEntry(const std::u16string& old_path, const std::u16string& new_path) override {
    return RenameNetworkPath(old_path, new_path);
  }
  int32_t Kind() override { return dk_share; }
  // Never placed in a letter slot, so never released by the manager.
  void Release() override {}

 private:
  // The host of the own path in the browser's records, without asking the network; only for
  // kinds 132, 141 and 142. Refreshes the workgroup hint when found.
  SambaBrowser::HostInfo* FindOwnKnownHost();
  // As FindOwnKnownHost, but may ask the network, and for any kind.
  SambaBrowser::HostInfo* FindOwnHost();
  // The general rule of open_dir: the name resolved against the own path.
  std::unique_ptr<i_dir> OpenResolved(const std::u16string& name);
  // iterate_at on the network, a workgroup or a host; null when the name leads nowhere.
  std::unique_ptr<iterator> IterateAtLevel(const char16_t* name);
  // Mounts the share of a network path (when not mounted yet); a file_error code.
  int32_t MountNetworkPath(const std::u16string& path, std::u16string& mountPoint);
  std::u16string LabelText();
  bool OnNetworkPath() const {
    return kind_ == dk_share_dir || kind_ == dk_host || kind_ == dk_share;
  }

  int32_t kind_;  // 128, 132 or 138 to 142; kind() answers what file users see (137 or 132)
  SambaBrowser::WorkgroupInfo* workgroup;
};
