#include "diskadmin/da_partition_property.h"

#include <memory>

#include "core/size_text.h"
#include "disk/fs_kind.h"
#include "diskadmin/da_app.h"
#include "diskadmin/da_browser.h"
#include "diskadmin/da_display_texts.h"
#include "diskadmin/da_items.h"
#include "diskadmin/da_items_engine.h"
#include "diskadmin/da_property_texts.h"
#include "diskadmin/da_texts.h"
#include "toolkit/draw/embedded_art.h"
#include "toolkit/windows/composite.h"

extern const FXEmbeddedArt fxart_property_rows;
extern const FXEmbeddedArt fxart_property_volume;
extern const FXEmbeddedArt fxart_property_state;

using diskadmin::daQuery;
using diskadmin::pattern;
using namespace diskadmin::propertytexts;

namespace {

enum : int {
  kPositionText = 1953,
  kFlagText = 1955,
  kSectorsText = 1956,
  kCountText = 1957,
  kNotExaminedText = 1921,
  kDamagedText = 1954,
  kNoProblemText = 1931,
  kProblemText = 1937,
  kStateTexts = 1930,
};

// Queries of the current partition's file system.
enum : int {
  kRecordBytes = 219,
  kRecordCount = 220,
  kFreeRecords = 221,
  kReservedBlocks = 83,
  kBlockSectors = 78,
  kBlockCount = 152,
  kFreeBlocks = 154,
  kBadBlocks = 153,
  kMetaStart = 80,
  kFatSectors = 202,
  kFatCount = 81,
  kRootEntries = 92,
  kFsWordA = 259,
  kJournalSectors = 236,
  kSparseOption = 90,
  kLargeFileOption = 88,
  kFileTypeOption = 89,
  kFsSectors = 214,
  kErrorText = 212,
  kStateFlags = 266,
};

// A root directory entry takes 32 bytes.
constexpr uint64_t kRootEntryBytes = 32;
constexpr int32_t kOptionOn = 2;

struct PageLook {
  int caption;
  int rows;
  const FXEmbeddedArt* picture;
};

// By page type 1 to 11: the caption, the row captions and the picture.
const PageLook kPages[] = {
    {1947, 1948, &fxart_property_rows},   {1949, 1950, &fxart_property_rows},
    {1932, 1940, &fxart_property_volume}, {1942, 1943, &fxart_property_rows},
    {1934, 1935, &fxart_property_rows},   {1933, 1935, &fxart_property_rows},
    {1941, 1939, &fxart_property_rows},   {1938, 1939, &fxart_property_rows},
    {1944, 1945, &fxart_property_rows},   {1936, 0, &fxart_property_state},
    {1958, 0, &fxart_property_state},
};

const PageLook* pageLook(int32_t type) {
  if (type < FXVDaParitionProperty::PositionPage || type > FXVDaParitionProperty::StatePage)
    return nullptr;
  return &kPages[type - FXVDaParitionProperty::PositionPage];
}

FXUnicodeString letterText(char16_t letter) {
  if (letter == 0) return diskadmin::catalogue(FXVDaParitionProperty::NoneText);
  const char16_t text[] = {letter, u':', u'\0'};
  return FXUnicodeString::fromUtf16(text);
}

FXUnicodeString propertyOrNone(const FXVDaHolder& item, int32_t id) {
  FXUnicodeString text;
  item.getProperty(id, text);
  return text.empty() ? diskadmin::catalogue(FXVDaParitionProperty::NoneText) : text;
}

FXUnicodeString property(const FXVDaHolder& item, int32_t id) {
  FXUnicodeString text;
  item.getProperty(id, text);
  return text;
}

// "size (count sectors)" of a count of sectors of s bytes.
FXUnicodeString sectorsText(uint32_t count, uint32_t sectorSize) {
  return pattern(kSectorsText, {sizeText(uint64_t(count) * sectorSize), count});
}

// "size (count)" of count units of unit bytes.
FXUnicodeString countText(uint32_t count, uint64_t unitBytes) {
  return pattern(kCountText, {sizeText(count * unitBytes), count});
}

FXUnicodeString positionText(uint32_t sector) {
  DaChsTriple chs;
  sectorToChsText(chs, sector);
  return pattern(kPositionText, {sector, chs.cylinder, unsigned(chs.head), unsigned(chs.sector)});
}

// The state of an examination: the used size once examined, else whether a problem stopped it.
FXUnicodeString examinationText(const FXVDaHolder& item) {
  if (daQuery(da_qry_examined) != 0) return property(item, 23);
  return diskadmin::catalogue(daQuery(da_qry_problem) != 0 ? kDamagedText : kNotExaminedText);
}

}  // namespace

