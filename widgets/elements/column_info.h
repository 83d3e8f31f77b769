#pragma once
// The description of one list column: the data of every column header item, copied into it.
// A plain value.

#include <cstdint>

#include "toolkit/text/unicode_string.h"

class FXIcon;

// Column ids the list itself knows; other ids are the owner's.
inline constexpr int32_t ColumnName = 0;
inline constexpr int32_t ColumnDetails = 0x7ffffffe;
inline constexpr int32_t ColumnCheck = 0x7fffffff;

// Column flags.
inline constexpr uint32_t ColumnStretch = 0x20;
inline constexpr uint32_t ColumnSortable = 0x100;
inline constexpr uint32_t ColumnInitiallyShown = 0x200;
inline constexpr uint32_t ColumnHidden = 0x400;
inline constexpr uint32_t ColumnAlwaysShown = 0x800;
inline constexpr uint32_t ColumnNotInMenu = 0x1000;
inline constexpr uint32_t ColumnNotInSortMenu = 0x2000;
inline constexpr uint32_t ColumnNumericSort = 0x4000;
inline constexpr uint32_t ColumnSortByIdentity = 0x8000;
inline constexpr uint32_t ColumnFormattedText = 0x20000;
inline constexpr uint32_t ColumnProgress = 0x40000;

struct FXVColumnInfo {
  int32_t id = 0;
  // Initial header width; -1 none.
  int32_t width = -1;
  // Minimum width; -1: measured from the contents.
  int32_t contentWidth = -1;
  FXUnicodeString caption;
  FXIcon* icon = nullptr;
  int32_t reserved = 0;
  uint32_t flags = 0;
  // 0 none yet, 1 or -1.
  int32_t sortDirection = 0;
  // The column's name in the settings.
  FXUnicodeString key;
  // The header item's data word.
  int32_t data = 0;
};
