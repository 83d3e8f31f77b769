#pragma once
// FXDict: a hash table from texts to untyped data pointers, open addressing with double hashing.
// Keys are compared without regard to case: every key is upper-cased first (ICU's root locale,
// the same in every locale) and kept in that form. Subclasses decide what a stored pointer owns
// through storeData and discardData; a subclass whose discardData frees something must call
// clearTable in its own destructor, as the base's destructor no longer reaches it.
//
// Iteration is by slot: firstUsed, then nextUsed until size(). One thread per dictionary.

#include <cstdint>
#include <memory>

#include "toolkit/core/object.h"
#include "toolkit/text/unicode_string.h"

class FXDict : public FXObject {
  FX_CLASS(FXDict)

 public:
  FXDict();
  ~FXDict() override;
  FXDict(const FXDict&) = delete;
  FXDict& operator=(const FXDict&) = delete;

  // A present key keeps its entry and data (nothing is stored); otherwise a new entry takes
  // storeData(data). Returns the entry's data.
  void* insert(const FXUnicodeString& key, const void* data, bool mark = false);
  // As insert, but a present entry whose mark is not above `mark` has its data discarded and
  // takes storeData(data) and the mark. Returns the entry's data.
  void* replace(const FXUnicodeString& key, const void* data, bool mark = false);
  // Removes the entry, discarding its data; returns null.
  void* remove(const FXUnicodeString& key);
  // The entry's data, or null.
  void* find(const FXUnicodeString& key) const;

  // Slots, and used slots.
  int32_t size() const { return total; }
  int32_t no() const { return number; }
  // Used slot indices; size() (first, next) or -1 (last, previous) when there is none.
  int32_t firstUsed() const;
  int32_t lastUsed() const;
  int32_t nextUsed(int32_t slot) const;
  int32_t prevUsed(int32_t slot) const;
  // A slot's stored key (upper case), data and mark.
  const FXUnicodeString& key(int32_t slot) const { return table[slot].key; }
  void* data(int32_t slot) const { return table[slot].data; }
  bool mark(int32_t slot) const { return table[slot].mark; }

  // Rebuilds the table at the size that suits `count` entries.
  void resize(int32_t count);
  // Discards every entry's data and frees the table.
  void clearTable();

  // Slots, used slots, then each slot's hash and, when used, its key and mark; no data. Loading
  // replaces the entries (with null data) only when the whole table reads back sound.
  void save(FXStream& stream) const override;
  void load(FXStream& stream) override;

 protected:
  // The pointer to keep for the caller's data; the data itself here.
  virtual void* storeData(const void* data);
  // Gives up a kept pointer; nothing here.
  virtual void discardData(void* data);

 private:
  struct Slot {
    FXUnicodeString key;
    void* data = nullptr;
    int32_t hash = -1;  // -1 never used, -2 removed
    bool mark = false;
  };
  // A caller's key in its stored form, with its hash.
  class Key;
  // Where a probe for a key found it, and where a new entry for it would go.
  struct Probe {
    int32_t found = -1;
    int32_t free = -1;
  };

  Probe probe(const Key& key) const;
  void* enter(const char* operation, const FXUnicodeString& key, const void* data, bool mark,
              bool replacing);
  void placeMoved(Slot& slot);
  static bool loadSlot(FXStream& stream, Slot& slot);

  std::unique_ptr<Slot[]> table;
  int32_t total;
  int32_t number = 0;
};
