#include "disk/identifier_text.h"

#include <cinttypes>
#include <cstdio>
#include <string>
#include <vector>

#include "disk/da_computer.h"
#include "disk/holder.h"
#include "disk/identifier_volume.h"
#include "disk/local_computer.h"
#include "disk/stddisk.h"

namespace {

// A growing text of 32-bit units.
class identifier_buffer {
 public:
  explicit identifier_buffer(const identifier_unit* text) {
    for (; text && *text; ++text) units_.push_back(*text);
  }
  void append(const std::string& bytes) {
    for (char byte : bytes) units_.push_back(uint8_t(byte));
  }
  // The text, zero-terminated, for the caller to free.
  identifier_unit* release() {
    auto* text = new identifier_unit[units_.size() + 1];
    std::copy(units_.begin(), units_.end(), text);
    text[units_.size()] = 0;
    return text;
  }

 private:
  std::vector<identifier_unit> units_;
};

std::string format(const char* pattern, unsigned long value) {
  char text[32];
  std::snprintf(text, sizeof text, pattern, value);
  return text;
}

// name(XXXXXXXX...) with the identifier's words.
std::string volume_form(const char* name, const volume_identifier& id) {
  std::string text = std::string(name) + "(";
  for (int i = 0; i < id.word_count; ++i) text += format("%08lX", id.words[i]);
  return text + ")";
}

std::string disk_component(stddisk* disk) {
  da_computer* computer = disk->computer;
  if (disk->is_volume_disk() || (computer && computer->volume_disk == disk)) return "ev";
  if (uint32_t signature = disk->get_signature()) return format("sign(%08lX)", signature);
  for (holder* node = disk->partitions.first; node; node = node->next) {
    volume_identifier id = partition_volume_identifier(node);
    if (id.word_count) return volume_form("partsn", id);
  }
  return format("num(%lu)", unsigned(disk->get_index()));
}

std::string partition_component(holder* node) {
  stddisk* disk = node->get_disk();
  const char16_t* guid = node->get_volume_text();
  if (disk->is_volume_disk() && guid) return "\\vol_" + volume_form("guid", volume_guid(guid));
  volume_identifier id = partition_volume_identifier(node);
  if (id.word_count) return "\\part_" + volume_form("sn", id) + format("start(%lu)", node->start);
  return "\\part_" + format("type(%02lX)", node->get_type()) +
         format("num(%lu)", unsigned(equivalent_type_rank(node)));
}

}  // namespace

identifier_unit* computer_identifier_text(da_computer* computer) {
  if (!computer || !is_local_computer(computer)) return nullptr;
  identifier_buffer text(nullptr);
  text.append("\\local");
  return text.release();
}

identifier_unit* disk_identifier_text(stddisk* disk) {
  if (!disk) return nullptr;
  identifier_unit* computer_text = computer_identifier_text(disk->computer);
  if (!computer_text) return nullptr;
  identifier_buffer text(computer_text);
  free_identifier_text(computer_text);
  text.append("\\hd_" + disk_component(disk));
  return text.release();
}

identifier_unit* partition_identifier_text(holder* node) {
  if (!node || !node->is_partition() || !node->get_disk()) return nullptr;
  identifier_unit* disk_text = disk_identifier_text(node->get_disk());
  if (!disk_text) return nullptr;
  identifier_buffer text(disk_text);
  free_identifier_text(disk_text);
  text.append(partition_component(node));
  return text.release();
}

void free_identifier_text(const identifier_unit* text) { delete[] text; }
