#include "fsdrivers/tests/ntfs_log_pages.h"

#include <bit>
#include <stdexcept>

#include "core/byte_order.h"
#include "fsproc/ntfs/ntfs_update_sequence.h"

namespace vtest {

namespace {

constexpr uint16_t kUsaOffset = 0x1E;
constexpr uint16_t kNoClient = 0xFFFF;

uint16_t AutoArea(const RestartPageLayout& layout) {
  return static_cast<uint16_t>((kUsaOffset + 2 * (layout.system_page / 512) + 2 + 7) / 8 * 8);
}

}  // namespace

RestartPage::RestartPage(const RestartPageLayout& layout)
    : bytes_(layout.system_page, 0),
      area_(layout.area_offset ? layout.area_offset : AutoArea(layout)),
      clients_(layout.major == 1 && layout.minor != 0 ? kClientArray : kPlainClientArray) {
  const auto count = static_cast<uint16_t>(layout.clients.size());
  Processor::StoreLe(bytes_.data(), layout.magic);
  Put16(0x04, kUsaOffset);
  Put16(0x06, static_cast<uint16_t>(layout.system_page / 512 + 1));
  Put16(kUsaOffset, 1);
  Processor::StoreLe(bytes_.data() + 0x10, layout.system_page);
  Processor::StoreLe(bytes_.data() + 0x14, layout.log_page);
  Put16(0x18, static_cast<uint16_t>(area_));
  Put16(0x1A, layout.minor);
  Put16(0x1C, layout.major);
  Put64(area_ + kCurrentLsn, layout.current_lsn);
  Put16(area_ + 0x08, count);
  Put16(area_ + 0x0A, kNoClient);
  Put16(area_ + kInUseList, count ? 0 : kNoClient);
  const auto bits = static_cast<uint32_t>(67 - std::bit_width(layout.file_size));
  Processor::StoreLe(bytes_.data() + area_ + 0x10, bits);
  Put16(area_ + 0x14, static_cast<uint16_t>(clients_ + count * kClientBytes));
  Put16(area_ + 0x16, kClientArray);
  Put64(area_ + 0x18, layout.file_size);
  Put16(area_ + 0x24, 0x30);
  Put16(area_ + 0x26, 0x40);
  for (uint16_t i = 0; i < count; ++i) {
    const LogClient& client = layout.clients[i];
    const uint32_t at = ClientAt(i);
    if (at + kClientBytes > bytes_.size()) throw std::length_error("clients past the page");
    Put64(at, client.oldest_lsn);
    Put64(at + 0x08, client.restart_lsn);
    Put16(at + 0x10, i == 0 ? kNoClient : static_cast<uint16_t>(i - 1));
    Put16(at + 0x12, i + 1 == count ? kNoClient : static_cast<uint16_t>(i + 1));
    const std::u16string_view name(client.name);
    Processor::StoreLe(bytes_.data() + at + 0x1C, static_cast<uint32_t>(2 * name.size()));
    for (size_t c = 0; c < name.size(); ++c) Put16(at + 0x20 + 2 * c, name[c]);
  }
}

std::vector<uint8_t> RestartPage::Protected() const {
  std::vector<uint8_t> page = bytes_;
  resizer::ApplyUpdateSequence(page.data(), static_cast<uint32_t>(page.size() / 512));
  return page;
}

void RestartPage::Put16(uint32_t offset, uint16_t v) {
  Processor::StoreLe(bytes_.data() + offset, v);
}
void RestartPage::Put64(uint32_t offset, uint64_t v) {
  Processor::StoreLe(bytes_.data() + offset, v);
}
uint64_t RestartPage::Get64(uint32_t offset) const {
  return Processor::LoadLe<uint64_t>(bytes_.data() + offset);
}

std::vector<uint8_t> Unprotected(std::vector<uint8_t> page) {
  if (!resizer::UndoUpdateSequence(page.data(), static_cast<uint32_t>(page.size() / 512), 30,
                                   false)) {
    throw std::runtime_error("update sequence");
  }
  return page;
}

}  // namespace vtest
