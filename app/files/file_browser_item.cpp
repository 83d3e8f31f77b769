#include "app/files/file_browser_item.h"

#include <typeinfo>

#include "app/files/quiet_logon.h"
#include "files/file_error.h"
#include "files/file_object.h"
#include "files/posix_dir.h"

FX_REGISTER_ABSTRACT_CLASS(FXVFileBrowserItem, FXVBrowserItem, nullptr);

namespace {

std::unique_ptr<i_dir> reopen(i_dir* dir, const char16_t* name) {
  return dir != nullptr ? dir->open_dir(name) : nullptr;
}

// A copy's own object of the same directory. The items of one local listing may share their
// folder's object while another thread copies one of them: of that object only the path is read.
std::unique_ptr<i_dir> reopenSelf(i_dir* dir) {
  if (dir != nullptr && typeid(*dir) == typeid(posix_dir))
    return std::make_unique<posix_dir>(static_cast<posix_dir*>(dir)->local_path());
  return reopen(dir, u".");
}

// The directory's last error, cleared.
int32_t takeError(i_dir& dir) {
  int32_t error = dir.last_error;
  dir.last_error = fe_none;
  return error;
}

}  // namespace

FXVFileBrowserItem::FXVFileBrowserItem(i_dir* dir, i_dir::iterator* it)
    : parentDir_(reopen(dir, u".")) {
  takeListedEntry(it);
}

FXVFileBrowserItem::FXVFileBrowserItem(std::shared_ptr<i_dir> listed, i_dir::iterator* it)
    : parentDir_(std::move(listed)) {
  takeListedEntry(it);
}

void FXVFileBrowserItem::takeListedEntry(i_dir::iterator* it) {
  noteParentOrder();
  flags_ = FlagFound;
  if (it == nullptr) return;
  kind_ = it->get_type();
  takeNameAndIdentifier(*it);
  if (it->is_hidden()) flags_ |= FlagHidden;
  if (kind_ < KindDirectory) return;
  if (it->get_class() == 2) flags_ |= FlagDrive;
  if (parentDir_ != nullptr) ownDir_ = parentDir_->open_dir_at(*it);
  if (ownDir_ == nullptr) kind_ = KindFile;
}

FXVFileBrowserItem::FXVFileBrowserItem(i_dir* dir, const FXUnicodeString& name, bool noLookup)
    : parentDir_(reopen(dir, u".")), name_(name) {
  noteParentOrder();
  if (noLookup) flags_ = FlagNotFound;
  if (dir != nullptr && takeError(*dir) == fe_cancelled) flags_ |= FlagNotFound | FlagInaccessible;
}

FXVFileBrowserItem::FXVFileBrowserItem(i_dir* dir, const file_identifier* id)
    : parentDir_(reopen(dir, u".")) {
  noteParentOrder();
  copyIdentifier(id);
  if (identifier_ == nullptr || parentDir_ == nullptr) return;
  QuietLogon quiet;
  std::unique_ptr<i_dir::iterator> entry = parentDir_->iterate_at_id(*identifier_);
  takeError(*parentDir_);
  if (entry == nullptr || entry->last_error != fe_none) return;
  name_ = FXUnicodeString::fromUtf16(entry->get_name());
  takeEntry(*entry);
  flags_ |= FlagFound;
}

FXVFileBrowserItem::FXVFileBrowserItem(i_dir* dir)
    : parentDir_(reopen(dir, u"..")), ownDir_(reopen(dir, u".")) {
  noteParentOrder();
  kind_ = KindDirectory;
  if (dir == nullptr) return;
  std::unique_ptr<i_dir::iterator> self = dir->self_iterator();
  if (self != nullptr && self->last_error == fe_none) {
    kind_ = self->get_type();
    name_ = FXUnicodeString::fromUtf16(self->get_name());
    setIdentifier(self->get_identifier());
    if (kind_ >= KindDirectory && self->get_class() == 2) flags_ |= FlagDrive;
  }
  takeError(*dir);
  flags_ |= FlagFound;
}

FXVFileBrowserItem::FXVFileBrowserItem(const FXVFileBrowserItem& other)
    : FXVBrowserItem(other),
      kind_(other.kind_),
      parentDir_(reopenSelf(other.parentDir_.get())),
      ownDir_(reopenSelf(other.ownDir_.get())),
      name_(other.name_),
      flags_(other.flags_),
      linkTarget_(other.linkTarget_ ? new FXVFileBrowserItem(*other.linkTarget_) : nullptr),
      displayInfo_(other.displayInfo_) {
  noteParentOrder();
  copyIdentifier(other.identifier_);
  // A clone of a local identifier shares its record, and with it the name.
  nameInIdentifier_ = other.nameInIdentifier_ && identifier_ != nullptr;
}

