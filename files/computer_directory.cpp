#include "files/computer_directory.h"

#include <unicode/unistr.h>

#include "files/name_converter.h"

namespace {

constexpr size_t kDriveRootLength = 3;  // "X:\"

bool IsDriveLetter(char16_t c) { return c >= u'A' && c <= u'Z'; }

// A letter in either case followed by ':' and nothing more; the letter upper-cased, else 0.
char16_t LetterName(const char16_t* name, bool either_case) {
  if (!name || !name[0] || name[1] != u':' || name[2]) return 0;
  char16_t letter = name[0];
  if (either_case && letter >= u'a' && letter <= u'z') letter = char16_t(letter - 32);
  return IsDriveLetter(letter) ? letter : 0;
}

MountManager::DriveHandler* LetterHandler(char16_t letter) {
  MountManager* manager = MountManager::Instance();
  return manager ? manager->HandlerOf(letter) : nullptr;
}

std::u16string Upcased(const char16_t* text) {
  icu::UnicodeString name(text);
  UpcaseName(name);
  return std::u16string(name.getBuffer(), size_t(name.length()));
}

}  // namespace

MountManager::DriveHandler* MountManager::Directory::SplitDrive(std::u16string& path) {
  if (path.size() <= 2 || !IsDriveLetter(path[0]) || path[1] != u':' || path[2] != u'\\' ||
      !MountManager::Instance()) {
    return nullptr;
  }
  DriveHandler* handler = LetterHandler(path[0]);
  path.erase(0, 2);
  return handler;
}

std::unique_ptr<rio_dir> MountManager::Directory::OpenSelf() {
  last_error = fe_cannot_open;
  std::u16string rest = path();
  DriveHandler* handler = SplitDrive(rest);
  if (!handler) return nullptr;
  std::unique_ptr<rio_dir> drive = handler->OpenDirectory(rest);
  if (drive) last_error = fe_none;
  return drive;
}

std::unique_ptr<rio_dir> MountManager::Directory::OpenParent(const char16_t* name,
                                                             std::u16string& leaf) {
  last_error = fe_cannot_open;
  std::u16string full;
  if (!name || !ResolveName(full, name) || full.size() <= 4) return nullptr;
  size_t slash = full.rfind(u'\\', full.size() - 2);
  if (slash == std::u16string::npos) return nullptr;
  leaf = full.substr(slash + 1, full.size() - 2 - slash);
  std::u16string directory = full.substr(0, slash + 1);
  DriveHandler* handler = SplitDrive(directory);
  if (!handler) return nullptr;
  std::unique_ptr<rio_dir> drive = handler->OpenDirectory(directory);
  if (drive) last_error = fe_none;
  return drive;
}

template <class Result, class Call>
Result MountManager::Directory::Forward(std::unique_ptr<rio_dir> drive, Result failure, Call&& call,
                                        int32_t translate_7) {
  if (!drive) {
    // A drive side that names its own failure (a share whose logon was refused) keeps it.
    if (last_error == fe_none || last_error == fe_cannot_open) last_error = translate_7;
    return failure;
  }
  Result result = call(*drive);
  last_error = drive->last_error == fe_cannot_open ? translate_7 : drive->last_error;
  drive->last_error = fe_none;
  return result;
}

template <class Result, class Call>
Result MountManager::Directory::ForwardNamed(const char16_t* name, Result failure, Call&& call,
                                             int32_t translate_7) {
  std::u16string leaf;
  std::unique_ptr<rio_dir> drive = OpenParent(name, leaf);
  return Forward(
      std::move(drive), std::move(failure),
      [&](rio_dir& parent) { return call(parent, leaf.c_str()); }, translate_7);
}

std::unique_ptr<si_file> MountManager::Directory::open_file(const char16_t* name, bool share) {
  return ForwardNamed(name, std::unique_ptr<si_file>(), [&](rio_dir& drive, const char16_t* leaf) {
    return drive.open_file(leaf, share);
  });
}

std::unique_ptr<o_file> MountManager::Directory::open_write(const char16_t* name) {
  return ForwardNamed(name, std::unique_ptr<o_file>(),
                      [&](rio_dir& drive, const char16_t* leaf) { return drive.open_write(leaf); });
}

std::unique_ptr<rio_file> MountManager::Directory::open_read_write(const char16_t* name) {
  return ForwardNamed(name, std::unique_ptr<rio_file>(), [&](rio_dir& drive, const char16_t* leaf) {
    return drive.open_read_write(leaf);
  });
}

std::unique_ptr<si_file> MountManager::Directory::open_file_at(iterator& at, bool share) {
  return Forward(OpenSelf(), std::unique_ptr<si_file>(),
                 [&](rio_dir& drive) { return drive.open_file_at(at, share); });
}

std::unique_ptr<si_file> MountManager::Directory::open_file_by_id(const file_identifier& id,
                                                                  bool share) {
  return Forward(OpenSelf(), std::unique_ptr<si_file>(),
                 [&](rio_dir& drive) { return drive.open_file_by_id(id, share); });
}

