// The resource store over any bytes, as the ".dat" file beside the program or appended to the
// program file itself (bit 0 of the first byte), with a working directory that holds nothing: the
// catalogue and a few other names are looked up, read whole, and the catalogue is loaded.
#include <filesystem>
#include <string>

#include "files/catalogue_stream.h"
#include "files/posix_dir.h"
#include "files/resource_store.h"
#include "fuzz/fuzz_support.h"

namespace {

const char* const kNames[] = {"sealbrksrv.msg", "layout.xml", "icudt.dat", "a"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string base = fuzz::ScratchDirectory() + "/resources";
  const std::string empty = base + "/working";
  std::filesystem::create_directories(empty);
  const std::string program = base + "/velmora";
  const bool appended = data[0] & 1;
  std::filesystem::remove(appended ? program + ".dat" : program);
  fuzz::WriteFile(appended ? program : program + ".dat", {data + 1, size - 1});

  const std::u16string program_path = fuzz::Wide(program);
  posix_dir working(empty);
  ResetResourceStore(&program_path, &working);
  for (const char* name : kNames) {
    if (auto stream = OpenResource(name)) (void)stream->get_size();
    (void)ReadResource(name);
  }
  if (auto catalogue = OpenResource("sealbrksrv.msg")) LoadMessageCatalog(*catalogue);
  fuzz::ResetGlobals();
  return 0;
}