FXVFileBrowserItem::~FXVFileBrowserItem() {
  ownDir_.reset();
  parentDir_.reset();
  dropIdentifier();
  displayInfo_.reset();
  linkTarget_.reset();
}

FXVBrowserItem* FXVFileBrowserItem::clone() const { return new FXVFileBrowserItem(*this); }

bool FXVFileBrowserItem::equals(const FXVBrowserItem* other) const {
  auto* file = dynamic_cast<const FXVFileBrowserItem*>(other);
  return file != nullptr && sameEntry(*this, *file);
}

void FXVFileBrowserItem::takeEntry(i_dir::iterator& entry) const {
  kind_ = entry.get_type();
  setIdentifier(entry.get_identifier());
  if (kind_ >= KindDirectory) {
    if (entry.get_class() == 2) flags_ |= FlagDrive;
    if (parentDir_ != nullptr) ownDir_ = parentDir_->open_dir_at(entry);
    if (ownDir_ == nullptr) kind_ = KindFile;
  }
  if (entry.is_hidden()) flags_ |= FlagHidden;
}

bool FXVFileBrowserItem::lookup() const {
  QuietLogon quiet;
  i_dir* asked = parentDir_ != nullptr ? parentDir_.get() : ownDir_.get();
  if (asked == nullptr) return false;
  std::unique_ptr<i_dir::iterator> entry;
  if (parentDir_ == nullptr) entry = ownDir_->self_iterator();
  else if (identifier_ != nullptr) entry = parentDir_->iterate_at_id(*identifier_);
  else entry = parentDir_->iterate_at(nameText().text());
  int32_t error = takeError(*asked);
  if (entry == nullptr || entry->last_error != fe_none) {
    // A refused logon is not asked again either.
    flags_ |= error == fe_cancelled ? FlagNotFound | FlagInaccessible : FlagNotFound;
    return false;
  }
  takeEntry(*entry);
  flags_ = (flags_ & ~(FlagNotFound | FlagInaccessible)) | FlagFound;
  return true;
}

void FXVFileBrowserItem::refresh() {
  displayInfo_.reset();
  flags_ &= ~(FlagFound | FlagNotFound | FlagInaccessible);
  setIdentifier(nullptr);
  lookup();
}

int32_t FXVFileBrowserItem::kind() const {
  if (kind_ == KindUnknown && (flags_ & FlagNotFound) == 0) lookup();
  if (kind_ != KindLink && kind_ != KindLinkOther) return kind_;
  const FXVFileBrowserItem* target = resolveLink();
  return target != nullptr ? target->kind() : KindFile;
}

const file_identifier* FXVFileBrowserItem::identifier() const {
  if (identifier_ == nullptr && (flags_ & FlagNotFound) == 0) lookup();
  return identifier_;
}

bool FXVFileBrowserItem::exists() const {
  if (flags_ & FlagFound) return true;
  if ((flags_ & FlagNotFound) == 0) lookup();
  return (flags_ & FlagFound) != 0;
}

FXVFileBrowserItem* FXVFileBrowserItem::resolveLink() const {
  if (linkTarget_ != nullptr) return linkTarget_.get();
  if ((flags_ & FlagLinkTried) || parentDir_ == nullptr || identifier_ == nullptr) return nullptr;
  flags_ |= FlagLinkTried;
  QuietLogon quiet;
  std::unique_ptr<i_dir::iterator> entry = parentDir_->iterate_at_id(*identifier_);
  takeError(*parentDir_);
  if (entry == nullptr || entry->last_error != fe_none) return nullptr;
  auto [dir, id] = entry->resolve_link();
  if (dir == nullptr || id == nullptr) return nullptr;
  std::unique_ptr<i_dir::iterator> target = dir->iterate_at_id(*id);
  takeError(*dir);
  if (target == nullptr || target->last_error != fe_none) return nullptr;
  linkTarget_.reset(new FXVFileBrowserItem(dir.get(), target.get()));
  return linkTarget_.get();
}

FXVFileBrowserItem* FXVFileBrowserItem::linkTarget() const {
  int32_t raw = kind_ == KindUnknown ? kind(), kind_ : kind_;
  if (raw != KindLink && raw != KindLinkOther) return const_cast<FXVFileBrowserItem*>(this);
  return resolveLink();
}

const FXVFileBrowserItem* FXVFileBrowserItem::answering() const { return linkTarget(); }

i_dir* FXVFileBrowserItem::getDir() const {
  if (kind_ >= KindDirectory && ownDir_ != nullptr) return ownDir_.get();
  return parentDir_.get();
}