std::unique_ptr<ro_file> MountManager::Directory::open_write_at(iterator& at) {
  return Forward(OpenSelf(), std::unique_ptr<ro_file>(),
                 [&](rio_dir& drive) { return drive.open_write_at(at); });
}

std::unique_ptr<ro_file> MountManager::Directory::open_write_by_id(const file_identifier& id) {
  return Forward(OpenSelf(), std::unique_ptr<ro_file>(),
                 [&](rio_dir& drive) { return drive.open_write_by_id(id); });
}

std::unique_ptr<rio_file> MountManager::Directory::open_read_write_at(iterator& at) {
  return Forward(OpenSelf(), std::unique_ptr<rio_file>(),
                 [&](rio_dir& drive) { return drive.open_read_write_at(at); });
}

std::unique_ptr<rio_file> MountManager::Directory::open_read_write_by_id(
    const file_identifier& id) {
  return Forward(OpenSelf(), std::unique_ptr<rio_file>(),
                 [&](rio_dir& drive) { return drive.open_read_write_by_id(id); });
}

std::unique_ptr<i_dir> MountManager::Directory::open_dir(const char16_t* name) {
  std::u16string full;
  if (!name || !ResolveName(full, name) || (!full.empty() && !IsDriveLetter(full[0]))) {
    last_error = fe_cannot_open;
    return nullptr;
  }
  last_error = fe_none;
  return std::make_unique<Directory>(std::move(full));
}

std::unique_ptr<i_dir> MountManager::Directory::open_dir_at(iterator& at) {
  const char16_t* name = at.last_error ? nullptr : at.get_name();
  if (!name) {
    last_error = fe_cannot_open;
    return nullptr;
  }
  return open_dir(name);
}

std::unique_ptr<i_dir> MountManager::Directory::open_special(int32_t kind) {
  MountManager* manager = MountManager::Instance();
  std::unique_ptr<i_dir> special = manager ? manager->MakeRoot(kind) : nullptr;
  last_error = special ? fe_none : fe_not_supported;
  return special;
}

std::unique_ptr<i_dir::iterator> MountManager::Directory::iterate() {
  if (!IsComputer()) {
    return Forward(OpenSelf(), std::unique_ptr<iterator>(),
                   [](rio_dir& drive) { return drive.iterate(); });
  }
  last_error = fe_none;
  auto letters = std::make_unique<LetterIterator>(0);
  letters->next();
  return letters;
}

std::unique_ptr<i_dir::iterator> MountManager::Directory::iterate_at(const char16_t* name) {
  char16_t letter = LetterName(name, true);
  if (IsComputer() && letter && LetterHandler(letter)) {
    last_error = fe_none;
    return std::make_unique<LetterIterator>(letter);
  }
  return Forward(OpenSelf(), std::unique_ptr<iterator>(),
                 [&](rio_dir& drive) { return drive.iterate_at(name); });
}

std::unique_ptr<i_dir::iterator> MountManager::Directory::iterate_at_id(const file_identifier& id) {
  auto* named = dynamic_cast<const the_identifier*>(&id);
  char16_t letter = named ? LetterName(named->name(), false) : 0;
  if (IsComputer() && letter && LetterHandler(letter)) {
    last_error = fe_none;
    return std::make_unique<LetterIterator>(letter);
  }
  return Forward(OpenSelf(), std::unique_ptr<iterator>(),
                 [&](rio_dir& drive) { return drive.iterate_at_id(id); });
}

std::unique_ptr<i_dir::iterator> MountManager::Directory::self_iterator() {
  if (IsComputer()) {
    last_error = fe_none;
    return std::make_unique<windows_dir::root_iterator>();
  }
  if (path().size() == kDriveRootLength && LetterHandler(path()[0])) {
    last_error = fe_none;
    return std::make_unique<LetterIterator>(path()[0]);
  }
  return Forward(OpenSelf(), std::unique_ptr<iterator>(),
                 [](rio_dir& drive) { return drive.self_iterator(); });
}

int32_t MountManager::Directory::compare_dir(i_dir& other) {
  if (&other == this) return 0;
  if (!dynamic_cast<Directory*>(&other) || !other.get_path()) return 2;
  std::u16string mine = Upcased(path().c_str()), theirs = Upcased(other.get_path());
  if (theirs.size() < mine.size() || theirs.compare(0, mine.size(), mine) != 0) return 2;
  return theirs.size() == mine.size() ? 0 : 1;
}

int32_t MountManager::Directory::compare_ids(const file_identifier& a, const file_identifier& b) {
  if (!IsComputer()) {
    return Forward(OpenSelf(), 0, [&](rio_dir& drive) { return drive.compare_ids(a, b); });
  }
  auto* first = dynamic_cast<const the_identifier*>(&a);
  auto* second = dynamic_cast<const the_identifier*>(&b);
  char16_t x = first ? first->name()[0] : 0, y = second ? second->name()[0] : 0;
  last_error = fe_none;
  return x < y ? -1 : x > y ? 1 : 0;
}

