// Any bytes read through a memory stream, in both byte orders: as a string, as a string
// dictionary (then searched and changed, so that a loaded table must keep the dictionary's rules)
// and as an object graph of the registered classes.
#include <cstdint>
#include <set>

#include "fuzz/fuzz_support.h"
#include "toolkit/io/memory_stream.h"
#include "toolkit/io/string_dict.h"
#include "toolkit/text/unicode_string.h"

namespace {

void loadString(FXStream& stream) {
  FXUnicodeString text;
  FXUnicodeString::load(stream, text);
}

void loadStringDict(FXStream& stream) {
  FXStringDict dict;
  dict.load(stream);
  for (int32_t slot = dict.firstUsed(); slot < dict.size(); slot = dict.nextUsed(slot))
    dict.find(dict.key(slot));
  const FXUnicodeString key = FXUnicodeString::fromUtf16(u"key");
  dict.replace(key, u"value", true);
  dict.remove(key);
}

// Every object the stream hands out belongs to the caller; back references hand one out again.
void loadObjects(FXStream& stream) {
  std::set<FXObject*> made;
  while (stream.status() == StreamGood && stream.bytesLeft() > 0) {
    FXObject* object = nullptr;
    stream.loadObject(object);
    if (object != nullptr) made.insert(object);
  }
  for (FXObject* object : made) delete object;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  for (const bool swap : {false, true}) {
    for (void (*load)(FXStream&) : {loadString, loadStringDict, loadObjects}) {
      FXMemoryStream stream;
      stream.open(const_cast<uint8_t*>(data), uint32_t(size), StreamReading);
      stream.swapBytes(swap);
      load(stream);
      stream.close();
    }
  }
  fuzz::ResetGlobals();
  return 0;
}
