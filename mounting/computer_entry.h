#pragma once
// How the rest of the system reaches the Linux mount manager: the computer directory, the CD/DVD
// drives that may record, and the network. Each works on the instance the program made, and
// answers null or nothing while there is none.

#include <memory>

#include "files/dir_object.h"
#include "files/net_interface_info.h"
#include "imaging/cdlist/recorder_info.h"

// The computer root, made on first use; owned by the manager.
i_dir* GetComputerDirectory();
// A new directory object on the computer root, owned by the caller; null without a root.
std::unique_ptr<i_dir> OpenComputerDirectory();
// Appends a record per CD/DVD drive whose generic SCSI device can be read and written.
void ListRecorderDevices(backupmedia::RecorderList& list);
// Whether the machine has an Ethernet interface.
bool IsNetworkAvailable();
// The interfaces' settings into settings, and the settings page's settings applied; the records
// pass to the share browser unchanged. Applying answers the share program's status (0 done; -1
// for settings that no instance can apply).
void GetNetworkSettings(NetInterfaceMap& settings);
int ApplyNetworkSettings(const NetInterfaceMap& settings);
