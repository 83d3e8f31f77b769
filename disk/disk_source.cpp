#include "disk/disk_source.h"

#include "disk/da_command_parts.h"
#include "disk/da_engine.h"
#include "disk/disk_lookup.h"
#include "disk/stddisk.h"

namespace {

stddisk* fail(int error) {
  da_engine.last_error = error;
  return nullptr;
}

}  // namespace

stddisk* writable_current_disk(bool refuse_bios_numbered) {
  stddisk* disk = current_disk_object();
  if (!disk || (refuse_bios_numbered && disk->bios_number_known)) return fail(kDaNoDisk);
  if (!disk->can_write()) return fail(kDaNotWritable);
  return disk;
}

stddisk* same_kind_source(stddisk* destination, int32_t source_handle) {
  stddisk* source = da_disk_by_handle(source_handle);
  if (!source || !source->is_physical() || source->sector_size != destination->sector_size)
    return fail(kDaDiskMissing);
  return source;
}
