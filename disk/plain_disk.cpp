#include "disk/plain_disk.h"

#include "disk/holder.h"
#include "disk/partition_walker.h"

plain_disk::plain_disk() = default;

plain_disk::~plain_disk() {
  drop_partition_tree();
  if (saved_root) {
    current_root = saved_root;
    saved_root = nullptr;
    drop_partition_tree();
  }
}

void plain_disk::save_probe_state() {
  saved_probe_type = probe_type;
  saved_lba_mode = lba_mode;
}

void plain_disk::clear_partition_list() {
  while (holder* node = partitions.first) {
    list_unlink(node);
    node->view_link = nullptr;
    if (node->is_free()) delete node;
  }
}

// Every node of the current tree goes; the list holds only nodes of that tree and free regions.
void plain_disk::drop_partition_tree() {
  clear_partition_list();
  delete_tree(current_root);
  current_root = nullptr;
}

void plain_disk::restore_probe_state() {
  probe_type = saved_probe_type;
  lba_mode = saved_lba_mode;
}

uint8_t* plain_disk::get_bios_info() { return bios_info.get(); }
const uint32_t* plain_disk::get_bios_value() { return bios_words.get(); }
bool plain_disk::is_mbr_relocated() { return mbr_relocated; }
uint32_t plain_disk::get_bios_limit() { return bios_limit; }
table_holder* plain_disk::get_partition_root() { return current_root; }
mbr_record* plain_disk::get_mbr_record() { return &mbr_rec; }
table_holder** plain_disk::current_root_slot() { return &current_root; }
table_holder** plain_disk::saved_root_slot() { return &saved_root; }
uint8_t plain_disk::get_option_byte() { return option_byte; }
uint32_t plain_disk::get_signature() { return signature; }
uint32_t plain_disk::get_state_flags() { return state_flags; }
bool plain_disk::is_volume_member() { return volume_member; }
uint8_t plain_disk::get_probe_type() { return probe_type; }
uint8_t plain_disk::get_lba_mode() { return lba_mode; }
bool plain_disk::is_geometry_valid() { return geometry_valid; }
bool plain_disk::is_physical() { return true; }
bool plain_disk::get_align_check() { return align_check; }
uint8_t plain_disk::get_option_byte2() { return option_byte2; }
bool plain_disk::has_mbr_record() { return has_mbr_rec; }
uint8_t plain_disk::get_option_byte3() { return option_byte3; }
bool plain_disk::is_writable() { return !gpt_protective; }
void plain_disk::set_mbr_relocated(bool relocated) { mbr_relocated = relocated; }
void plain_disk::set_align_check(bool on) { align_check = on; }
void plain_disk::set_option_byte2(uint8_t value) { option_byte2 = value; }
void plain_disk::set_has_mbr_record(bool on) { has_mbr_rec = on; }
void plain_disk::set_option_byte(uint8_t value) { option_byte = value; }
void plain_disk::set_signature(uint32_t value) { signature = value; }
void plain_disk::set_option_byte3(uint8_t value) { option_byte3 = value; }
void plain_disk::set_state_flags(uint32_t flags) { state_flags = flags; }
void plain_disk::set_volume_member(bool on) { volume_member = on; }
void plain_disk::set_probe_type(uint8_t type) { probe_type = type; }
void plain_disk::set_lba_mode(uint8_t mode) { lba_mode = mode; }
void plain_disk::set_partition_root(table_holder* root) { current_root = root; }
