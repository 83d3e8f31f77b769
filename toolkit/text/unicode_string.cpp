#include "toolkit/text/unicode_string.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <utility>

#include "core/block_pool.h"
#include "toolkit/text/unicode_string_module.h"

namespace {

// Storage for the empty record's text: constant-initialised, so that its address is fixed before
// any dynamic initialiser runs; the text itself is made by the module's start-up step.
union EmptyText {
  constexpr EmptyText() : unused(0) {}
  ~EmptyText() {}
  char unused;
  icu::UnicodeString text;
};
constinit EmptyText emptyText;

constexpr char16_t kNoUnits[1] = {0};

// Records are made and dropped on every thread, a large folder's listing makes one per entry
// name: they come from one pool for all threads rather than the general heap. Trivially
// destructible, so texts released by static destructors still find it.
constinit FXBlockPool recordPool{true};

// A record with its text in the same block: one allocation per text made, and a read of the text
// follows the record's pointer into memory already at hand. Every record but the empty one is one.
struct RecordBlock : FXUnicodeStringData {
  template <typename... Args>
  explicit RecordBlock(Args&&... args)
      : FXUnicodeStringData{FXHandleCount(1), &own}, own(std::forward<Args>(args)...) {}
  RecordBlock(const RecordBlock&) = delete;
  RecordBlock& operator=(const RecordBlock&) = delete;
  static void* operator new(std::size_t size) { return recordPool.take(size); }
  static void operator delete(void* block, std::size_t size) noexcept {
    recordPool.give(block, size);
  }

  icu::UnicodeString own;
};

}  // namespace

constinit FXUnicodeStringData FXUnicodeString::emptyRecord{FXHandleCount(1), &emptyText.text};

// Runs the start-up step before every other dynamic initialiser of the program, so that strings
// made by other modules' static objects find the empty text alive; its exit steps run last.
struct FXUnicodeString::StaticInit {
  StaticInit() { initModule(); }
};
__attribute__((init_priority(101))) FXUnicodeString::StaticInit FXUnicodeString::staticInit;

void FXUnicodeString::initModule() {
  static bool started = false;
  if (started) return;
  started = true;
  new (&emptyText.text) icu::UnicodeString();
  emptyRecord.count.reset(1);
  std::atexit(releaseEmpty);
  fxtext::makeStyleFormats();
  std::atexit(releaseFormats);
}

void FXUnicodeString::releaseFormats() { fxtext::releaseStyleFormats(); }

void FXUnicodeString::releaseEmpty() { emptyText.text.~UnicodeString(); }

// Every record but the empty one is a block.
void FXUnicodeString::destroy(FXUnicodeStringData* data) noexcept {
  delete static_cast<RecordBlock*>(data);
}

FXUnicodeStringData* FXUnicodeString::makeRecord(icu::UnicodeString* text) {
  std::unique_ptr<icu::UnicodeString> owned(text);
  return new RecordBlock(std::move(*owned));
}

FXUnicodeString::FXUnicodeString(icu::UnicodeString* text) : data_(makeRecord(text)) {}

void FXUnicodeString::detach(uint32_t flags) {
  FXUnicodeStringData* data = data_;
  if (data == &emptyRecord) {
    data_ = new RecordBlock();
    return;
  }
  if (data->count.load() > 1) {
    data_ = (flags & 1) ? new RecordBlock() : new RecordBlock(*data->text);
    release(data);
    return;
  }
  if (flags & 2) data->text->remove();
}

// Construction.

FXUnicodeString FXUnicodeString::fromUtf16(const char16_t* text) {
  FXUnicodeString result;
  if (text) result.data_ = new RecordBlock(text, -1);
  return result;
}

FXUnicodeString FXUnicodeString::fromUtf16N(const char16_t* units, int32_t count) {
  FXUnicodeString result;
  result.data_ = new RecordBlock(units, count);
  return result;
}

FXUnicodeString FXUnicodeString::fromChar(char16_t unit) {
  FXUnicodeString result;
  result.data_ = new RecordBlock(unit);
  return result;
}

FXUnicodeString FXUnicodeString::fromRepeatedChar(int32_t capacity, UChar32 codePoint,
                                                  int32_t count) {
  return FXUnicodeString(new icu::UnicodeString(capacity, codePoint, count));
}

FXUnicodeString FXUnicodeString::aliasUtf16(bool terminated, const char16_t* units,
                                            int32_t count) {
  return FXUnicodeString(new icu::UnicodeString(terminated, units, count));
}

FXUnicodeString FXUnicodeString::wrapBuffer(char16_t* buffer, int32_t length, int32_t capacity) {
  return FXUnicodeString(new icu::UnicodeString(buffer, length, capacity));
}

FXUnicodeString FXUnicodeString::fromCodepage(const char* bytes, const char* codepage) {
  return fromCodepageN(bytes, bytes ? int32_t(std::strlen(bytes)) : 0, codepage);
}

