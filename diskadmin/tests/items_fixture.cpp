#include "diskadmin/tests/items_fixture.h"

#include <algorithm>
#include <utility>

#include "core/message_catalogue.h"
#include "core/size_formats.h"
#include "disk/fs_kind.h"
#include "toolkit/text/unicode_string.h"

namespace datest {
namespace {

constexpr int kMarker = 139;
constexpr int kSettingCommands[] = {34, 36, 42, 50, 126, 133, 134, 137};

bool isSetting(int code) {
  return std::find(std::begin(kSettingCommands), std::end(kSettingCommands), code) !=
         std::end(kSettingCommands);
}

const intptr_t* find(const Answers& answers, int id) {
  auto found = answers.find(id);
  return found == answers.end() ? nullptr : &found->second;
}

}  // namespace

ModelHolder makeHolder(intptr_t object, intptr_t handle, uint32_t start, uint32_t size,
                       Answers answers) {
  ModelHolder made;
  made.object = object;
  made.handle = handle;
  made.start = start;
  made.size = size;
  made.answers = std::move(answers);
  return made;
}

ModelDisk* ModelEngine::currentDisk() {
  for (ModelDisk& disk : disks)
    if (disk.handle == settings[42]) return &disk;
  return nullptr;
}

ModelHolder* ModelEngine::currentHolder() {
  if (settings[50] == 0) return nullptr;
  for (ModelDisk& disk : disks)
    for (ModelHolder& holder : disk.holders)
      if (holder.object == settings[50]) return &holder;
  return nullptr;
}

void ModelEngine::select(intptr_t disk, intptr_t object) {
  settings[42] = disk;
  settings[50] = object;
}

void ModelEngine::pop(int setting) {
  while (!stack_.empty()) {
    auto [code, value] = stack_.back();
    stack_.pop_back();
    if (code == kMarker) {
      if (setting == kMarker) return;
      continue;
    }
    settings[code] = value;
    if (code == setting) return;
  }
}

void ModelEngine::step() {
  ModelDisk* disk = currentDisk();
  if (disk == nullptr || disk->holders.empty()) {
    settings[50] = 0;
    return;
  }
  auto& holders = disk->holders;
  auto at = std::find_if(holders.begin(), holders.end(),
                         [this](const ModelHolder& h) { return h.object == settings[50]; });
  if (settings[50] == 0)
    settings[50] = holders.front().object;
  else
    settings[50] = at == holders.end() || at + 1 == holders.end() ? 0 : (at + 1)->object;
}

int ModelEngine::Command(int code, intptr_t value) {
  int answer = ScriptedEngine::Command(code, value);
  if (code == 60) stack_.emplace_back(int(value), value == kMarker ? 0 : settings[int(value)]);
  if (code == 59) pop(int(value));
  if (isSetting(code)) settings[code] = value;
  if (code == 16) step();
  if (code == 51) {
    settings[50] = 0;
    for (ModelDisk& disk : disks)
      for (ModelHolder& holder : disk.holders)
        if (value != 0 && holder.handle == value) select(disk.handle, holder.object);
  }
  if (code == 48) {
    settings[50] = 0;
    if (ModelDisk* disk = currentDisk())
      for (ModelHolder& holder : disk->holders)
        if (value >= holder.start && value - holder.start < holder.size)
          settings[50] = holder.object;
  }
  return answer;
}

intptr_t ModelEngine::Query(int id) {
  switch (id) {
    case 36:
    case 42:
    case 50:
    case 126:
    case 133:
    case 134:
    case 137:
      return settings[id];
    case 74:
      return computer.count(74) != 0 ? computer[74] : settings[42];
    default:
      break;
  }
  if (ModelHolder* holder = currentHolder()) {
    if (id == 51) return holder->handle;
    if (id == 76) return holder->start;
    if (id == 93) return holder->size;
    int key = int(settings[134]) * 2 + (settings[126] != 0 ? 1 : 0);
    if (id == 54 && holder->letters.count(key)) return holder->letters[key];
    if (settings[126] != 0)
      if (const intptr_t* answer = find(holder->before, id)) return *answer;
    if (const intptr_t* answer = find(holder->answers, id)) return *answer;
  }
  if (ModelDisk* disk = currentDisk())
    if (const intptr_t* answer = find(disk->answers, id)) return *answer;
  if (const intptr_t* answer = find(computer, id)) return *answer;
  return ScriptedEngine::Query(id);
}

void TextsTest::SetUpTestSuite() { ASSERT_TRUE(LoadMessageCatalogFile(VELMORA_MESSAGE_CATALOGUE)); }

void TextsTest::SetUp() {
  ASSERT_TRUE(Processor::InitSizeFormats());
  // The type-byte rules of the resizable kinds answer only once the processors are registered.
  resize_enabled = 1;
}

void TextsTest::TearDown() {
  resize_enabled = 0;
  Processor::FreeSizeFormats();
}

std::u16string catalogueUnits(int slot) {
  const char16_t* text = CatalogText(slot);
  return text != nullptr ? std::u16string(text) : std::u16string();
}

std::u16string units(const FXUnicodeString& text) {
  return std::u16string(text.array() ? text.array() : u"", size_t(text.length()));
}

}  // namespace datest
