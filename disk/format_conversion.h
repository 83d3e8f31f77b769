#pragma once
// A file system's format request as a virt_fs keeps it (disk/fs_record.h) and as the processors
// take it (disk/fs_parameters.h). The request has no merge folder and no progress callback: the
// virt_fs and the run supply them.

#include "disk/fs_parameters.h"
#include "disk/fs_record.h"

resizer::FormatParameters format_parameters_of(const format_request& request);
format_request format_request_of(const resizer::FormatParameters& format);
