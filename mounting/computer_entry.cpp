#include "mounting/computer_entry.h"

#include "mounting/linux_mount_manager.h"

i_dir* GetComputerDirectory() {
  LinuxMountManager* manager = LinuxMountManager::Instance();
  return manager ? manager->GetRootDirectory() : nullptr;
}

std::unique_ptr<i_dir> OpenComputerDirectory() {
  i_dir* root = GetComputerDirectory();
  return root ? root->open_dir(u".") : nullptr;
}

void ListRecorderDevices(backupmedia::RecorderList& list) {
  if (LinuxMountManager* manager = LinuxMountManager::Instance()) {
    manager->ListRecorderDevices(list);
  }
}

bool IsNetworkAvailable() {
  LinuxMountManager* manager = LinuxMountManager::Instance();
  return manager && manager->NetworkAvailable();
}

void GetNetworkSettings(NetInterfaceMap& settings) {
  if (LinuxMountManager* manager = LinuxMountManager::Instance()) {
    manager->SambaBrowser::GetNetworkSettings(settings);
  }
}

int ApplyNetworkSettings(const NetInterfaceMap& settings) {
  if (LinuxMountManager* manager = LinuxMountManager::Instance())
    return manager->SambaBrowser::ApplyNetworkSettings(settings);
  return settings.empty() ? 0 : -1;
}
