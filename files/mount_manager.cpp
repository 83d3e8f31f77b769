#include "files/mount_manager.h"

#include "core/scoped_mutex.h"
#include "files/computer_directory.h"

std::atomic<MountManager*> MountManager::instance_{nullptr};

MountManager::MountManager() { instance_.store(this, std::memory_order_release); }

MountManager::~MountManager() {
  delete root_.exchange(nullptr);
  MountManager* self = this;
  instance_.compare_exchange_strong(self, nullptr);
}

void MountManager::UnmountAll() {
  for (auto& slot : handlers_) {
    // A handler's release may give up its own letter, so the slot is emptied first.
    DriveHandler* handler = slot.exchange(nullptr);
    if (handler) {
      for (auto& other : handlers_) {
        DriveHandler* same = handler;
        other.compare_exchange_strong(same, nullptr);
      }
      handler->Release();
    }
  }
}

uint32_t MountManager::FreeLetters() {
  uint32_t mask = 0;
  for (int i = 0; i < kLetters; ++i) {
    if (!handlers_[i].load()) mask |= 1u << i;
  }
  return mask;
}

std::unique_ptr<i_dir> MountManager::MakeRoot(int32_t kind) {
  if (kind != dk_computer) return nullptr;
  return std::make_unique<Directory>(u"");
}

i_dir* MountManager::GetRootDirectory() {
  if (i_dir* root = root_.load()) return root;
  ScopedMutex locked(lock_);
  if (!root_.load()) root_.store(MakeRoot(dk_computer).release());
  return root_.load();
}

MountManager::DriveHandler* MountManager::HandlerOf(char16_t letter) const {
  if (letter < u'A' || letter > u'Z') return nullptr;
  return handlers_[letter - u'A'].load();
}

void MountManager::TakeLetter(DriveHandler* handler, char16_t& held, char16_t letter) {
  MountManager* manager = Instance();
  if (!manager) {
    held = 0;
    return;
  }
  if (held >= u'A' && held <= u'Z') {
    // Another handler may have taken the letter over since: leave its slot alone.
    DriveHandler* self = handler;
    manager->handlers_[held - u'A'].compare_exchange_strong(self, nullptr);
  }
  held = 0;
  if (letter >= u'A' && letter <= u'Z') {
    manager->handlers_[letter - u'A'].store(handler);
    held = letter;
  }
}

int32_t MountManager::DriveHandler::RenameEntry(const std::u16string& old_path,
                                                const std::u16string& new_path) {
  std::unique_ptr<rio_dir> root = OpenDirectory(u"\\");
  if (!root) return fe_cannot_rename;
  root->rename(old_path.c_str(), new_path.c_str());
  int32_t code = root->last_error;
  root->last_error = fe_none;
  return code;
}