int32_t MountManager::Directory::kind() {
  if (IsComputer()) return dk_default;
  DriveHandler* handler = LetterHandler(path()[0]);
  return handler ? handler->Kind() : dk_default;
}

void MountManager::Directory::get_space(uint64_t& total, uint64_t& free, uint64_t& available) {
  total = free = available = 0;
  Forward(OpenSelf(), false, [&](rio_dir& drive) {
    drive.get_space(total, free, available);
    return true;
  });
}

void MountManager::Directory::get_label(char16_t* buffer, uint32_t capacity) {
  if (capacity) buffer[0] = 0;
  if (path().size() != kDriveRootLength) {
    last_error = fe_not_supported;
    return;
  }
  // A drive root whose letter is free has no label to give, as any directory without one.
  Forward(
      OpenSelf(), false,
      [&](rio_dir& drive) {
        drive.get_label(buffer, capacity);
        return true;
      },
      fe_not_supported);
}

void MountManager::Directory::control(control_request* request) {
  std::u16string rest = path();
  if (request->code == files::kGsyp) {
    DriveHandler* handler = SplitDrive(rest);
    if (!handler) {
      last_error = fe_not_supported;
      return;
    }
    static_cast<gsyp_request*>(request)->partition_identity = handler->GetSystemWord();
    last_error = fe_none;
    return;
  }
  if (request->code == files::kDmnt) {
    DriveHandler* handler = SplitDrive(rest);
    last_error = handler ? handler->Dismount() : fe_none;
    return;
  }
  std::unique_ptr<rio_dir> drive = OpenSelf();
  if (!drive) {
    last_error = fe_not_supported;
    return;
  }
  Forward(std::move(drive), false, [&](rio_dir& self) {
    self.control(request);
    return true;
  });
}

std::unique_ptr<o_file> MountManager::Directory::create_file(const char16_t* name, bool share,
                                                             const creation* c) {
  return ForwardNamed(
      name, std::unique_ptr<o_file>(),
      [&](rio_dir& drive, const char16_t* leaf) { return drive.create_file(leaf, share, c); },
      fe_cannot_create);
}

void MountManager::Directory::delete_file(const char16_t* name) {
  ForwardNamed(
      name, false,
      [&](rio_dir& drive, const char16_t* leaf) {
        drive.delete_file(leaf);
        return true;
      },
      fe_cannot_delete);
}

void MountManager::Directory::make_dir(const char16_t* name, const creation* c) {
  ForwardNamed(
      name, false,
      [&](rio_dir& drive, const char16_t* leaf) {
        drive.make_dir(leaf, c);
        return true;
      },
      fe_cannot_create);
}

void MountManager::Directory::remove_dir(const char16_t* name) {
  ForwardNamed(
      name, false,
      [&](rio_dir& drive, const char16_t* leaf) {
        drive.remove_dir(leaf);
        return true;
      },
      fe_cannot_delete);
}

void MountManager::Directory::set_attributes(const char16_t* name, uint32_t attributes) {
  ForwardNamed(name, false, [&](rio_dir& drive, const char16_t* leaf) {
    drive.set_attributes(leaf, attributes);
    return true;
  });
}

void MountManager::Directory::rename(const char16_t* old_name, const char16_t* new_name) {
  std::u16string old_full, new_full;
  if (!old_name || !new_name || !ResolveName(old_full, old_name) ||
      !ResolveName(new_full, new_name) || old_full.size() <= 4 || new_full.size() <= 4) {
    last_error = fe_cannot_rename;
    return;
  }
  old_full.pop_back();
  new_full.pop_back();
  DriveHandler* from = SplitDrive(old_full);
  DriveHandler* to = SplitDrive(new_full);
  // Entries never move between drives.
  last_error = from && from == to ? from->RenameEntry(old_full, new_full) : fe_cannot_rename;
}

MountManager::LetterIterator::LetterIterator(char16_t letter) : name_{letter, u':', 0} {}

void MountManager::LetterIterator::next() {
  if (last_error) return;
  for (char16_t letter = char16_t(name_[0] ? name_[0] + 1 : u'A'); letter <= u'Z'; ++letter) {
    if (LetterHandler(letter)) {
      name_[0] = letter;
      return;
    }
  }
  last_error = fe_end_of_data;
}

std::unique_ptr<file_identifier> MountManager::LetterIterator::get_identifier() {
  if (last_error) return nullptr;
  return std::make_unique<the_identifier>(name_, nullptr, 0);
}

const char16_t* MountManager::LetterIterator::get_name() { return last_error ? nullptr : name_; }

int32_t MountManager::LetterIterator::get_type() {
  DriveHandler* handler = last_error ? nullptr : LetterHandler(name_[0]);
  return handler ? handler->Kind() : dk_default;
}
