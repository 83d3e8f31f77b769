#pragma once
// Where the SCSI generic device of a CD/DVD drive lies: beside the drive's own node, which the
// drive's entry in the CD/DVD directory links to.

#include <optional>
#include <string>

// The generic device beside the node that link_target (relative to the link's directory) names,
// for the link at device_path; none for an absolute target or one that climbs to the root.
std::optional<std::string> GenericDeviceOfLink(const std::string& device_path,
                                               std::string link_target);
