#pragma once
// The engine's numbered read entry, da_query (declared with the engine state in da_engine.h): one
// id in, one value out, a number, a boolean, a handle or a pointer that stays owned by the engine
// (the identifier texts of 61, 62, 63 and 141 are the exception: the caller frees them with
// free_identifier_text). A query changes nothing but last_error. Engine thread only.

#include <cstdint>

#include "disk/da_engine.h"
#include "disk/da_ids.h"

// Ids above this one are unknown.
constexpr int kLastQueryId = 276;

// The text of a probe or file-system message that is not there.
extern const char kNoErrorText[];