FXVDaParitionProperty::FXVDaParitionProperty(FXVDaBrowser* browser, int32_t type)
    : FXVDaPropertyItem(browser, type) {}

FXUnicodeString FXVDaParitionProperty::getCaption() {
  const PageLook* look = pageLook(getType());
  return look != nullptr ? diskadmin::catalogue(look->caption) : FXVDaPropertyItem::getCaption();
}

FXIcon* FXVDaParitionProperty::getIcon() {
  const PageLook* look = pageLook(getType());
  return look != nullptr ? loadPicture(*look->picture) : FXVDaPropertyItem::getIcon();
}

void FXVDaParitionProperty::createPage(FXComposite* parent) {
  if (pageLook(getType()) == nullptr) return FXVDaPropertyItem::createPage(parent);
  const std::unique_ptr<FXVDaHolder> item = currentHolder(getBrowser());
  if (item == nullptr) return;
  item->selectInEngine();
  switch (getType()) {
    case PositionPage:
      return addPositionRows(*item);
    case NamesPage:
      return addNameRows(*item);
    case FileSystemPage:
      return addFileSystemRows(*item);
    case LayoutPage:
      return addLayoutRows(*item);
    case WindowsClustersPage:
    case ClustersPage:
      return addClusterRows(*item);
    case WindowsRecordsPage:
    case RecordsPage:
      return addRecordRows(*item);
    case ContentsPage:
      return addContentRows(*item, parent);
    case ProblemsPage:
      return addProblemNotes(parent);
    case StatePage:
      return addStateNotes(parent);
  }
}

void FXVDaParitionProperty::addPositionRows(const FXVDaHolder& item) {
  const int rows = pageLook(PositionPage)->rows;
  addRow(rows, 0, positionText(item.startSector));
  addRow(rows, 1, positionText(item.startSector + item.sizeSectors - 1));
  addRow(rows, 2, FXUnicodeString::fromInt(int32_t(item.sizeSectors)));
}

void FXVDaParitionProperty::addNameRows(const FXVDaHolder& item) {
  constexpr int32_t kNamingByDevices = 3;
  const int rows = pageLook(NamesPage)->rows;
  const bool byDevices = daQuery(diskadmin::QueryNamingMode) == kNamingByDevices;
  if (byDevices) addRow(rows, 5, propertyOrNone(item, 21));
  addRow(rows, 0, propertyOrNone(item, 24));
  addRow(rows, byDevices ? 6 : 1, letterText(item.letter));
  addRow(rows, 2, letterText(item.letterAfterA));
  addRow(rows, 3, letterText(item.letterAfterB));
  addRow(rows, 4, propertyOrNone(item, 19));
  if (!byDevices) addRow(rows, 5, propertyOrNone(item, 21));
}

void FXVDaParitionProperty::addFileSystemRows(const FXVDaHolder& item) {
  const int rows = pageLook(FileSystemPage)->rows;
  const bool supported = fs_kind_is_supported(item.fsKind);
  if (supported) {
    addRow(rows, 0, property(item, 6));
    addRow(rows, 1, property(item, 3));
    addRow(rows, 2, volumeSerialText());
  }
  addRow(rows, 3, sectorsText(query32(kFsSectors), sectorSize()));
  addRow(rows, 4, supported ? examinationText(item) : FXUnicodeString());
}

void FXVDaParitionProperty::addLayoutRows(const FXVDaHolder& item) {
  const int rows = pageLook(LayoutPage)->rows;
  const int32_t fs = item.fsKind;
  const uint32_t bytes = sectorSize();
  const bool windows = fs_kind_is_windows(fs);
  const bool fat = fs_kind_is_fat(fs);
  if (windows) addRow(rows, 0, sectorsText(query32(kMetaStart), bytes));
  if (fat) {
    addRow(rows, 1, sectorsText(query32(kFatSectors), bytes));
    addRow(rows, 2, FXUnicodeString::fromUnsigned(query32(kFatCount)));
  }
  if (fs == 8) {
    const uint32_t entries = query32(kRootEntries);
    const uint64_t rootSectors = bytes == 0 ? 0 : (entries * kRootEntryBytes + bytes - 1) / bytes;
    addRow(rows, 3, pattern(kCountText, {sizeText(rootSectors * bytes), entries}));
  }
  if (fat) addRow(rows, 4, FXUnicodeString::fromUnsigned(query32(kFsWordA)));
  if (fs == 1 || fs == 2 || fs == 3 || fs == 5 || fs == 6)
    addRow(rows, windows ? 5 : 6, sectorsText(query32(kJournalSectors), bytes));
  if (fs_kind_is_ext(fs)) {
    addRow(rows, 7, pattern(kFlagText, {daQuery(kSparseOption) == kOptionOn ? 1 : 0}));
    addRow(rows, 8, pattern(kFlagText, {daQuery(kLargeFileOption) == kOptionOn ? 1 : 0}));
    addRow(rows, 9, pattern(kFlagText, {daQuery(kFileTypeOption) == kOptionOn ? 1 : 0}));
  }
}

