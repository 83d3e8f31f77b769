#include "toolkit/io/dict.h"

#include <unicode/ustring.h>

#include <cstring>
#include <vector>

#include "toolkit/core/diagnostics.h"
#include "toolkit/core/string_hash.h"
#include "toolkit/io/stream.h"

FX_REGISTER_CLASS(FXDict, FXObject, nullptr);

namespace {

constexpr int32_t kDictFirstSize = 4;
constexpr int32_t kDictNeverUsed = -1;
constexpr int32_t kDictRemoved = -2;
// Loaded tables beyond this many slots are bad data, whatever the medium holds.
constexpr int32_t kDictMostLoadedSlots = 1 << 20;

bool isPowerOfTwo(int32_t value) { return value > 0 && (value & (value - 1)) == 0; }

}  // namespace

// The upper-cased units live on the stack for every key of ordinary length. Root-locale rules:
// under a Turkish default locale "width" would become "WİDTH", which Latin-1 settings files
// cannot hold. ASCII keys, nearly all of them, take the direct path.
class FXDict::Key {
 public:
  explicit Key(const FXUnicodeString& key) {
    const char16_t* source = key.array();
    length = key.length();
    if (isAscii(source, length)) {
      upperAscii(room(length + 1), source);
    } else {
      upperRoot(source);
    }
    units[length] = 0;
    hash = int32_t(fxstrhash(units));
  }
  Key(const Key&) = delete;
  Key& operator=(const Key&) = delete;

  bool matches(const FXUnicodeString& stored) const {
    return stored.length() == length &&
           std::memcmp(stored.array(), units, size_t(length) * sizeof(char16_t)) == 0;
  }
  FXUnicodeString text() const { return FXUnicodeString::fromUtf16N(units, length); }

  int32_t length;
  int32_t hash;

 private:
  static bool isAscii(const char16_t* source, int32_t count) {
    char16_t any = 0;
    for (int32_t i = 0; i < count; ++i) any |= source[i];
    return any < 0x80;
  }
  void upperAscii(char16_t* target, const char16_t* source) const {
    for (int32_t i = 0; i < length; ++i) {
      const char16_t unit = source[i];
      target[i] = unit >= u'a' && unit <= u'z' ? char16_t(unit - 0x20) : unit;
    }
  }
  void upperRoot(const char16_t* source) {
    UErrorCode status = U_ZERO_ERROR;
    int32_t made = u_strToUpper(room(length + 1), capacity, source, length, "", &status);
    if (status == U_BUFFER_OVERFLOW_ERROR || status == U_STRING_NOT_TERMINATED_WARNING) {
      status = U_ZERO_ERROR;
      made = u_strToUpper(room(made + 1), capacity, source, length, "", &status);
    }
    length = U_SUCCESS(status) ? made : 0;
  }
  char16_t* room(int32_t needed) {
    if (needed > capacity) {
      heap = std::make_unique<char16_t[]>(size_t(needed));
      units = heap.get();
      capacity = needed;
    }
    return units;
  }

  char16_t local[128];
  std::unique_ptr<char16_t[]> heap;
  char16_t* units = local;
  int32_t capacity = int32_t(std::size(local));
};

FXDict::FXDict() : table(std::make_unique<Slot[]>(kDictFirstSize)), total(kDictFirstSize) {}

FXDict::~FXDict() { clearTable(); }

void* FXDict::storeData(const void* data) { return const_cast<void*>(data); }

void FXDict::discardData(void*) {}

// Double hashing over a power-of-two table: the odd step reaches every slot. Removed slots are
// passed over, and the first of them is where a new entry goes.
FXDict::Probe FXDict::probe(const Key& key) const {
  Probe result;
  const uint32_t hash = uint32_t(key.hash);
  const uint32_t mask = uint32_t(total) - 1;
  const uint32_t step = ((hash * 17u) % mask) | 1u;
  uint32_t slot = (hash * 13u) & mask;
  for (int32_t visited = 0; visited < total; ++visited, slot = (slot + step) & mask) {
    const Slot& entry = table[slot];
    if (entry.hash == kDictNeverUsed) {
      if (result.free < 0) result.free = int32_t(slot);
      break;
    }
    if (entry.hash == kDictRemoved) {
      if (result.free < 0) result.free = int32_t(slot);
    } else if (entry.hash == key.hash && key.matches(entry.key)) {
      result.found = int32_t(slot);
      break;
    }
  }
  return result;
}

void* FXDict::insert(const FXUnicodeString& key, const void* data, bool mark) {
  return enter("insert", key, data, mark, false);
}

void* FXDict::replace(const FXUnicodeString& key, const void* data, bool mark) {
  return enter("replace", key, data, mark, true);
}

void* FXDict::enter(const char* operation, const FXUnicodeString& key, const void* data,
                    bool mark, bool replacing) {
  if (key.empty()) fxfatal("FXDict::%s: NULL key argument.\n", operation);
  if (total == 0) resize(kDictFirstSize);
  const Key upper(key);
  const Probe place = probe(upper);
  if (place.found >= 0) {
    Slot& entry = table[place.found];
    if (!replacing || entry.mark > mark) return entry.data;
    discardData(entry.data);
    entry.data = storeData(data);
    entry.mark = mark;
    return entry.data;
  }
  Slot& entry = table[place.free];
  entry.key = upper.text();
  entry.data = storeData(data);
  entry.hash = upper.hash;
  entry.mark = mark;
  void* kept = entry.data;
  ++number;
  if (int64_t(number) * 100 >= int64_t(total) * 80) resize(number);
  return kept;
}

