#include "disk/fs_services.h"

namespace {

using Parameters = resizer::PartitionParameters;
using Format = resizer::FormatParameters;
using resizer::ErrorText;

// The processors' code-16 message, spelled here: the engine cannot name theirs.
constexpr char kUnsupported[] = "\020Unsupported filesystem";

ErrorText one(Parameters&) { return kUnsupported; }
ErrorText on_snapshot(Parameters&, snapshot_volume*) { return kUnsupported; }
ErrorText with_format(Parameters&, Format&) { return kUnsupported; }
ErrorText two(Parameters&, Parameters&, Format&) { return kUnsupported; }
ErrorText three(Parameters&, Parameters&, Parameters&, Format&) { return kUnsupported; }
ErrorText two_changed(Parameters&, Parameters&, Format&, uint8_t*) { return kUnsupported; }
ErrorText label(Parameters&, Format&, uint8_t*) { return kUnsupported; }
ErrorText three_changed(Parameters&, Parameters&, Parameters&, Format&, uint8_t*) {
  return kUnsupported;
}

// Without the processors there is nothing to describe: an empty record, an untouched block.
void load_block(const uint8_t*, simpledisk* device, const resizer::CancelFlag* cancel,
                Parameters& partition) {
  partition = Parameters{};
  partition.disk = device;
  partition.cancelFlag = cancel;
}
void store_block(const Parameters&, uint8_t*) {}

fs_services installed{one,   one,         one,         on_snapshot, with_format,   two,
                      three, with_format, two_changed, label,       three_changed, with_format,
                      one,   two,         load_block,  store_block};

}  // namespace

const fs_services& partition_api() { return installed; }

void install_partition_api(const fs_services& services) { installed = services; }
