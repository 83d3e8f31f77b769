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

// Flags the owners set; the list and the header do not read them.
inline constexpr uint32_t ColumnOwnerFlag1 = 0x1;
inline constexpr uint32_t ColumnCheckOwnerFlag = 0x4;
inline constexpr uint32_t ColumnNameOwnerFlag = 0x10000;

// Flags the standard columns add to what the caller set.
inline constexpr uint32_t ColumnNameFlags = 0x10920;
inline constexpr uint32_t ColumnDetailsFlags = 0x820;
inline constexpr uint32_t ColumnCheckFlags = 0x3924;