void* FXDict::remove(const FXUnicodeString& key) {
  if (key.empty()) fxfatal("FXDict::remove: NULL key argument.\n");
  if (number == 0) return nullptr;
  const Probe place = probe(Key(key));
  if (place.found < 0) return nullptr;
  Slot& entry = table[place.found];
  entry.hash = kDictRemoved;
  entry.mark = false;
  entry.key = FXUnicodeString();
  discardData(entry.data);
  entry.data = nullptr;
  --number;
  if (int64_t(total) * 10 >= int64_t(number) * 100) resize(number);
  return nullptr;
}

void* FXDict::find(const FXUnicodeString& key) const {
  if (key.empty()) fxfatal("FXDict::find: NULL key argument.\n");
  if (number == 0) return nullptr;
  const Probe place = probe(Key(key));
  return place.found >= 0 ? table[place.found].data : nullptr;
}

int32_t FXDict::firstUsed() const { return nextUsed(-1); }

int32_t FXDict::lastUsed() const { return prevUsed(total); }

int32_t FXDict::nextUsed(int32_t slot) const {
  for (++slot; slot < total; ++slot) {
    if (table[slot].hash >= 0) return slot;
  }
  return total;
}

int32_t FXDict::prevUsed(int32_t slot) const {
  for (--slot; slot >= 0; --slot) {
    if (table[slot].hash >= 0) return slot;
  }
  return -1;
}

void FXDict::resize(int32_t count) {
  if (count < kDictFirstSize) count = kDictFirstSize;
  int32_t size = total < kDictFirstSize ? kDictFirstSize : total;
  while (size / 4 > count) size /= 2;
  while (size / 2 < count) size *= 2;
  if (size == total) return;
  std::unique_ptr<Slot[]> old = std::move(table);
  const int32_t oldTotal = total;
  table = std::make_unique<Slot[]>(size_t(size));
  total = size;
  for (int32_t i = 0; i < oldTotal; ++i) {
    if (old[i].hash >= 0) placeMoved(old[i]);
  }
}

// An entry of the old table into the first never-used slot of its probe sequence.
void FXDict::placeMoved(Slot& moved) {
  const uint32_t hash = uint32_t(moved.hash);
  const uint32_t mask = uint32_t(total) - 1;
  const uint32_t step = ((hash * 17u) % mask) | 1u;
  uint32_t slot = (hash * 13u) & mask;
  while (table[slot].hash != kDictNeverUsed) slot = (slot + step) & mask;
  table[slot] = std::move(moved);
}

void FXDict::clearTable() {
  for (int32_t i = 0; i < total; ++i) {
    if (table[i].hash >= 0) discardData(table[i].data);
  }
  table.reset();
  total = 0;
  number = 0;
}

void FXDict::save(FXStream& stream) const {
  stream.save32(total);
  stream.save32(number);
  for (int32_t i = 0; i < total; ++i) {
    const Slot& slot = table[i];
    stream.save32(slot.hash);
    if (slot.hash < 0) continue;
    stream.save32(slot.key.length());
    stream.save8(uint8_t(slot.mark));
    stream.save16(slot.key.array(), uint32_t(slot.key.length()));
  }
}

// Every number read is checked before it sizes anything: the slot count is a power of two within
// the limit and fits the bytes that remain (4 bytes a slot at least), the used count leaves the
// table under its growth point, and each key fits the bytes that remain.
void FXDict::load(FXStream& stream) {
  int32_t slots = 0;
  int32_t used = 0;
  stream.load32(slots);
  stream.load32(used);
  if (stream.status() != StreamGood) return;
  if (!isPowerOfTwo(slots) || slots < kDictFirstSize || slots > kDictMostLoadedSlots ||
      used < 0 || int64_t(used) * 100 >= int64_t(slots) * 80) {
    stream.setError(StreamBadFormat);
    return;
  }
  if (uint64_t(slots) * 4 > stream.bytesLeft()) {
    stream.setError(StreamShortRead);
    return;
  }
  auto loaded = std::make_unique<Slot[]>(size_t(slots));
  int32_t counted = 0;
  for (int32_t i = 0; i < slots; ++i) {
    if (!loadSlot(stream, loaded[i])) return;
    if (loaded[i].hash >= 0) ++counted;
  }
  if (counted != used) {
    stream.setError(StreamBadFormat);
    return;
  }
  clearTable();
  table = std::move(loaded);
  total = slots;
  number = used;
}

bool FXDict::loadSlot(FXStream& stream, Slot& slot) {
  int32_t hash = 0;
  stream.load32(hash);
  if (stream.status() != StreamGood) return false;
  if (hash == kDictNeverUsed || hash == kDictRemoved) {
    slot.hash = hash;
    return true;
  }
  if (hash < 0 || hash > 0x0FFFFFFF) {
    stream.setError(StreamBadFormat);
    return false;
  }
  uint32_t length = 0;
  uint8_t mark = 0;
  stream.load32(length);
  stream.load8(mark);
  if (stream.status() != StreamGood) return false;
  if (length == 0 || length > uint32_t(INT32_MAX)) {
    stream.setError(StreamBadFormat);
    return false;
  }
  if (uint64_t(length) * sizeof(char16_t) > stream.bytesLeft()) {
    stream.setError(StreamShortRead);
    return false;
  }
  std::vector<char16_t> units(length);
  stream.load16(units.data(), length);
  if (stream.status() != StreamGood) return false;
  slot.key = FXUnicodeString::fromUtf16N(units.data(), int32_t(length));
  slot.hash = hash;
  slot.mark = mark != 0;
  return true;
}