void FXVDaParitionProperty::addClusterRows(const FXVDaHolder& item) {
  const int rows = pageLook(ClustersPage)->rows;
  const uint64_t clusterBytes = uint64_t(sectorSize()) * query32(kBlockSectors);
  addRow(rows, 0, sizeText(clusterBytes));
  addRow(rows, 1, countText(query32(kBlockCount), clusterBytes));
  if (fs_kind_is_supported(item.fsKind))
    addRow(rows, 2, countText(query32(kFreeBlocks), clusterBytes));
  if (const uint32_t bad = query32(kBadBlocks); bad != 0)
    addRow(rows, 3, countText(bad, clusterBytes));
}

void FXVDaParitionProperty::addRecordRows(const FXVDaHolder& item) {
  const int rows = pageLook(RecordsPage)->rows;
  const uint64_t recordBytes = query32(kRecordBytes);
  addRow(rows, 0, sizeText(recordBytes));
  addRow(rows, 1, countText(query32(kRecordCount), recordBytes));
  addRow(rows, 2, countText(query32(kFreeRecords), recordBytes));
  if (fs_kind_is_ext(item.fsKind)) {
    const uint32_t reserved = query32(kReservedBlocks);
    addRow(rows, 3, pattern(kCountText, {sizeText(reserved), reserved}));
  }
}

void FXVDaParitionProperty::addContentRows(const FXVDaHolder& item, FXComposite* parent) {
  if (daQuery(da_qry_examined) == 0) {
    addNote(parent, diskadmin::catalogue(daQuery(da_qry_problem) != 0 ? kDamagedText
                                                                      : kNotExaminedText));
    return;
  }
  // The counts in row order, by query.
  const int rows = pageLook(ContentsPage)->rows;
  const int32_t fs = item.fsKind;
  addRow(rows, 0, FXUnicodeString::fromUnsigned(query32(205)));
  addRow(rows, 1, FXUnicodeString::fromUnsigned(query32(173)));
  if (fs >= 1 && fs <= 6) addRow(rows, 2, FXUnicodeString::fromUnsigned(query32(239)));
  if (fs < 1 || fs > 5) return;
  constexpr int kUnixQueries[] = {240, 171, 172, 263, 204};
  for (int32_t row = 3; int id : kUnixQueries)
    addRow(rows, row++, FXUnicodeString::fromUnsigned(query32(id)));
}

void FXVDaParitionProperty::addProblemNotes(FXComposite* parent) {
  const int32_t problem = int32_t(daQuery(da_qry_problem));
  if (problem == 0) {
    addNote(parent, diskadmin::catalogue(daQuery(da_qry_examined) == 0 ? kNotExaminedText
                                                                       : kNoProblemText));
    return;
  }
  auto* application = dynamic_cast<FXVDaApp*>(getBrowser()->getApp());
  const auto* detail = reinterpret_cast<const char*>(daQuery(kErrorText));
  const FXUnicodeString reason =
      application != nullptr ? application->errorText(problem, detail) : FXUnicodeString();
  addNote(parent, pattern(kProblemText, {reason}));
}

void FXVDaParitionProperty::addStateNotes(FXComposite* parent) {
  const uint32_t state = query32(kStateFlags);
  const FXUnicodeString texts = diskadmin::catalogue(kStateTexts);
  // The flags in the order their texts are shown, with each one's field.
  constexpr struct {
    uint32_t flag;
    int32_t field;
  } kStates[] = {{0x1, 0}, {0x4, 1}, {0x2, 2}, {0x8, 3}};
  for (const auto& entry : kStates)
    if (state & entry.flag) addNote(parent, texts.section(entry.field, u'\t'));
}
