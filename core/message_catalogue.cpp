#include "core/message_catalogue.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <new>
#include <span>
#include <vector>

#include "core/byte_order.h"
#include "core/read_fully.h"

namespace {

// UTF-16LE texts are used where they lie in the block, so the host must be little-endian.
static_assert(std::endian::native == std::endian::little);

constexpr std::array<std::string_view, kCatalogKeyCount> kKeyNames = {
    "TEXT_MENU_ABOUT",
    "TEXT_MENU_CONTENTS",
    "TEXT_MENU_EXIT",
    "TEXT_MENU_HELP",
    "TEXT_MENU_OPTIONS",
    "TEXT_MENU_SETTINGS",
    "TEXT_MENU_STATUSBAR",
    "TEXT_MENU_TOOLS",
    "TEXT_MENU_UPGRADE",
    "TEXT_MENU_VIEW",
    "TEXT_SHELL_CHOOSE_ACTIVATE_BOOTMANAGER",
    "TEXT_SHELL_CHOOSE_ACTIVATE_BOOTMANAGER_DESC",
    "TEXT_SHELL_CHOOSE_ACTIVATE_BOOTMANAGER_HELP",
    "TEXT_SHELL_CHOOSE_ADDDISK",
    "TEXT_SHELL_CHOOSE_ADDDISK_DESC",
    "TEXT_SHELL_CHOOSE_ADDDISK_HELP",
    "TEXT_SHELL_CHOOSE_BACKUP",
    "TEXT_SHELL_CHOOSE_BACKUP_DESC",
    "TEXT_SHELL_CHOOSE_BACKUP_FULL",
    "TEXT_SHELL_CHOOSE_BACKUP_FULL_DESC",
    "TEXT_SHELL_CHOOSE_BACKUP_FULL_HELP",
    "TEXT_SHELL_CHOOSE_BACKUP_HELP",
    "TEXT_SHELL_CHOOSE_CHECK_IMAGE",
    "TEXT_SHELL_CHOOSE_CLONE",
    "TEXT_SHELL_CHOOSE_CLONE_DESC",
    "TEXT_SHELL_CHOOSE_CLONE_HELP",
    "TEXT_SHELL_CHOOSE_DISMOUNT",
    "TEXT_SHELL_CHOOSE_DISMOUNT_DESC",
    "TEXT_SHELL_CHOOSE_DISMOUNT_HELP",
    "TEXT_SHELL_CHOOSE_MANAGE",
    "TEXT_SHELL_CHOOSE_MANAGE_DESC",
    "TEXT_SHELL_CHOOSE_MANAGE_HELP",
    "TEXT_SHELL_CHOOSE_MOUNT",
    "TEXT_SHELL_CHOOSE_MOUNT_DESC",
    "TEXT_SHELL_CHOOSE_MOUNT_HELP",
    "TEXT_SHELL_CHOOSE_RESTORE",
    "TEXT_SHELL_CHOOSE_RESTORE_DESC",
    "TEXT_SHELL_CHOOSE_RESTORE_FULL",
    "TEXT_SHELL_CHOOSE_RESTORE_FULL_DESC",
    "TEXT_SHELL_CHOOSE_RESTORE_FULL_HELP",
    "TEXT_SHELL_CHOOSE_RESTORE_HELP",
    "TEXT_SHELL_CHOOSE_SCHEDULE",
    "TEXT_SHELL_CHOOSE_SCHEDULE_DESC",
    "TEXT_SHELL_CHOOSE_SCHEDULE_FULL",
    "TEXT_SHELL_CHOOSE_SCHEDULE_FULL_DESC",
    "TEXT_SHELL_CHOOSE_SCHEDULE_FULL_HELP",
    "TEXT_SHELL_CHOOSE_SCHEDULE_HELP",
    "TEXT_SHELL_CHOOSE_SHOW_LOGS",
    "TEXT_SHELL_CHOOSE_VERIFY",
    "TEXT_SHELL_CHOOSE_VERIFY_DESC",
    "TEXT_SHELL_CHOOSE_VERIFY_HELP",
    "TEXT_SHELL_CREATE_TASK",
    "TEXT_SHELL_CREATE_TASK_DESC",
    "TEXT_SHELL_CREATE_TASK_HELP",
    "TEXT_SHELL_GROUP_DEPLOYMENT",
    "TEXT_SHELL_GROUP_IMAGING",
    "TEXT_SHELL_GROUP_REMOTE",
    "TEXT_SHELL_GROUP_TASKS",
    "TEXT_SHELL_MENU_OPERATIONS",
    "TEXT_SHELL_MENU_REMOTE",
    "TEXT_SHELL_REMOTE_LOCALHOST_TASKS",
    "TEXT_SHELL_REMOTE_NETWORK_TASKS",
    "TEXT_SHELL_TASKBAR",
    "TEXT_SHELL_TASKBAR_HELP",
    "TEXT_SHELL_TASKBAR_OPERATIONS",
    "TEXT_SHELL_TASKBAR_REMOTE",
    "TEXT_SHELL_TASKBAR_TOOLS",
    "TEXT_SHELL_TOOLBAR_CUSTOM_TASKS",
    "TEXT_SHELL_TOOLBAR_HELP",
    "TEXT_SHELL_TOOLBAR_MODE",
    "TEXT_SHELL_TOOLBAR_OPERATIONS",
    "TEXT_SHELL_TOOLBAR_REMOTE",
    "TEXT_SHELL_TOOLBAR_TOOLS",
    "TEXT_SHELL_VERB_ACTIVATE_F11",
    "TEXT_SHELL_VERB_ACTIVATE_F11_DESC",
    "TEXT_SHELL_VERB_ACTIVATE_F11_HELP",
    "TEXT_SHELL_VERB_CANCEL",
    "TEXT_SHELL_VERB_CANCEL_DESC",
    "TEXT_SHELL_VERB_CANCEL_HELP",
    "TEXT_SHELL_VERB_CHECK_IMAGE",
    "TEXT_SHELL_VERB_CHECK_IMAGE_DESC",
    "TEXT_SHELL_VERB_CHECK_IMAGE_HELP",
    "TEXT_SHELL_VERB_COMPUTERS",
    "TEXT_SHELL_VERB_COMPUTERS_DESC",
    "TEXT_SHELL_VERB_COMPUTERS_HELP",
    "TEXT_SHELL_VERB_CONNECT",
    "TEXT_SHELL_VERB_CONNECT_DESC",
    "TEXT_SHELL_VERB_CONNECT_HELP",
    "TEXT_SHELL_VERB_CREATE_RESCUE",
    "TEXT_SHELL_VERB_CREATE_RESCUE_DESC",
    "TEXT_SHELL_VERB_CREATE_RESCUE_HELP",
    "TEXT_SHELL_VERB_DELETE",
    "TEXT_SHELL_VERB_DELETE_DESC",
    "TEXT_SHELL_VERB_DELETE_HELP",
    "TEXT_SHELL_VERB_EDIT",
    "TEXT_SHELL_VERB_EDIT_DESC",
    "TEXT_SHELL_VERB_EDIT_HELP",
    "TEXT_SHELL_VERB_MANAGE_HIDDEN",
    "TEXT_SHELL_VERB_MANAGE_HIDDEN_DESC",
    "TEXT_SHELL_VERB_MANAGE_HIDDEN_HELP",
    "TEXT_SHELL_VERB_REMOTE_MODE",
    "TEXT_SHELL_VERB_REMOTE_MODE_DESC",
    "TEXT_SHELL_VERB_REMOTE_MODE_HELP",
    "TEXT_SHELL_VERB_RENAME",
    "TEXT_SHELL_VERB_RENAME_DESC",
    "TEXT_SHELL_VERB_RENAME_HELP",
    "TEXT_SHELL_VERB_SCHEDULE",
    "TEXT_SHELL_VERB_SCHEDULE_DESC",
    "TEXT_SHELL_VERB_SCHEDULE_HELP",
    "TEXT_SHELL_VERB_SCRIPTS",
    "TEXT_SHELL_VERB_SCRIPTS_DESC",
    "TEXT_SHELL_VERB_SCRIPTS_HELP",
    "TEXT_SHELL_VERB_SHOW_DESC",
    "TEXT_SHELL_VERB_SHOW_HELP",
    "TEXT_SHELL_VERB_SHOW_LOG",
    "TEXT_SHELL_VERB_SHOW_LOG_DESC",
    "TEXT_SHELL_VERB_SHOW_LOG_HELP",
    "TEXT_SHELL_VERB_SHOW_PROGRESS",
    "TEXT_SHELL_VERB_STANDARD_MODE",
    "TEXT_SHELL_VERB_STANDARD_MODE_DESC",
    "TEXT_SHELL_VERB_STANDARD_MODE_HELP",
    "TEXT_SHELL_VERB_START",
    "TEXT_SHELL_VERB_SUPPORT",
    "TEXT_SHELL_VERB_USERMANUAL",
    "TEXT_SHELL_VIEW_ADVANCED_GROUP",
    "TEXT_SHELL_VIEW_MAIN_GROUP",
    "TEXT_SHELL_VIEW_MYCOMPUTER_GROUP",
    "TEXT_SHELL_VIEW_TOOLS_GROUP",
};
// FindCatalogText searches by lower bound: the names must stay strictly ascending by bytes.
static_assert(std::ranges::adjacent_find(kKeyNames, std::ranges::greater_equal{}) ==
              kKeyNames.end());

constexpr size_t kHeaderSize = 8;
constexpr size_t kOffsetsSize = 4 * size_t(kCatalogSlots);
constexpr uint32_t kBlockChunk = 64 * 1024;

// Text pointers, null before the first load. Written once before other threads exist.
const uint8_t* g_table[kCatalogSlots];
// The text block of the current load. Deliberately never freed at exit: static destructors
// of other units may still read texts.
std::vector<uint8_t>* g_block = nullptr;

bool Refuse(const char* origin, const std::string& reason) {
  std::fprintf(stderr, "message catalogue %s: %s\n", origin, reason.c_str());
  return false;
}

class DescriptorSource final : public CatalogSource {
 public:
  explicit DescriptorSource(int fd) : fd_(fd) {}
  bool Read(void* buffer, uint32_t length) override {
    return Processor::ReadFully(fd_, buffer, length);
  }

