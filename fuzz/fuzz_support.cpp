#include "fuzz/fuzz_support.h"

#include <algorithm>
#include <fstream>
#include <vector>

#include "core/code_page_converters.h"
#include "core/message_catalogue.h"
#include "core/process_guid.h"
#include "disk/sector_buffer.h"
#include "files/resource_store.h"
#include "fsproc/generic/bitmap.h"
#include "fsproc/generic/error.h"
#include "fsproc/generic/processor_factory.h"
#include "testing/temp_dir.h"

namespace fuzz {

namespace {

// The highest type code of the processor factory's table.
constexpr uint32_t kLastProcessorCode = 10;

}  // namespace

std::unique_ptr<vtest::MemFile> MemoryFile(Input bytes) {
  return std::make_unique<vtest::MemFile>(std::vector<uint8_t>(bytes.begin(), bytes.end()));
}

uint32_t SectorSizeOf(uint8_t selector) { return 512u << (selector & 3); }

std::unique_ptr<vtest::FileDisk> MemoryDisk(Input bytes, uint32_t sector_size) {
  const size_t sectors = bytes.empty() ? 1 : (bytes.size() + sector_size - 1) / sector_size;
  auto disk = vtest::FileDisk::InMemory(uint32_t(sectors), sector_size);
  if (disk) std::copy(bytes.begin(), bytes.end(), disk->memory()->bytes().begin());
  return disk;
}

const std::string& ScratchDirectory() {
  static const vtest::TempDir directory;
  return directory.path();
}

void WriteFile(const std::string& path, Input bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

std::u16string Wide(const std::string& ascii) { return std::u16string(ascii.begin(), ascii.end()); }

void ResetGlobals() {
  UnloadMessageCatalog();
  Processor::ResetCodePageConverters();
  ResetResourceStore();
  Processor::processGuid = Processor::String();
  for (uint32_t code = 0; code <= kLastProcessorCode; ++code)
    resizer::SetFSProcessorCreator(code, nullptr);
  // The engine's scratch sector only grows, so its size stays; its contents must not.
  if (uint8_t* scratch = sector_buffer()) std::fill_n(scratch, sector_buffer_size(), 0);
}

void LoadVolume(Input bytes, std::unique_ptr<resizer::FSProcessor> volume) {
  if (bytes.empty()) return;
  const uint8_t selector = bytes[0];
  auto disk = MemoryDisk(bytes.subspan(1), SectorSizeOf(selector));
  try {
    volume->SetPlacement(disk.get(), 0, 0, disk->last_sector + 1, nullptr, nullptr, nullptr);
    volume->ReadSuperblock();
    volume->ReadControlStructures((selector >> 4) & 1, nullptr);
    resizer::Bitmap used;
    volume->GetBitmap(used);
  } catch (const resizer::Error&) {
    // A refused volume is what most inputs are.
  }
  volume.reset();
  ResetGlobals();
}

}  // namespace fuzz
