#pragma once
// The name rules of the CD image tree: paths of components separated by '/' or '\', how a
// component is cleaned and checked, how names are matched and how they are sorted.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace backupmedia {

// The longest name component, in UTF-16 units: its directory record stays within 255 bytes.
inline constexpr size_t kCDMaxNameUnits = 110;

// Whether a UTF-16 unit may stand in a name.
bool IsCDNameUnit(char16_t unit);

// The cleaned components of path, or nothing when the path is invalid: no component, a trailing
// separator, or a component that is empty, too long or holds a forbidden unit once its trailing
// spaces and dots are gone.
std::optional<std::vector<std::u16string>> SplitCDImagePath(std::u16string_view path);

// Whether two names match, the letters a to z taken as upper case.
bool SameCDName(std::u16string_view a, std::u16string_view b);

// The key that SameCDName compares.
std::u16string CDNameKey(std::u16string_view name);

// The order of directory records: UTF-16 units as unsigned numbers, a prefix first.
inline bool CDNameBefore(std::u16string_view a, std::u16string_view b) { return a < b; }

}  // namespace backupmedia
