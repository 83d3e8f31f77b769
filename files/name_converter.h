#pragma once
// File-name code pages: names inside the system are UTF-16, names on disk are bytes.
//
// The file-name converter serves the local file system (UTF-8 on the rescue medium). A byte it
// cannot decode is not lost: byte b (0x80 to 0xFF) becomes U+F800 + b, in the reserved range
// U+F880 to U+F8FF, and those code points are written back as the same bytes, so every name read
// from disk leads back to its entry. The disk-name converter serves names stored in the code page
// of the user's language (FAT short names, share names); the message catalogue names that code
// page.
//
// Every function may be called from any thread; the converters are serialised by their locks.

#include <unicode/ucnv.h>
#include <unicode/unistr.h>

#include <cstdint>
#include <memory>
#include <string>

#include "core/mutex.h"

inline constexpr char16_t kByteCodePointBase = 0xF800;  // byte b stands as kByteCodePointBase + b
inline constexpr char16_t kFirstByteCodePoint = 0xF880;
inline constexpr char16_t kLastByteCodePoint = 0xF8FF;

// Names the code page of local file names; null selects ICU's default converter. The mount
// manager sets "utf8". A converter opened under the previous name is closed, and the next
// conversion opens the named one.
void SetFileNameConverterName(const char* name);

// The zero-terminated bytes of a zero-terminated UTF-16 name, or null when the code page cannot
// represent it. Reserved code points become their bytes under every code page. Before the
// converter is first opened, a name made only of ASCII and reserved code points is converted
// without it.
std::unique_ptr<char[]> FileNameToBytes(const char16_t* name);
// The zero-terminated UTF-16 name of zero-terminated bytes, or null when ICU fails.
std::unique_ptr<char16_t[]> FileNameFromBytes(const char* bytes);
// The same into a string the caller keeps; false when ICU fails. Under UTF-8 or US-ASCII a
// well-formed name is decoded without the converter, with the converter's result.
bool FileNameTextOfBytes(const char* bytes, std::u16string& name);
// The converter's decoding alone (opened first when needed): the general path, which the
// tests hold the fast one against.
bool FileNameTextThroughConverter(const char* bytes, std::u16string& name);

// The program file's path, read once from /proc/self/exe; bytes from 0x80 up become reserved
// code points. Empty when the link cannot be read.
const std::u16string& GetProgramPath();

// The lock of the file-name converter.
Mutex& FileNameConversionMutex();
// Opens the file-name converter and installs its callbacks; the caller holds
// FileNameConversionMutex(). A code page that cannot be opened stops the program.
void OpenFileNameConverter();

// The lock of the disk-name converter.
Mutex& DiskNameMutex();
// The converter of the code page that the catalogue's primary code-page slot names, opened on the
// first call; null when it cannot be opened (not retried). The caller holds DiskNameMutex().
UConverter* GetDiskNameConverter();
// Replaces out by the decoded name; false when ICU reports an error.
bool DecodeDiskName(icu::UnicodeString& out, const char* bytes, int32_t count);
// The number of bytes written into buffer, or 0 when the name cannot be converted (a character
// the code page lacks included) or does not fit. A result equal to capacity carries no terminator.
int32_t EncodeDiskName(char* buffer, int32_t capacity, const icu::UnicodeString& name);

// Full case mapping in ICU's default locale, in place.
void UpcaseName(icu::UnicodeString& name);
void DowncaseName(icu::UnicodeString& name);