 private:
  int fd_;
};

// Reads the block in chunks, so a text size that the file does not back fails at its end instead
// of claiming the memory up front.
bool ReadBlock(CatalogSource& source, uint32_t size, std::vector<uint8_t>& block) {
  try {
    block.reserve(std::min(size, 16 * kBlockChunk));
    while (block.size() < size) {
      size_t old = block.size();
      uint32_t chunk = std::min<uint32_t>(kBlockChunk, uint32_t(size - old));
      block.resize(old + chunk);
      if (!source.Read(block.data() + old, chunk)) return false;
    }
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

constexpr size_t kNone = SIZE_MAX;

// A slot's text is terminated inside the block exactly when it starts at or before the last
// terminator of its kind, so one backward scan per kind checks every slot.
size_t LastZeroByte(std::span<const uint8_t> block) {
  for (size_t i = block.size(); i-- > 0;)
    if (block[i] == 0) return i;
  return kNone;
}

size_t LastZeroUnit(std::span<const uint8_t> block) {
  for (size_t i = block.size() & ~size_t(1); i >= 2; i -= 2)
    if (block[i - 2] == 0 && block[i - 1] == 0) return i - 2;
  return kNone;
}

// Empty when every offset leads to a terminated text of its slot's kind, else why not.
std::string CheckOffsets(const std::vector<uint32_t>& offsets, std::span<const uint8_t> block) {
  const size_t last_byte = LastZeroByte(block);
  const size_t last_unit = LastZeroUnit(block);
  for (int slot = 0; slot < kCatalogSlots; ++slot) {
    const uint32_t offset = offsets[size_t(slot)];
    const std::string where =
        "slot " + std::to_string(slot) + " at offset " + std::to_string(offset);
    if (offset >= block.size())
      return where + " lies outside the text block of " + std::to_string(block.size()) + " bytes";
    const bool eight_bit = IsEightBitCatalogSlot(slot);
    if (!eight_bit && offset % 2 != 0) return where + " is odd for a UTF-16 text";
    const size_t last = eight_bit ? last_byte : last_unit;
    if (last == kNone || offset > last) return where + " has no terminator in the text block";
  }
  return {};
}

void Install(const std::vector<uint32_t>& offsets, std::vector<uint8_t> block) {
  auto* fresh = new std::vector<uint8_t>(std::move(block));
  for (int slot = 0; slot < kCatalogSlots; ++slot)
    g_table[slot] = fresh->data() + offsets[size_t(slot)];
  delete g_block;
  g_block = fresh;
}

bool Load(CatalogSource& source, const char* origin) {
  uint8_t header[kHeaderSize];
  if (!source.Read(header, kHeaderSize)) return Refuse(origin, "cannot read its header");
  const uint32_t count = Processor::LoadLe<uint32_t>(header);
  const uint32_t text_size = Processor::LoadLe<uint32_t>(header + 4);
  if (count != uint32_t(kCatalogSlots))
    return Refuse(origin, "holds " + std::to_string(count) + " slots instead of " +
                              std::to_string(kCatalogSlots));
  std::vector<uint8_t> raw(kOffsetsSize);
  if (!source.Read(raw.data(), uint32_t(kOffsetsSize)))
    return Refuse(origin, "cannot read its offsets");
  std::vector<uint32_t> offsets(kCatalogSlots);
  for (size_t slot = 0; slot < offsets.size(); ++slot)
    offsets[slot] = Processor::LoadLe<uint32_t>(raw.data() + 4 * slot);
  std::vector<uint8_t> block;
  if (!ReadBlock(source, text_size, block))
    return Refuse(origin, "cannot read its text block of " + std::to_string(text_size) + " bytes");
  std::string damage = CheckOffsets(offsets, block);
  if (!damage.empty()) return Refuse(origin, damage);
  Install(offsets, std::move(block));
  return true;
}

}  // namespace

bool LoadMessageCatalog(CatalogSource& source, const char* origin) { return Load(source, origin); }

bool LoadMessageCatalogFile(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return Refuse(path.c_str(), std::strerror(errno));
  DescriptorSource source(fd);
  bool loaded = Load(source, path.c_str());
  ::close(fd);
  return loaded;
}

void UnloadMessageCatalog() {
  std::fill(std::begin(g_table), std::end(g_table), nullptr);
  delete g_block;
  g_block = nullptr;
}

const char16_t* CatalogText(int slot) {
  if (slot < 0 || slot >= kCatalogSlots || IsEightBitCatalogSlot(slot)) return nullptr;
  return reinterpret_cast<const char16_t*>(g_table[slot]);
}

const char* CatalogText8(int slot) {
  if (!IsEightBitCatalogSlot(slot)) return nullptr;
  return reinterpret_cast<const char*>(g_table[slot]);
}

const char16_t* FindCatalogText(const char* key) {
  if (!key) return nullptr;
  const std::string_view wanted(key);
  auto found = std::ranges::lower_bound(kKeyNames, wanted);
  if (found == kKeyNames.end() || *found != wanted) return nullptr;
  return CatalogText(int(found - kKeyNames.begin()));
}

std::string_view CatalogKeyName(int slot) {
  if (slot < 0 || slot >= kCatalogKeyCount) return {};
  return kKeyNames[size_t(slot)];
}

int CatalogNumber() {
  const char* text = CatalogText8(kPluralRuleSlot);
  if (!text) return 0;
  while (std::isspace(static_cast<unsigned char>(*text))) ++text;
  const bool negative = *text == '-';
  if (*text == '-' || *text == '+') ++text;
  long long value = 0;
  for (; *text >= '0' && *text <= '9'; ++text)
    value = std::min<long long>(value * 10 + (*text - '0'), 1LL + INT_MAX);
  if (negative) return int(-value);
  return int(std::min<long long>(value, INT_MAX));
}
