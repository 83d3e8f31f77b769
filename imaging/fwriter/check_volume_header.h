#pragma once
// Which name to give the multi-volume reader when the user picked one volume of a set.

#include <cstdint>

class i_dir;

namespace backupmedia {

// Opens the picked file (name, a path below directory) and reads its volume header. On success
// returns 0, stores the header's volume number and overwrites the file-name part of name with
// the name a reader must be given: the base name of a numbered set (img3.x gives img.x), or the
// pick itself when it is volume 1 of a set named after it (img1.x with img12.x as volume 2), when
// the base name holds something other than the set (another archive), or when it is the
// table-holding last volume of a base-last set. The new name is never longer than the pick.
// Otherwise returns the directory's or the file's error, 13 for a file that is no volume, or 6.
int32_t CheckArchiveVolumeHeader(i_dir& directory, char16_t* name, uint32_t& volumeNumber);

}  // namespace backupmedia
