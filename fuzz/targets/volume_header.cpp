// The multi-volume header check over any bytes. The first byte picks the volume the user chose
// (bits 0 and 1) and whether a second file lies beside it (bit 2): the rest of the input is the
// chosen file, or is cut in two halves for the chosen file and its neighbour (the base name, or
// volume 2 of a set named after volume 1).
#include <filesystem>
#include <string>

#include "files/posix_dir.h"
#include "fuzz/fuzz_support.h"
#include "imaging/fwriter/check_volume_header.h"

namespace {

struct Pick {
  const char* name;
  const char* neighbour;
};
constexpr Pick kPicks[] = {
    {"img.x", "img1.x"}, {"img1.x", "img12.x"}, {"img3.x", "img.x"}, {"img12.x", "img1.x"}};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string directory = fuzz::ScratchDirectory() + "/volumes";
  std::filesystem::remove_all(directory);
  std::filesystem::create_directories(directory);
  const Pick& pick = kPicks[data[0] & 3];
  const fuzz::Input rest(data + 1, size - 1);
  const bool neighbour = data[0] & 4;
  const size_t split = neighbour ? rest.size() / 2 : rest.size();
  fuzz::WriteFile(directory + "/" + pick.name, rest.first(split));
  if (neighbour) fuzz::WriteFile(directory + "/" + pick.neighbour, rest.subspan(split));

  posix_dir volumes(directory);
  std::u16string name = fuzz::Wide(pick.name);
  uint32_t volume_number = 0;
  backupmedia::CheckArchiveVolumeHeader(volumes, name.data(), volume_number);
  fuzz::ResetGlobals();
  return 0;
}
