#pragma once
// The file-system state the engine keeps per partition: a virt_fs attached to the partition node
// as its user data, and an fs_record in one engine-wide list that outlives the nodes, so that a
// re-read disk model finds the probe results of the same region again. Engine thread only.

#include <array>
#include <cstdint>

#include "disk/fs_parameters.h"
#include "disk/holder.h"

// The field that names a record's node is called holder, like the node's class.
using holder_node = holder;

struct fs_record {
  resizer::PartitionParameters params{};
  // The per-partition restore record the archives store.
  std::array<uint8_t, 64> extra{};
  fs_record* next = nullptr;
  fs_record* previous = nullptr;
  // The scan mode of the last bind; also 1 when a changed snapshot stamp invalidated the record.
  uint8_t locked = 0;
  holder_node* holder = nullptr;
  uint8_t probed = 0;
};

class virt_fs : public holder_user_data, public resizer::PartitionParameters {
 public:
  virt_fs() : resizer::PartitionParameters{} {}
  ~virt_fs() override { delete[] merge_folder; }
  virt_fs(const virt_fs&) = delete;
  virt_fs& operator=(const virt_fs&) = delete;

  // The same parameters, record, format block, flags and words; no folder name.
  virt_fs* clone() const {
    auto* copy = new virt_fs;
    static_cast<resizer::PartitionParameters&>(*copy) = *this;
    copy->record = record;
    copy->format = format;
    copy->keep_fs_size = keep_fs_size;
    copy->type_byte = type_byte;
    copy->loader = loader;
    copy->user_value = user_value;
    copy->letter = letter;
    copy->letter_given = letter_given;
    copy->letter_extra = letter_extra;
    copy->word_a = word_a;
    copy->word_b = word_b;
    return copy;
  }

  fs_record* record = nullptr;
  // What an operation wants the file system to become.
  resizer::FormatParameters format{};
  uint8_t keep_fs_size = 0;  // command 77
  uint8_t type_byte = 0;     // the partition type the file system asks for; 0 none
  uint8_t loader = 0;        // query 148: the partition holds the recovery loader
  int user_value = 0;        // command 66
  // The drive letter, whether it was given explicitly, and a third letter byte.
  uint8_t letter = 0;
  uint8_t letter_given = 0;
  uint8_t letter_extra = 0;
  // Command 86's folder name for a merge, owned.
  char16_t* merge_folder = nullptr;
  uint32_t word_a = 0;
  uint32_t word_b = 0;
};

// Unlinks the record from the engine's list and deletes it; null does nothing.
void delete_fs_record(fs_record* record);

// Probes the virt_fs's record when it is due; done tells whether a probe ran. When it ran, the
// virt_fs takes the record's parameters (virt_fs_take_record). The message, or null.
resizer::ErrorText probe_virt_fs(virt_fs& fs, uint8_t report, bool quiet, bool& done);
// The record's parameters into the virt_fs, keeping a label the format block gives.
void virt_fs_take_record(virt_fs& fs);
// The record of a region that belongs to no node, created and bound with the mode when missing.
fs_record* fs_record_for_region(stddisk* disk, uint32_t start, uint32_t size,
                                const resizer::CancelFlag* cancel, int bind_mode);
