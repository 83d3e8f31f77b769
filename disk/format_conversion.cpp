#include "disk/format_conversion.h"

namespace {

// Pairs every field of the processors' record with the request's; assign copies one pair in
// the direction the caller wants.
template <typename Format, typename Request, typename Assign>
void each_field(Format& format, Request& request, Assign assign) {
  assign(format.fsType, request.fs_type);
  assign(format.blockSectorsWanted, request.block_sectors_wanted);
  assign(format.metaStartWanted, request.meta_start_wanted);
  assign(format.fatCountWanted, request.fat_count_wanted);
  assign(format.rootDirWanted, request.root_dir_wanted);
  assign(format.formatFlag, request.format_flag);
  assign(format.fsWordBWanted, request.fs_word_b_wanted);
  assign(format.fsOptions, request.fs_options);
  assign(format.fsOptionMask, request.fs_option_mask);
  assign(format.fsByte, request.fs_byte);
  assign(format.minimalSize, request.minimal_size);
  assign(format.newVolumeId, request.new_volume_id);
  assign(format.labelGiven, request.label_given);
  assign(format.label, request.label);
  assign(format.hiddenBase, request.hidden_base);
  assign(format.noBootFix, request.no_boot_fix);
}

}  // namespace

resizer::FormatParameters format_parameters_of(const format_request& request) {
  resizer::FormatParameters format{};
  each_field(format, request, [](auto& to, const auto& from) { to = from; });
  return format;
}

format_request format_request_of(const resizer::FormatParameters& format) {
  format_request request;
  each_field(format, request, [](const auto& from, auto& to) { to = from; });
  return request;
}
