#pragma once
// A real disk: BIOS information, the roots of the current and saved partition trees, the MBR
// probe results and the disk signature. The Linux disks and the test image disks derive from it.
// Engine thread only.

#include <cstdint>
#include <memory>

#include "disk/stddisk.h"

// The recovery loader's record carried in the MBR's hidden-partition record: the first sector of
// the loader's partition and four flag bytes (the first with bit 7 set makes it valid).
struct mbr_record {
  uint32_t value = 0;
  uint8_t flags[4] = {};
};

// Bytes of the BIOS information block.
constexpr uint32_t kBiosInfoBytes = 33;

class plain_disk : public stddisk {
 public:
  plain_disk();
  // Drops both partition trees.
  ~plain_disk() override;

  void save_probe_state() override;
  void clear_partition_list() override;
  void drop_partition_tree() override;
  void restore_probe_state() override;
  uint8_t* get_bios_info() override;
  const uint32_t* get_bios_value() override;
  bool is_mbr_relocated() override;
  uint32_t get_bios_limit() override;
  table_holder* get_partition_root() override;
  mbr_record* get_mbr_record() override;
  table_holder** current_root_slot() override;
  table_holder** saved_root_slot() override;
  uint8_t get_option_byte() override;
  uint32_t get_signature() override;
  uint32_t get_state_flags() override;
  bool is_volume_member() override;
  uint8_t get_probe_type() override;
  uint8_t get_lba_mode() override;
  bool is_geometry_valid() override;
  bool is_physical() override;
  bool get_align_check() override;
  uint8_t get_option_byte2() override;
  bool has_mbr_record() override;
  uint8_t get_option_byte3() override;
  // False once the MBR was found to hold a GPT protective entry (type 0xEE): editing it as an MBR
  // would destroy the GPT.
  bool is_writable() override;
  void set_mbr_relocated(bool relocated) override;
  void set_align_check(bool on) override;
  void set_option_byte2(uint8_t value) override;
  void set_has_mbr_record(bool on) override;
  void set_option_byte(uint8_t value) override;
  void set_signature(uint32_t signature) override;
  void set_option_byte3(uint8_t value) override;
  void set_state_flags(uint32_t flags) override;
  void set_volume_member(bool on) override;
  void set_probe_type(uint8_t type) override;
  void set_lba_mode(uint8_t mode) override;
  virtual void set_partition_root(table_holder* root);

  uint8_t geometry_valid = 1;
  std::unique_ptr<uint8_t[]> bios_info;
  std::unique_ptr<uint32_t[]> bios_words;
  uint32_t bios_limit = 0;
  uint8_t mbr_relocated = 0;
  uint8_t align_check = 0;
  uint8_t option_byte2 = 0;
  uint8_t option_byte3 = 0;
  table_holder* current_root = nullptr;
  table_holder* saved_root = nullptr;
  mbr_record mbr_rec;
  uint8_t has_mbr_rec = 0;
  uint8_t option_byte = 0;
  uint32_t signature = 0;
  uint8_t saved_probe_type = 0xBB;
  uint8_t saved_lba_mode = 2;
  uint8_t probe_type = 0xBB;
  uint8_t lba_mode = 2;
  uint32_t state_flags = 0;
  uint8_t volume_member = 0;
  // Set when the MBR was read with a GPT protective entry.
  uint8_t gpt_protective = 0;
};
