#pragma once
// Class records and message maps. Every toolkit class has one static class slot; the record in it
// (name, base, factory, message map) is made during static initialisation by the source file that
// defines the class, and the slot's address is the class's identity. Messages find their handler
// through a per-class selector tree, built from the class's map and its base's tree on the first
// message; a tree is never changed afterwards. Registration runs before main, messages on the GUI
// thread only.

#include <cstddef>
#include <cstdint>
#include <vector>

class FXObject;
class FXClassInfo;

// Answers a message: non-zero when it was handled (for some types the value is the answer).
using FXMessageHandler = int32_t (*)(FXObject* receiver, FXObject* sender, uint32_t selector,
                                     void* data);
using FXObjectFactory = FXObject* (*)();

// Covers the selectors low to high inclusive, compared as unsigned numbers.
struct FXMapEntry {
  uint32_t low;
  uint32_t high;
  FXMessageHandler handler;
};

// One static word per class, constant-initialised, so that records may refer to base slots of
// classes that have not registered yet.
struct FXClassSlot {
  FXClassInfo* record = nullptr;
};

class FXClassInfo {
 public:
  // Makes the class's record in `slot` and enters the slot in the registry. `nameLength` counts
  // the terminating NUL. A name that is already registered stays with its first class.
  static void registerClass(FXClassSlot* slot, const char* name, int32_t nameLength,
                            FXObjectFactory factory, const FXClassSlot* base, const FXMapEntry* map,
                            int32_t entryCount);
  // Frees the record in `slot`; an empty slot is left alone.
  static void releaseClass(FXClassSlot* slot);
  // The slot of the class registered under `name`, or none.
  static const FXClassSlot* findByName(const char* name);
  // True when `slot`'s class is `other` or derives from it; false for no slot.
  static bool isSubClassOf(const FXClassSlot* slot, const FXClassSlot* other);
  // A new object made by the class's factory; none for a class without one. The caller owns it.
  static FXObject* makeInstance(const FXClassSlot* slot);

  const char* getClassName() const { return name; }
  int32_t getClassNameLength() const { return nameLength; }
  const FXClassSlot* getBaseClass() const { return base; }

  // The handler of `selector`, building the selector tree first when needed; none when no range
  // covers it.
  inline FXMessageHandler findHandler(uint32_t selector);

 private:
  struct Range {
    uint32_t low;
    uint32_t high;
    FXMessageHandler handler;
  };

  FXClassInfo(const char* name, int32_t nameLength, FXObjectFactory factory,
              const FXClassSlot* base, const FXMapEntry* map, int32_t entryCount);
  void buildTree();
  void applyEntry(const FXMapEntry& entry);

  const char* name;
  int32_t nameLength;
  const FXClassSlot* base;
  FXObjectFactory factory;
  const FXMapEntry* map;
  int32_t entryCount;
  uint8_t built = 0;
  // Disjoint ranges ordered by their high selector.
  std::vector<Range> tree;
};

// Every message goes through here: inline, and a bisection without branches on the data.
inline FXMessageHandler FXClassInfo::findHandler(uint32_t selector) {
  if (built == 0) [[unlikely]]
    buildTree();
  if (tree.empty()) return nullptr;
  const Range* first = tree.data();
  std::size_t count = tree.size();
  while (count > 1) {
    std::size_t half = count / 2;
    first = first[half - 1].high < selector ? first + half : first;
    count -= half;
  }
  if (first->high < selector) ++first;
  if (first == tree.data() + tree.size() || selector < first->low) return nullptr;
  return first->handler;
}

// Registers a class during static initialisation and releases its record at exit. Defined at
// namespace scope in the source file of the class (see FX_REGISTER_CLASS).
class FXClassRegistration {
 public:
  FXClassRegistration(FXClassSlot* slot, const char* name, int32_t nameLength,
                      FXObjectFactory factory, const FXClassSlot* base, const FXMapEntry* map,
                      int32_t entryCount);
  ~FXClassRegistration();
  FXClassRegistration(const FXClassRegistration&) = delete;
  FXClassRegistration& operator=(const FXClassRegistration&) = delete;

 private:
  FXClassSlot* slot;
};
