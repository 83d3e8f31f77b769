// The identifier parsers: each level reads one backslash-separated component of the text.
#include <cstdlib>
#include <optional>
#include <string>

#include "disk/da_computer.h"
#include "disk/disk_lookup.h"
#include "disk/holder.h"
#include "disk/identifier_text.h"
#include "disk/identifier_volume.h"
#include "disk/local_computer.h"
#include "disk/stddisk.h"

namespace {

// Component n as 8-bit text, lower case outside parentheses; further is set when a backslash
// ends it. None when the text has fewer than n backslashes.
std::optional<std::string> component(const identifier_unit* text, int n, bool& further) {
  for (int seen = 0; seen < n; ++text) {
    if (!text || !*text) return std::nullopt;
    if (*text == '\\') ++seen;
  }
  std::string bytes;
  int depth = 0;
  for (; *text && *text != '\\'; ++text) {
    // A unit beyond 8 bits would otherwise narrow onto a keyword letter or a digit.
    char byte = *text > 0xFF ? '\0' : char(uint8_t(*text));
    if (byte == '(') ++depth;
    if (byte == ')' && depth > 0) --depth;
    bytes += depth == 0 && byte >= 'A' && byte <= 'Z' ? char(byte - 'A' + 'a') : byte;
  }
  further = *text == '\\';
  return bytes;
}

// Reads a component from left to right.
class component_reader {
 public:
  explicit component_reader(const std::string& text) : text_(text) {}

  bool literal(const char* word) {
    std::string expected(word);
    if (text_.compare(position_, expected.size(), expected) != 0) return false;
    position_ += expected.size();
    return true;
  }
  // At most max_digits digits of the base, narrowed to 32 bits.
  bool number(int base, size_t max_digits, uint32_t& value) {
    std::string digits = text_.substr(position_, max_digits);
    char* end = nullptr;
    unsigned long parsed = std::strtoul(digits.c_str(), &end, base);
    if (end == digits.c_str()) return false;
    position_ += size_t(end - digits.c_str());
    value = uint32_t(parsed);
    return true;
  }
  // "(", count hexadecimal words of up to eight digits, ")".
  bool hex_words(int count, volume_identifier& id) {
    size_t saved = position_;
    id = {};
    id.word_count = count;
    bool read = literal("(");
    for (int i = 0; read && i < count; ++i) read = number(16, 8, id.words[i]);
    if (read && literal(")")) return true;
    position_ = saved;
    return false;
  }
  // The volume-identifier form with 4, 3, 2 or 1 words; the first that reads wins.
  bool volume_words(volume_identifier& id) {
    for (int count = 4; count >= 1; --count)
      if (hex_words(count, id)) return true;
    return false;
  }
  bool number_in_parentheses(int base, size_t max_digits, uint32_t& value) {
    size_t saved = position_;
    if (literal("(") && number(base, max_digits, value) && literal(")")) return true;
    position_ = saved;
    return false;
  }

 private:
  const std::string& text_;
  size_t position_ = 0;
};

constexpr size_t kDecimalDigits = 10;

// The disk of the first partition with the identifier; a match on another disk after it makes
// the match partial and ends the search.
stddisk* disk_by_volume_identifier(da_computer* computer, const volume_identifier& id,
                                   identifier_match& match) {
  stddisk* found = nullptr;
  for (holder* node = holder_iter(nullptr, computer); node; node = holder_iter(node, computer)) {
    if (partition_volume_identifier(node) != id) continue;
    if (!found) {
      found = node->get_disk();
    } else if (node->get_disk() != found) {
      match.partly_matched = true;
      break;
    }
  }
  return found;
}

stddisk* disk_from_component(da_computer* computer, const std::string& text,
                             identifier_match& match) {
  component_reader reader(text);
  uint32_t value = 0;
  volume_identifier id;
  if (reader.literal("hd_ev")) return computer->volume_disk;
  if (reader.literal("hd_sign") && reader.number_in_parentheses(16, 8, value)) {
    bool ambiguous = false;
    stddisk* disk = disk_by_signature(computer, value, &ambiguous);
    match.partly_matched = ambiguous;
    return disk;
  }
  if (reader.literal("hd_partsn") && reader.volume_words(id))
    return disk_by_volume_identifier(computer, id, match);
  if (reader.literal("hd_num") && reader.number_in_parentheses(10, kDecimalDigits, value)) {
    match.partly_matched = true;
    return computer->nth_disk(int32_t(value));
  }
  return nullptr;
}

holder* partition_by_guid(stddisk* disk, const volume_identifier& id) {
  for (holder* node = disk->partitions.first; node; node = node->next) {
    const char16_t* guid = node->get_volume_text();
    if (guid && volume_guid(guid) == id) return node;
  }
  return nullptr;
}

// Among the partitions with the identifier, the one at the given start; else the first, partly
// matched when there are more.
holder* partition_by_volume_identifier(stddisk* disk, const volume_identifier& id,
                                       std::optional<uint32_t> start, identifier_match& match) {
  holder* found = nullptr;
  for (holder* node = disk->partitions.first; node; node = node->next) {
    if (!node->is_partition() || partition_volume_identifier(node) != id) continue;
    if (start && node->start == *start) {
      match.partly_matched = false;
      return node;
    }
    if (found) match.partly_matched = true;
    if (!found) found = node;
  }
  return found;
}

holder* partition_by_type_rank(stddisk* disk, uint8_t type, uint32_t rank) {
  for (holder* node = disk->partitions.first; node; node = node->next) {
    if (node->is_partition() && equivalent_types(node->get_type(), type) && --rank == 0)
      return node;
  }
  return nullptr;
}

holder* partition_from_component(stddisk* disk, const std::string& text, identifier_match& match) {
  component_reader reader(text);
  volume_identifier id;
  uint32_t type = 0, rank = 0, start = 0;
  if (reader.literal("vol_guid") && reader.hex_words(4, id)) return partition_by_guid(disk, id);
  if (reader.literal("part_sn") && reader.volume_words(id)) {
    bool has_start =
        reader.literal("start") && reader.number_in_parentheses(10, kDecimalDigits, start);
    return partition_by_volume_identifier(disk, id, has_start ? std::optional(start) : std::nullopt,
                                          match);
  }
  if (reader.literal("part_type") && reader.number_in_parentheses(16, 2, type) &&
      reader.literal("num") && reader.number_in_parentheses(10, kDecimalDigits, rank) && rank)
    return partition_by_type_rank(disk, uint8_t(type), rank);
  return nullptr;
}

}  // namespace

da_computer* parse_computer_identifier(const identifier_unit* text, identifier_match& match) {
  match = {};
  std::optional<std::string> name = component(text, 1, match.further_level);
  return name == "local" ? local_computer_instance() : nullptr;
}

stddisk* parse_disk_identifier(const identifier_unit* text, identifier_match& match) {
  da_computer* computer = parse_computer_identifier(text, match);
  if (!computer) return nullptr;
  std::optional<std::string> name = component(text, 2, match.further_level);
  return name ? disk_from_component(computer, *name, match) : nullptr;
}

holder* parse_partition_identifier(const identifier_unit* text, identifier_match& match) {
  stddisk* disk = parse_disk_identifier(text, match);
  if (!disk) return nullptr;
  std::optional<std::string> name = component(text, 3, match.further_level);
  return name ? partition_from_component(disk, *name, match) : nullptr;
}
