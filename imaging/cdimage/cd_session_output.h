#pragma once
// Writing a session's bytes: whole transfers or error 4, zero sectors, and copies of sources in
// pieces padded to whole sectors (a short read is error 2). Failures are thrown as file_error.

#include <cstdint>

#include "files/file_object.h"

namespace backupmedia {

// Writes all length bytes; a short write is 4, another error of the output is moved out of it.
void PutBytes(o_file& output, const void* bytes, uint32_t length);
void PutZeroBytes(o_file& output, uint32_t length);
void PutZeroSectors(o_file& output, uint64_t sectors);
// Reads exactly length bytes; a short read is 2.
void GetBytes(i_file& source, void* bytes, uint32_t length);
// Copies size bytes from source in pieces of at most 65536, each padded to whole sectors.
void CopyPadded(i_file& source, o_file& output, uint32_t size);

}  // namespace backupmedia