i_dir* FXVFileBrowserItem::targetDir() const {
  const FXVFileBrowserItem* item = answering();
  return item != nullptr ? item->getDir() : nullptr;
}

i_dir* FXVFileBrowserItem::targetParentDir() const {
  const FXVFileBrowserItem* item = answering();
  return item != nullptr ? item->parentDir_.get() : nullptr;
}

FXUnicodeString FXVFileBrowserItem::targetName() const {
  const FXVFileBrowserItem* item = answering();
  return item != nullptr ? item->nameText() : FXUnicodeString();
}

FXUnicodeString FXVFileBrowserItem::text() const { return targetName(); }

FXUnicodeString FXVFileBrowserItem::description() const {
  const FXVFileBrowserItem* item = answering();
  if (item == nullptr) return {};
  if (item->kind_ >= KindDirectory) {
    const char16_t* path = item->ownDir_ ? item->ownDir_->get_path() : nullptr;
    return path != nullptr ? FXUnicodeString::fromUtf16(path) : FXUnicodeString();
  }
  const char16_t* path = item->parentDir_ ? item->parentDir_->get_path() : nullptr;
  if (path == nullptr) return {};
  return FXUnicodeString::concat(FXUnicodeString::fromUtf16(path), item->nameText());
}

bool FXVFileBrowserItem::isSeparator(char16_t unit) const {
  i_dir* dir = targetDir();
  return dir != nullptr && dir->is_separator(unit);
}

bool FXVFileBrowserItem::isDriveEntry() const {
  return kind_ >= KindDirectory && (flags_ & FlagDrive) != 0;
}

std::u16string_view FXVFileBrowserItem::extensionOf(const FXUnicodeString& name) {
  std::u16string_view units(name.array(), size_t(name.length()));
  const size_t dot = units.rfind(u'.');
  if (dot == std::u16string_view::npos) return {};
  if (dot == 0) return std::u16string_view(units.data(), 0);
  return units.substr(dot);
}

FXUnicodeString FXVFileBrowserItem::extension() const {
  const FXUnicodeString name = targetName();
  std::u16string_view units = extensionOf(name);
  if (units.data() == nullptr) return FXUnicodeString::fromUtf16(u".");
  return FXUnicodeString::fromUtf16N(units.data(), int32_t(units.size()));
}

int32_t FXVFileBrowserItem::mediaKind() const {
  i_dir* dir = targetDir();
  return dir != nullptr ? dir->kind() : KindPlainDir;
}

std::pair<bool, int32_t> FXVFileBrowserItem::removableMedia() const {
  int32_t media = mediaKind();
  bool removable = media == KindFloppy || media == KindRemovable || media == KindCdrom ||
                   media == KindRecorder;
  return {removable, media};
}

bool FXVFileBrowserItem::isOpticalDrive() const {
  int32_t own = kind();
  if (own == KindCdrom || own == KindRecorder) return true;
  int32_t media = mediaKind();
  return media == KindCdrom || media == KindRecorder;
}

std::unique_ptr<i_dir::iterator> FXVFileBrowserItem::openChildIterator() const {
  if (ownDir_ == nullptr || (flags_ & FlagInaccessible)) return nullptr;
  std::unique_ptr<i_dir::iterator> children = ownDir_->iterate();
  if (children != nullptr && (children->last_error == fe_none ||
                              children->last_error == fe_end_of_data))
    return children;
  int32_t error = takeError(*ownDir_);
  if (children != nullptr && error == fe_none) error = children->last_error;
  if (error == fe_cancelled) flags_ |= FlagInaccessible;
  return nullptr;
}

std::unique_ptr<rio_file> FXVFileBrowserItem::openReadWrite() const {
  const FXVFileBrowserItem* item = answering();
  if (item == nullptr || !isPlainFile() || item->parentDir_ == nullptr) return nullptr;
  std::unique_ptr<i_dir> self = item->parentDir_->open_self();
  auto* writable = dynamic_cast<rio_dir*>(self.get());
  return writable != nullptr ? writable->open_read_write(item->nameText().text()) : nullptr;
}

std::unique_ptr<o_file> FXVFileBrowserItem::createFile() const {
  const FXVFileBrowserItem* item = answering();
  if (item == nullptr || !isPlainFile() || item->parentDir_ == nullptr) return nullptr;
  auto* writable = dynamic_cast<o_dir*>(item->parentDir_.get());
  if (writable == nullptr) return nullptr;
  return writable->create_file(item->nameText().text(), false, nullptr);
}

void FXVFileBrowserItem::setInaccessible(bool on) {
  if (on) flags_ |= FlagInaccessible;
  else flags_ &= ~FlagInaccessible;
}
