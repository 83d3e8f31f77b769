#include "disk/tests/image_computer.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>

#include "core/byte_order.h"
#include "disk/da_computer.h"
#include "disk/da_engine.h"
#include "disk/da_journal.h"
#include "disk/holder.h"
#include "disk/identifier_text.h"
#include "disk/local_computer.h"
#include "disk/mbr_services.h"
#include "disk/partition_copy.h"
#include "disk/partition_parameter_block.h"
#include "disk/tests/disk_fixture.h"

namespace dtest {

namespace {

struct TestFileSystem : holder_user_data {
  std::array<uint8_t, kPartitionParametersBytes> block{};
  const uint8_t* partition_parameters() override { return block.data(); }
};

std::string label_id_line(uint32_t signature) {
  char line[40];
  std::snprintf(line, sizeof line, "label-id: 0x%08x\n", signature);
  return line;
}

}  // namespace

ImageComputer::ImageComputer(Kind kind) {
  if (kind == kLocal) system_.emplace();
  da_init(kInitNoLocalComputer);
  if (kind == kLocal) {
    computer_ = local_computer_get(0);
  } else {
    computer_ = new da_computer;
    computer_->register_computer();
  }
}

ImageComputer::~ImageComputer() {
  da_shutdown();
  ResetEngineState();
}

vtest::FileDisk* ImageComputer::AddDisk(const std::string& script, uint32_t signature, int bios,
                                        uint32_t sectors) {
  std::string name = "disk" + std::to_string(images_.size()) + ".img";
  images_.push_back(
      MakeImage(dir_, name, sectors, "label: dos\n" + label_id_line(signature) + script));
  std::unique_ptr<vtest::FileDisk> disk = OpenDisk(images_.back());
  if (!disk) return nullptr;
  if (bios >= 0) {
    disk->bios_number = uint8_t(bios);
    disk->bios_number_known = 1;
  }
  vtest::FileDisk* added = disk.get();
  computer_->append_disk(disk.release());
  return added;
}

void ImageComputer::Refresh() {
  for (stddisk* disk = computer_->first_disk; disk; disk = disk->next_disk)
    read_disk_signature(*disk);
  refresh_computer(computer_);
}

holder* NthPartition(stddisk& disk, int i) {
  for (holder* node = disk.partitions.first; node; node = node->next)
    if (node->is_partition() && i-- == 0) return node;
  return nullptr;
}

void SetFileSystem(holder* partition, uint32_t fs_type, const std::vector<uint8_t>& volume_id) {
  auto* record = new TestFileSystem;
  Processor::StoreLe<uint32_t>(record->block.data() + kBlockFsType, fs_type);
  std::copy(volume_id.begin(), volume_id.end(), record->block.begin() + kBlockVolumeId);
  partition->set_user_data(record);
}

std::string Take(uint32_t* identifier_text) {
  if (!identifier_text) return "(none)";
  std::string bytes;
  for (const uint32_t* unit = identifier_text; *unit; ++unit) bytes += char(*unit);
  free_identifier_text(identifier_text);
  return bytes;
}

void ResetEngineState() {
  da_engine_state& e = da_engine;
  e.current_computer = 0;
  e.current_disk = 0;
  e.current_partition = nullptr;
  e.disk_filter = -1;
  e.last_error = 0;
  e.list_mode = false;
  e.description_mode = false;
  e.item_variant_a = e.item_variant_b = e.partition_variant = false;
  e.probe_message = nullptr;
  e.item_cursor = nullptr;
  e.option_block = {};
  e.view_count = 0;
  e.value_stack.clear();
}

}  // namespace dtest
