#pragma once
// FXVFileBrowserItem: the browser item of one entry of the file layer (a file, a directory, a
// drive letter, a network place or the computer directory). It copies no entry data: it holds
// directory objects and the entry's identifier of its own and asks the file layer again when it
// needs to know more. Its kind is looked up lazily (once), and a link is resolved once to a
// second item that answers most queries.
//
// An item is used by one thread at a time (the GUI thread, or a worker on its own items); it
// owns every object it holds, and a copy owns objects of its own.

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

#include "appframe/browser/browser_item.h"
#include "files/dir_object.h"
#include "toolkit/text/unicode_string.h"

class rio_file;
class o_file;

class FXVFileBrowserItem : public FXVBrowserItem {
  FX_CLASS(FXVFileBrowserItem)

 public:
  // Entry kinds (the file layer's entry types and directory kinds).
  enum : int32_t {
    KindUnknown = -1,
    KindFile = 0,
    KindCharDevice = 1,
    KindBlockDevice = 2,
    KindFifo = 3,
    KindSocket = 4,
    KindLink = 5,
    KindLinkOther = 6,
    KindDirectory = 128,
    KindFloppy = 129,
    KindRemovable = 130,
    KindFixed = 131,
    KindNetworkDrive = 132,
    KindCdrom = 133,
    KindRecorder = 134,
    KindPlainDir136 = 136,
    KindPlainDir = 137,
    KindComputer = 138,
    KindNetwork = 139,
    KindNetworkGroup = 140,
    KindNetworkComputer = 141,
    KindNetworkShare = 142,
  };
  // State bits.
  enum : uint32_t {
    FlagDrive = 0x01,
    FlagHidden = 0x02,
    FlagFound = 0x04,
    FlagNotFound = 0x08,
    FlagLinkTried = 0x20,
    FlagInaccessible = 0x40,
    FlagRecorder = 0x80,
    FlagTypedLocation = 0x100,
  };

  // What the file browser computes for display.
  struct DisplayInfo {
    FXUnicodeString displayName;
    FXUnicodeString typeText;
  };

  // From the entry the iterator stands on in dir.
  FXVFileBrowserItem(i_dir* dir, i_dir::iterator* it);
  // The same with the directory object that lists it, shared: the items one listing makes share
  // it on the listing's thread. Copies open a directory of their own, so a copy may go to another
  // thread.
  FXVFileBrowserItem(std::shared_ptr<i_dir> listed, i_dir::iterator* it);
  // By name, not looked up yet; noLookup keeps it that way.
  FXVFileBrowserItem(i_dir* dir, const FXUnicodeString& name, bool noLookup);
  // By identifier, looked up at once.
  FXVFileBrowserItem(i_dir* dir, const file_identifier* id);
  // The item of a directory itself.
  explicit FXVFileBrowserItem(i_dir* dir);
  FXVFileBrowserItem(const FXVFileBrowserItem& other);
  FXVFileBrowserItem& operator=(const FXVFileBrowserItem&) = delete;
  ~FXVFileBrowserItem() override;

  // The browser item's operations: text, description (the full path), compare, equals, clone.
  FXUnicodeString getName() const override { return text(); }
  FXUnicodeString getPath() const override { return description(); }
  int32_t getKind() const override { return kind(); }
  int32_t relation(const FXVBrowserItem* other) const override { return compare(other); }
  bool equals(const FXVBrowserItem* other) const override;
  FXVBrowserItem* clone() const override;
  // Looked up, through links: a link to a directory is a container.
  bool isContainer() const override { return kind() >= KindDirectory; }
  void invalidate() override { refresh(); }

  virtual FXUnicodeString text() const;
  virtual FXUnicodeString description() const;
  // 0 unrelated, 1 the same entry, 2 this item contains the other.
  virtual int32_t compare(const FXVBrowserItem* other) const;
  // The raw kind, without looking up or following links.
  virtual bool isContainerKind() const { return kind_ >= KindDirectory; }
  virtual bool isSeparator(char16_t unit) const;
  virtual bool isDriveEntry() const;
  virtual void refresh();
  // Kinds 5 and 6: the target's item (null when it cannot be resolved); else this item.
  virtual FXVFileBrowserItem* linkTarget() const;

