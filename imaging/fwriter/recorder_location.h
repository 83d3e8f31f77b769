#pragma once
// Location strings that name a CD/DVD recorder or a tape drive as a backup place, and the search
// for the device that a stored location string names:
//
//   \cdrecorder\<device>|<drive path>|<vendor>\<product>[ <revision>]|
//   \taperecorder\<device>|<drive path>|<vendor>\<product>[ <revision>]|
//
// Any '|' inside a field is written as '_'.

#include <cstdint>
#include <string>

#include "imaging/cdlist/recorder_info.h"

namespace backupmedia {

inline constexpr char16_t kCdRecorderPrefix[] = u"\\cdrecorder\\";
inline constexpr char16_t kTapeRecorderPrefix[] = u"\\taperecorder\\";

// The location string of a recorder (kind 134) or tape drive (kind 135); empty for other kinds.
std::u16string FormatRecorderLocation(const RecorderInfo& record);
// Appends an 8-bit text (up to its NUL or the end of the field) widened character by
// character, with every '|' written as '_'.
template <size_t kSize>
void CopyLocationText(std::u16string& out, const std::array<char, kSize>& text);
void CopyLocationText(std::u16string& out, const char* text, size_t capacity);
// vendor, '\', product, and a blank and the revision when there is one.
std::u16string FormatRecorderModel(const RecorderInfo& record);

// True when text holds at least three '|'. Moves text just past the third, or to the terminator
// when there are fewer, so that the caller can go on reading what follows a location.
bool HasThreeSeparators(const char16_t*& text);
// How well a location string names the record: 0 not at all (another kind), else 1, plus 2 when
// the device matches, 8 when a non-empty drive path matches, 4 when the model matches.
uint32_t MatchRecorderLocation(const char16_t* location, const RecorderInfo& record);
// The first record with the best score above 0, or null. Null too, with text unchanged, for an
// empty list, and for a text with fewer than three '|' (text then at its terminator); else text
// moves past the location's third '|'.
const RecorderInfo* FindBestCDRecorder(const char16_t*& text, const RecorderList& list);

template <size_t kSize>
void CopyLocationText(std::u16string& out, const std::array<char, kSize>& text) {
  CopyLocationText(out, text.data(), kSize);
}

}  // namespace backupmedia
