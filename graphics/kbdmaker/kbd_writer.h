#pragma once
// Writes the keyboard layout file from layouts held in memory: the block of each layout, then
// the compose rows of every layout in order. Shared by the layout tool and the tests' fixtures.

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "graphics/kbd_format.h"

namespace KBD {

struct ComposeRow {
  uint16_t dead = 0;
  // Typed character, composed character.
  std::vector<std::pair<uint16_t, uint16_t>> pairs;
};

struct Layout {
  std::u16string name;
  KeyEntry keys[kKeyCount];
  std::vector<ComposeRow> rows;
};

template <class Record>
void AppendRecord(std::vector<uint8_t>& out, const Record& record) {
  const size_t at = out.size();
  out.resize(at + sizeof record);
  std::memcpy(out.data() + at, &record, sizeof record);
}

inline uint32_t ComposeRowSize(const ComposeRow& row) {
  return static_cast<uint32_t>(sizeof(ComposeRowHead) + sizeof(ComposePair) * row.pairs.size());
}

inline std::vector<uint8_t> FileBytes(const std::vector<Layout>& layouts) {
  std::vector<uint8_t> out;
  FileHeader header;
  header.layoutCount = static_cast<uint16_t>(layouts.size());
  AppendRecord(out, header);
  uint32_t rowOffset = static_cast<uint32_t>(kHeaderSize + layouts.size() * sizeof(LayoutBlock));
  for (const Layout& layout : layouts) {
    LayoutBlock block;
    for (size_t unit = 0; unit < kNameUnits && unit < layout.name.size(); ++unit)
      block.name[unit] = layout.name[unit];
    std::memcpy(block.keys, layout.keys, sizeof block.keys);
    block.rowCount = static_cast<uint32_t>(layout.rows.size());
    block.firstRowOffset = rowOffset;
    for (const ComposeRow& row : layout.rows) rowOffset += ComposeRowSize(row);
    AppendRecord(out, block);
  }
  for (const Layout& layout : layouts) {
    for (const ComposeRow& row : layout.rows) {
      ComposeRowHead head;
      head.size = ComposeRowSize(row);
      head.deadCharacter = row.dead;
      head.pairCount = static_cast<uint32_t>(row.pairs.size());
      AppendRecord(out, head);
      for (const auto& [typed, composed] : row.pairs) {
        ComposePair pair;
        pair.typed = typed;
        pair.composed = composed;
        AppendRecord(out, pair);
      }
    }
  }
  return out;
}

}  // namespace KBD
