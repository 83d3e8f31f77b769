#pragma once
// Ordered lists of a computer's partitioned disks, in the order in which drive letters are given:
// the BIOS list (disks with a BIOS number, by that number) and the full list (a given list
// followed by the disks without BIOS number in bus order). Engine thread only.

#include <vector>

class da_computer;
class stddisk;

using ordered_disk_list = std::vector<stddisk*>;

ordered_disk_list bios_disk_list(da_computer* computer);
ordered_disk_list full_disk_list(da_computer* computer, const ordered_disk_list& start);