  i_dir* getDir() const;
  i_dir* targetDir() const;
  i_dir* targetParentDir() const;
  FXUnicodeString targetName() const;
  int32_t kind() const;
  const file_identifier* identifier() const;
  bool isPlainFile() const { return kind() == KindFile; }
  bool isDirectory() const { return kind() == KindDirectory; }
  bool exists() const;
  FXUnicodeString extension() const;
  // The units of extension() inside name, without a text of their own: from the last dot to the
  // end; empty when the name starts with its only dot; null data when it has no dot (extension()
  // then answers ".").
  static std::u16string_view extensionOf(const FXUnicodeString& name);
  int32_t mediaKind() const;
  std::pair<bool, int32_t> removableMedia() const;
  bool isOpticalDrive() const;
  std::unique_ptr<i_dir::iterator> openChildIterator() const;
  std::unique_ptr<rio_file> openReadWrite() const;
  std::unique_ptr<o_file> createFile() const;
  void setInaccessible(bool on);
  static bool sameEntry(const FXVFileBrowserItem& a, const FXVFileBrowserItem& b);
  // The parent directory's compare_ids of the two identifiers, answered from keys prepared once
  // per identifier where that directory orders identifiers by their key bytes (local folders):
  // views sort with it on every comparison. False when the file layer has to be asked.
  bool compareIdsByKey(const FXVFileBrowserItem& other, int32_t& result) const;
  // Whether compareIdsByKey answers for this item against any other such item, and the first
  // bytes of its key as a number that orders like compareIdsByKey where the numbers differ.
  bool ordersByKey() const { return parentOrdersKeys_ && identifier_ != nullptr; }
  uint64_t orderPrefix() const { return orderPrefix_; }

  // Raw state, for the browser and the tests.
  int32_t rawKind() const { return kind_; }
  uint32_t getFlags() const { return flags_; }
  void setFlags(uint32_t flags) { flags_ = flags; }
  i_dir* getParentDir() const { return parentDir_.get(); }
  i_dir* getOwnDir() const { return ownDir_.get(); }
  const FXUnicodeString& rawName() const { return nameText(); }
  DisplayInfo* getDisplayInfo() const { return displayInfo_ ? &*displayInfo_ : nullptr; }
  void setDisplayInfo(DisplayInfo info) const { displayInfo_ = std::move(info); }

 protected:
  // For items that find their entry themselves (a recorder's drive): the looked-up state set
  // directly, so no lookup by name follows.
  void setRawKind(int32_t kind) const { kind_ = kind; }
  void setOwnDir(std::unique_ptr<i_dir> dir) { ownDir_ = std::move(dir); }
  void dropParentDir() { parentDir_.reset(); }
  void setEntryIdentifier(const file_identifier* id) const { copyIdentifier(id); }

 private:
  // Kind, identifier, own directory and flags from the entry it stands on.
  void takeEntry(i_dir::iterator& entry) const;
  // The entry constructors' part after the parent directory.
  void takeListedEntry(i_dir::iterator* it);
  // The entry's name and identifier; the name stays in a local identifier until it is asked for.
  void takeNameAndIdentifier(i_dir::iterator& entry);
  // The name, made from the identifier on first use.
  const FXUnicodeString& nameText() const;
  bool lookup() const;
  FXVFileBrowserItem* resolveLink() const;
  // Answers for the link target: this item, its target, or null when unresolved.
  const FXVFileBrowserItem* answering() const;
  // Every change of the identifier goes through here, so the order key follows it.
  void setIdentifier(std::unique_ptr<file_identifier> id) const;
  // The same with a copy of id (null: none).
  void copyIdentifier(const file_identifier* id) const;
  // Releases the identifier, in the item or on the heap.
  void dropIdentifier() const;
  // The order key of the identifier just set.
  void noteOrderKey() const;
  // The storage of a local identifier inside the item.
  the_identifier* localIdentifier() const;
  // The key text that compareIdsByKey compares (empty without a local key).
  std::string_view orderKeyText() const;
  // Whether parentDir orders identifiers as compareIdsByKey does.
  void noteParentOrder();

  // The lookup fills these in lazily; they describe the same entry before and after.
  // Members are packed so that an item stays within the allocator's small, fast sizes.
  mutable int32_t kind_ = KindUnknown;
  mutable uint32_t orderKeyLength_ = 0;
  // The first 8 bytes of the identifier's key text as the local directory orders it, big-endian
  // and zero-padded: they decide most comparisons without touching the text.
  mutable uint64_t orderPrefix_ = 0;
  mutable std::shared_ptr<i_dir> parentDir_;
  mutable std::unique_ptr<i_dir> ownDir_;
  mutable FXUnicodeString name_;
  mutable uint32_t flags_ = 0;
  bool parentOrdersKeys_ : 1 = false;
  // name_ is not made yet: the name is the_identifier's in identifier_.
  mutable bool nameInIdentifier_ : 1 = false;
  // identifier_ is a the_identifier, whose key is the order key text.
  mutable bool keyInIdentifier_ : 1 = false;
  // identifier_ lives in localId_.
  mutable bool idInItem_ : 1 = false;
  // The identifier: null, a local identifier held in localId_ (a listing makes one per entry,
  // spared a heap object of its own), or another identifier on the heap.
  mutable file_identifier* identifier_ = nullptr;
  alignas(the_identifier) mutable unsigned char localId_[sizeof(the_identifier)];
  mutable std::unique_ptr<FXVFileBrowserItem> linkTarget_;
  // Inside the item: a listing fills one for every entry.
  mutable std::optional<DisplayInfo> displayInfo_;
};
