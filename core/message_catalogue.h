#pragma once
// The message catalogue: every user-visible text, and the few settings that follow the language
// (two code-page names and the plural rule), by slot number. The catalogue is loaded once, before
// main (files/catalogue_startup.cpp), and read afterwards from any thread without a lock. Texts are
// owned by the catalogue and live for the rest of the run.
//
// File "sealbrksrv.msg", little-endian: count (u32, always kCatalogSlots), text size (u32), one
// u32 offset per slot into the text block, then the text block. Texts are zero-terminated UTF-16,
// except the 8-bit ASCII slots kPrimaryCodePageSlot, kSecondaryCodePageSlot and kPluralRuleSlot.

#include <cstdint>
#include <string>
#include <string_view>

inline constexpr int kCatalogSlots = 2650;
inline constexpr int kCatalogKeyCount = 128;
inline constexpr int kPrimaryCodePageSlot = 570;    // disk names, the primary converter
inline constexpr int kSecondaryCodePageSlot = 573;  // the secondary converter
inline constexpr int kPluralRuleSlot = 1277;        // decimal number, read by CatalogNumber
inline constexpr const char* kCatalogResourceName = "sealbrksrv.msg";

constexpr bool IsEightBitCatalogSlot(int slot) {
  return slot == kPrimaryCodePageSlot || slot == kSecondaryCodePageSlot || slot == kPluralRuleSlot;
}

// What a catalogue is read from (files/catalogue_stream.h adapts file objects).
class CatalogSource {
 public:
  // Reads exactly length bytes; false on an error or at the end of the data.
  virtual bool Read(void* buffer, uint32_t length) = 0;

 protected:
  ~CatalogSource() = default;
};

// Reads a catalogue from the source into the table; origin names it in messages. A refused
// catalogue (wrong count, short or damaged file, no memory) leaves the table as it was and says
// why in one line on stderr. Loading again replaces the table and frees the texts of the previous
// load: only tests do that.
bool LoadMessageCatalog(CatalogSource& source, const char* origin);
// The same from a host file.
bool LoadMessageCatalogFile(const std::string& path);
// Test seam: forgets the loaded catalogue, as before the first load.
void UnloadMessageCatalog();

// The UTF-16 text of a slot; null before loading, for a slot out of range and for the 8-bit slots.
const char16_t* CatalogText(int slot);
// The 8-bit text of kPrimaryCodePageSlot, kSecondaryCodePageSlot or kPluralRuleSlot; null for
// any other slot and before loading.
const char* CatalogText8(int slot);

// The text named by a window layout's key name (slots 0 to 127); null for an unknown name.
const char16_t* FindCatalogText(const char* key);
// The key name of slot 0 to 127, in byte order.
std::string_view CatalogKeyName(int slot);

// The plural-rule slot read as a decimal integer: leading blanks and a sign allowed, reading
// stops at the first character that is not a digit; 0 when there is none.
int CatalogNumber();