FXUnicodeString FXUnicodeString::fromCodepageN(const char* bytes, int32_t count,
                                               const char* codepage) {
  return FXUnicodeString(new icu::UnicodeString(bytes, count, codepage));
}

FXUnicodeString FXUnicodeString::fromConverter(const char* bytes, int32_t count,
                                               UConverter* converter) {
  auto text = std::make_unique<icu::UnicodeString>();
  if (!converter) {
    text->setToBogus();
  } else {
    ucnv_resetToUnicode(converter);
    UErrorCode status = U_ZERO_ERROR;
    *text = icu::UnicodeString(bytes, count, converter, status);
    if (U_FAILURE(status)) text->setToBogus();
  }
  return FXUnicodeString(text.release());
}

FXUnicodeString FXUnicodeString::fromWide(const wchar_t* text) {
  auto result = std::make_unique<icu::UnicodeString>();
  if (text) {
    int32_t count = 0;
    while (text[count]) ++count;
    char16_t* units = result->getBuffer(count);
    for (int32_t i = 0; i < count; ++i) units[i] = char16_t(text[i]);
    result->releaseBuffer(count);
  }
  return FXUnicodeString(result.release());
}

FXUnicodeString FXUnicodeString::fromUnicodeString(const icu::UnicodeString& text) {
  FXUnicodeString result;
  result.data_ = new RecordBlock(text);
  return result;
}

FXUnicodeString FXUnicodeString::fromConcat(const char16_t* first, const char16_t* second) {
  auto text = std::make_unique<icu::UnicodeString>(first ? first : kNoUnits, -1);
  if (second) text->append(second, -1);
  return FXUnicodeString(text.release());
}

// Assignment.

FXUnicodeString& FXUnicodeString::assignUtf16(const char16_t* text) {
  edit(1).setTo(text ? text : kNoUnits, -1);
  return *this;
}

FXUnicodeString& FXUnicodeString::assignChar(char16_t unit) {
  edit(1).setTo(unit);
  return *this;
}

FXUnicodeString& FXUnicodeString::assignCodePoint(UChar32 codePoint) {
  edit(1).setTo(codePoint);
  return *this;
}

FXUnicodeString& FXUnicodeString::assignUnicodeString(const icu::UnicodeString& text) {
  edit(1) = text;
  return *this;
}

FXUnicodeString& FXUnicodeString::assignCodepage(const char* bytes, const char* codepage) {
  *this = fromCodepage(bytes, codepage);
  return *this;
}

FXUnicodeString& FXUnicodeString::assignCodepageN(const char* bytes, int32_t count,
                                                  const char* codepage) {
  *this = fromCodepageN(bytes, count, codepage);
  return *this;
}

// Access and copying out.

const char16_t* FXUnicodeString::text() const {
  // The empty record is never written, not even its terminator.
  if (data_ == &emptyRecord) return kNoUnits;
  return data_->text->getTerminatedBuffer();
}

FXUnicodeString& FXUnicodeString::setCharAt(int32_t index, char16_t unit) {
  edit().setCharAt(index, unit);
  return *this;
}

char16_t* FXUnicodeString::getBuffer(int32_t minCapacity) {
  return edit().getBuffer(minCapacity);
}

void FXUnicodeString::releaseBuffer(int32_t newLength) {
  if (data_ == &emptyRecord) return;
  data_->text->releaseBuffer(newLength);
}

void FXUnicodeString::extract(int32_t start, int32_t count, FXUnicodeString& destination) const {
  if (&destination == this) {
    FXUnicodeString copy = mid(start, count);
    destination = copy;
    return;
  }
  view().extract(start, count, destination.edit(1));
}

void FXUnicodeString::copyUnits(int32_t start, int32_t count, char16_t* destination,
                                int32_t destinationStart) const {
  view().extract(start, count, destination, destinationStart);
}

int32_t FXUnicodeString::toUtf16(char16_t* destination, int32_t capacity) const {
  UErrorCode status = U_ZERO_ERROR;
  return view().extract(destination, capacity, status);
}

int32_t FXUnicodeString::toCodepage(char* destination, int32_t capacity,
                                    const char* codepage) const {
  return view().extract(0, length(), destination, uint32_t(capacity < 0 ? 0 : capacity), codepage);
}

int32_t FXUnicodeString::toCodepageRange(int32_t start, int32_t count, char* destination,
                                         const char* codepage) const {
  return view().extract(start, count, destination, codepage);
}

int32_t FXUnicodeString::toCodepageRangeN(int32_t start, int32_t count, char* destination,
                                          int32_t capacity, const char* codepage) const {
  return view().extract(start, count, destination, uint32_t(capacity < 0 ? 0 : capacity), codepage);
}

int32_t FXUnicodeString::toConverter(char* destination, int32_t capacity,
                                     UConverter* converter) const {
  if (!converter) return 0;
  UErrorCode status = U_ZERO_ERROR;
  return view().extract(destination, capacity, converter, status);
}
