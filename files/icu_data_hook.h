#pragma once
// ICU's data read from the resource store. The functions below are a data-file stream layer in
// the manner of ICU's own: they accept only paths of ICU's data package under the data directory
// "." and open them as resources, an item "./<package>/coll/root.res" as the resource
// "coll_root.res" and the package "./<package>.dat" as "<package>.dat".
//
// The ICU this program links keeps its data inside the library and reads it without a stream
// layer that could be replaced, so InstallIcuData hands ICU the whole package from the store
// when the store holds one; otherwise ICU stays on its built-in data. The package must be that
// of the linked ICU version (kIcuDataPackage): ICU reads no other.

#include <unicode/utypes.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "files/file_object.h"

inline constexpr const char* kIcuDataPackage = U_ICUDATA_NAME;

struct IcuDataStream {
  std::unique_ptr<si_file> resource;
  bool end = false;
  bool error = false;
};

// The resource name of an ICU data path, or none for a path outside the package.
std::optional<std::string> IcuDataResourceName(const char* path);

// A new stream for the path (the mode is ignored), or null; closed with IcuDataClose.
IcuDataStream* IcuDataOpen(const char* path, const char* mode);
void IcuDataClose(IcuDataStream* stream);
// The count read; 0 with both flags set on a stream error; the end flag set on a short count.
int32_t IcuDataRead(IcuDataStream* stream, void* buffer, int32_t length);
// The next byte (0 to 255), or -1.
int32_t IcuDataGetc(IcuDataStream* stream);
uint64_t IcuDataSize(IcuDataStream* stream);
bool IcuDataEof(IcuDataStream* stream);
// True for a null stream too.
bool IcuDataError(IcuDataStream* stream);
void IcuDataSetError(IcuDataStream* stream);
// Data is never written: both set the error flag.
int32_t IcuDataWrite(IcuDataStream* stream, const void* buffer, int32_t length);
int32_t IcuDataPutc(IcuDataStream* stream, int32_t byte);

// Reads "./<package>.dat" through the layer above and makes it ICU's common data, kept for the
// rest of the run. Call before ICU first loads data. False, with ICU left on its built-in data,
// when the store has no package or ICU refuses it.
bool InstallIcuData();
