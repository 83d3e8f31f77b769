#pragma once
// File times and their texts: seconds since 1970, 0 when the status cannot be read. GUI thread.

#include <cstdint>

#include "toolkit/fwd.h"

int64_t fxfilemtime(const FXUnicodeString& path);
int64_t fxfileatime(const FXUnicodeString& path);
int64_t fxfilectime(const FXUnicodeString& path);
// The later of the modification and status-change times.
int64_t fxfiletouched(const FXUnicodeString& path);
int64_t fxnow();

// The local time in the C library's wide time format (at most 1024 units); empty on failure.
FXUnicodeString fxformattime(int64_t time, const FXUnicodeString& format);
// "%m/%d/%Y %H:%M:%S".
FXUnicodeString fxformattimedefault(int64_t time);
