#include "files/icu_data_hook.h"

#include <unicode/udata.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string_view>

#include "files/resource_store.h"

namespace {

// ICU maps its data straight from memory and expects the alignment of a mapped file.
constexpr std::align_val_t kIcuDataAlignment{16};

std::string PackageDirectoryPrefix() { return std::string("./") + kIcuDataPackage + "/"; }
std::string PackageFilePath() { return std::string("./") + kIcuDataPackage + ".dat"; }

struct IcuDataDeleter {
  void operator()(uint8_t* data) const { ::operator delete[](data, kIcuDataAlignment); }
};
using IcuDataBuffer = std::unique_ptr<uint8_t[], IcuDataDeleter>;

struct StreamCloser {
  void operator()(IcuDataStream* stream) const { IcuDataClose(stream); }
};

IcuDataBuffer ReadPackage() {
  std::unique_ptr<IcuDataStream, StreamCloser> stream(IcuDataOpen(PackageFilePath().c_str(), "rb"));
  if (!stream) return nullptr;
  const uint64_t size = IcuDataSize(stream.get());
  if (size == 0 || size > INT32_MAX || IcuDataError(stream.get())) return nullptr;
  IcuDataBuffer data(
      static_cast<uint8_t*>(::operator new[](size, kIcuDataAlignment, std::nothrow)));
  if (!data) return nullptr;
  const int32_t done = IcuDataRead(stream.get(), data.get(), int32_t(size));
  if (uint64_t(done) != size || IcuDataError(stream.get())) return nullptr;
  // One read past the end makes a packed member check its CRC-32: ICU trusts the offsets inside
  // its data, so a damaged package must never reach it.
  if (IcuDataGetc(stream.get()) != -1 || IcuDataError(stream.get())) return nullptr;
  return data;
}

}  // namespace

std::optional<std::string> IcuDataResourceName(const char* path) {
  if (!path) return std::nullopt;
  const std::string_view text(path);
  std::string name;
  if (text.starts_with(PackageDirectoryPrefix()))
    name = text.substr(PackageDirectoryPrefix().size());
  else if (text == PackageFilePath())
    name = text.substr(2);
  else
    return std::nullopt;
  std::replace(name.begin(), name.end(), '/', '_');
  return name;
}

IcuDataStream* IcuDataOpen(const char* path, const char*) {
  const std::optional<std::string> name = IcuDataResourceName(path);
  if (!name) return nullptr;
  std::unique_ptr<si_file> resource = ResourceOpenCallback(name->c_str());
  if (!resource) return nullptr;
  auto* stream = new (std::nothrow) IcuDataStream;
  if (stream) stream->resource = std::move(resource);
  return stream;
}

void IcuDataClose(IcuDataStream* stream) { delete stream; }

int32_t IcuDataRead(IcuDataStream* stream, void* buffer, int32_t length) {
  if (!stream || length <= 0) return 0;
  uint32_t done = 0;
  stream->resource->read(buffer, uint32_t(length), done);
  if (stream->resource->last_error != fe_none) {
    stream->end = stream->error = true;
    return 0;
  }
  if (done < uint32_t(length)) stream->end = true;
  return int32_t(done);
}

int32_t IcuDataGetc(IcuDataStream* stream) {
  uint8_t byte = 0;
  return IcuDataRead(stream, &byte, 1) == 1 ? byte : -1;
}

uint64_t IcuDataSize(IcuDataStream* stream) { return stream ? stream->resource->get_size() : 0; }

bool IcuDataEof(IcuDataStream* stream) { return stream && stream->end; }

bool IcuDataError(IcuDataStream* stream) { return !stream || stream->error; }

void IcuDataSetError(IcuDataStream* stream) {
  if (stream) stream->error = true;
}

int32_t IcuDataWrite(IcuDataStream* stream, const void*, int32_t) {
  IcuDataSetError(stream);
  return 0;
}

int32_t IcuDataPutc(IcuDataStream* stream, int32_t) {
  IcuDataSetError(stream);
  return -1;
}

bool InstallIcuData() {
  IcuDataBuffer data = ReadPackage();
  if (!data) return false;
  UErrorCode status = U_ZERO_ERROR;
  udata_setCommonData(data.get(), &status);
  if (U_FAILURE(status)) return false;
  // ICU reads from the buffer for the rest of the run.
  data.release();
  return true;
}
