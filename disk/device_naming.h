#pragma once
// How a line of the kernel's partition list becomes a device: whether the name is a whole disk,
// which bus the major number means and where on it the device sits, CD-ROMs and empty card-reader
// slots, and the short display names. Engine thread, or the event thread under the notice lock.

#include <cstdint>
#include <string>

#include "disk/device_record.h"

bool is_ide_major(int32_t major);
bool is_scsi_disk_major(int32_t major);
bool is_whole_disk_name(int32_t major, const std::string& name);

int32_t ide_drive_index(int32_t major, int32_t minor);
void parse_ide_name(const std::string& name, device_record& record);
void parse_devfs_address(const std::string& path, device_record& record);
void scsi_address(const std::string& path, device_record& record);
void parse_controller_name(const std::string& name, device_record& record);
void parse_ataraid_name(const std::string& name, device_record& record);
void parse_ataraid_devfs(const std::string& path, device_record& record);
// The IDE drive's media text ("disk\n", "cdrom\n" ...); false when its file cannot be read.
bool read_ide_media(int interface, char letter, std::string& media);
std::string devfs_ide_path(const std::string& name);

// Sets the bus kind and address by major; false for a major it does not know or an IDE drive
// without a media file.
bool classify_device(device_record& record);

// The 36-byte reply of a SCSI INQUIRY sent to the node; false when the device does not answer.
bool scsi_inquiry(const std::string& path, uint8_t (&reply)[36]);
// An empty card-reader slot: removable, and the device says nothing is connected.
bool is_absent_removable(const std::string& path);

void build_short_names(device_map& map);
