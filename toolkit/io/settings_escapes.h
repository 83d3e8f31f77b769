#pragma once
// The settings format's one-letter escapes, shared by its reader and writer: backslash and the
// letter stand for the unit.

struct FXSettingsEscape {
  char letter;
  char16_t unit;
};

inline constexpr FXSettingsEscape kSettingsEscapes[] = {
    {'a', 7},  {'b', 8},  {'t', 9},    {'n', 10},     {'v', 11},
    {'f', 12}, {'r', 13}, {'"', u'"'}, {'\\', u'\\'},
};
