// The table of fonts, colours and values: defaults, setters, loading and saving, change notices.

#include <algorithm>
#include <utility>

#include "toolkit/app/app.h"
#include "toolkit/app/app_core.h"
#include "toolkit/app/pending_entry_points.h"
#include "toolkit/app/settings_text.h"
#include "toolkit/core/colours.h"
#include "toolkit/draw/colour_value.h"
#include "toolkit/draw/font.h"
#include "toolkit/draw/font_desc.h"
#include "toolkit/io/registry.h"

namespace {

// Descriptions with this flag stand for the application's default of their id.
constexpr uint32_t kDerivedFromDefaults = 0x2000;
constexpr uint32_t kBoldWeight = 700;
constexpr uint32_t kHeaviestWeight = 900;
constexpr int32_t kNormalFamily = 5;
constexpr int32_t kMenuFamily = 6;

// Theme colour index asked for each default colour id, -1 when the theme is not asked.
constexpr int32_t kThemeIndex[] = {0, 1, 2, 3, -1, 5, 4, 7, 6, -1, -1, -1};

// Only setters and "-fn" change a value: the reloads that opening the display runs must leave
// every entry free to be read from the settings afterwards.
uint32_t changedUnlessReload(uint32_t flags) {
  return (flags & FXResourceDefault) ? 0 : FXResourceChanged;
}

FXFontDesc emboldened(FXFontDesc description) {
  description.weight = std::min(description.weight + 300, kHeaviestWeight);
  description.flags |= kDerivedFromDefaults;
  return description;
}

// What a family sets for its bold member while that is still default: the application's default
// (the flag), or this weight when the application gives none.
FXFontDesc boldFromFamily(FXFontDesc description) {
  description.flags |= kDerivedFromDefaults;
  description.weight = std::max(description.weight, kBoldWeight);
  return description;
}

}  // namespace

bool FXAppCore::getDefaultFont(int32_t id, FXFontDesc& description) {
  FXFontDesc font;
  switch (id) {
    case 0:
      font.setFace(u"helvetica", 9);
      font.size = 140;
      font.weight = 400;
      font.slant = 1;
      font.flags = 0x2042;
      break;
    case 1:
      getFont(0)->getFontDesc(font);
      font = emboldened(font);
      break;
    case 2:
      getFont(0)->getFontDesc(font);
      font.flags |= kDerivedFromDefaults;
      break;
    case 3:
      getFont(2)->getFontDesc(font);
      font = emboldened(font);
      break;
    default:
      return false;
  }
  description = font;
  return true;
}

bool FXAppCore::getDefaultColor(int32_t id, uint32_t& colour) {
  if (id < 0 || id > 11 || id == 4) return false;
  if (kThemeIndex[id] >= 0 && theme != nullptr &&
      fxthemecolor(theme, uint32_t(kThemeIndex[id]), colour))
    return true;
  switch (id) {
    case 0: colour = 0xFFC0C0C0; break;
    case 1: colour = 0xFF000000; break;
    case 2: colour = fxhilitecolor(getColor(0).getColor()); break;
    case 3: colour = fxshadowcolor(getColor(0).getColor()); break;
    case 5: colour = 0xFFFFFFFF; break;
    case 6: colour = 0xFF000000; break;
    case 7: colour = 0xFF800000; break;
    case 8: colour = 0xFFFFFFFF; break;
    case 9: colour = 0xFFC0FFFF; break;
    case 10: colour = 0xFF000000; break;
    default: colour = 0xFFC0C0C0; break;
  }
  return true;
}

FXFont* const& FXAppCore::getFont(int32_t id) {
  if (id == kNormalFamily) id = 0;
  if (id == kMenuFamily) id = 2;
  FXResourceEntry* entry = resources.find(FXResourceFont, id);
  if (entry == nullptr) return defaultFontCell();
  if (entry->font == nullptr) {
    FXFontDesc description;
    getDefaultFont(id > 3 ? 0 : id, description);
    entry->font = FXFontDevice::forDescription(application, description);
    entry->flags |= FXResourceOwnedFont;
  }
  return entry->font;
}

void FXAppCore::setFont(int32_t id, const FXFontDesc& description, uint32_t flags) {
  if (id == kNormalFamily) {
    setOneFont(0, description, flags);
    if (isDefaultResource(FXResourceFont, 1)) setOneFont(1, boldFromFamily(description), flags);
    if (!isDefaultResource(FXResourceFont, 2)) return;
    FXFontDesc menu = description;
    menu.flags |= kDerivedFromDefaults;
    setFamily(kMenuFamily, menu, flags);
    return;
  }
  if (id == kMenuFamily) {
    setFamily(kMenuFamily, description, flags);
    return;
  }
  setOneFont(id, description, flags);
}

void FXAppCore::setFamily(int32_t, const FXFontDesc& description, uint32_t flags) {
  setOneFont(2, description, flags);
  if (isDefaultResource(FXResourceFont, 3)) setOneFont(3, boldFromFamily(description), flags);
}

void FXAppCore::setOneFont(int32_t id, const FXFontDesc& given, uint32_t flags) {
  FXResourceEntry* entry = resources.find(FXResourceFont, id);
  if (entry == nullptr) return;
  FXFontDesc description = given;
  if (description.flags & kDerivedFromDefaults) {
    application->getDefaultFont(id, description);
    entry->flags |= FXResourceDefault;
  } else {
    entry->flags &= ~FXResourceDefault;
  }
  entry->flags |= flags | FXResourceOwnedFont | changedUnlessReload(flags);
  if (entry->font == nullptr) {
    entry->font = FXFontDevice::forDescription(application, description);
  } else if (entry->font->id() != nullptr) {
    entry->font->destroy();
    entry->font->setFontDesc(description);
    entry->font->create();
  } else {
    entry->font->setFontDesc(description);
  }
  queueNotice(FXNoticeFont, id, reinterpret_cast<uintptr_t>(entry->font), entry->font);
}

void FXAppCore::setFontObject(int32_t id, FXFont* font, uint32_t flags) {
  FXFontDesc description;
  font->getFontDesc(description);
  setFont(id, description, flags);
}

FXColorValue FXAppCore::getColor(int32_t id) const {
  const FXResourceEntry* entry = resources.find(FXResourceColour, id);
  if (entry == nullptr) return defaultColourCell();
  return FXColorValue(entry->cell, entry->flags);
}

void FXAppCore::setColor(int32_t id, uint32_t colour, uint32_t flags) {
  FXResourceEntry* entry = resources.find(FXResourceColour, id);
  if (entry == nullptr || entry->cell == colour) return;
  queueNotice(FXNoticeColour, id, entry->cell, nullptr);
  entry->cell = colour;
  // A setter's value is the user's own; a reload's (flag 0x1) is the default again.
  if (!(flags & FXResourceDefault)) entry->flags &= ~FXResourceDefault;
  entry->flags |= flags | FXResourceColourSet | changedUnlessReload(flags);
}

int32_t FXAppCore::registerResourceName(uint32_t kind, int32_t id, const char* name) {
  return resources.registerName(kind, id, name);
}

int32_t FXAppCore::findResource(uint32_t kind, const char* name, bool registerName) {
  return resources.findByName(kind, name, registerName);
}

bool FXAppCore::isDefaultResource(uint32_t kind, int32_t id) const {
  const FXResourceEntry* entry = resources.find(kind, id);
  return entry == nullptr || (entry->flags & FXResourceDefault);
}

bool FXAppCore::reloadResource(uint32_t kind, int32_t id) {
  if (kind == FXResourceFont) {
    FXFontDesc description;
    if (!application->getDefaultFont(id, description)) return false;
    setFont(id, description, FXResourceDefault);
    return true;
  }
  if (kind == FXResourceColour) {
    uint32_t colour = 0;
    if (!application->getDefaultColor(id, colour)) return false;
    setColor(id, colour, FXResourceDefault);
    return true;
  }
  uint32_t value = 0;
  return kind == FXResourceValue && application->getDefaultResource(id, value);
}

void FXAppCore::reloadDefaults() {
  for (auto& [key, entry] : resources) {
    if (entry.flags & FXResourceDefault) reloadResource(entry.kind, key & 0xFFFF);
  }
}

bool FXAppCore::loadResources(FXResourceEntry& entry) {
  const FXUnicodeString key = fxsettingsname(entry.name.c_str());
  if (entry.name.empty() || !registry->existingEntry(fxsettingssection(), key)) {
    entry.flags |= FXResourceDefault;
    return false;
  }
  entry.flags &= ~FXResourceDefault;
  if (entry.kind == FXResourceColour) {
    entry.cell = registry->readColorEntry(fxsettingssection(), key, entry.cell);
  } else if (entry.kind == FXResourceValue) {
    entry.cell = registry->readUnsignedEntry(fxsettingssection(), key, entry.cell);
  } else {
    FXFontDesc description;
    if (fxtext2fontdesc(description, registry->readStringEntry(fxsettingssection(), key))) {
      if (entry.font != nullptr) {
        entry.font->setFontDesc(description);
      } else {
        entry.font = FXFontDevice::forDescription(application, description);
        entry.flags |= FXResourceOwnedFont;
      }
    }
  }
  return true;
}

void FXAppCore::saveResource(const FXResourceEntry& entry) {
  if (registry == nullptr || entry.name.empty()) return;
  const FXUnicodeString key = fxsettingsname(entry.name.c_str());
  if (entry.flags & FXResourceDefault) {
    if (registry->existingEntry(fxsettingssection(), key))
      registry->deleteEntry(fxsettingssection(), key);
    return;
  }
  if (entry.kind == FXResourceColour) {
    registry->writeColorEntry(fxsettingssection(), key, entry.cell);
  } else if (entry.kind == FXResourceValue) {
    registry->writeUnsignedEntry(fxsettingssection(), key, entry.cell);
  } else if (entry.font != nullptr) {
    FXFontDesc description;
    entry.font->getFontDesc(description);
    FXUnicodeString text;
    fxfontdesc2text(text, description);
    registry->writeStringEntry(fxsettingssection(), key, text);
  }
}

void FXAppCore::queueNotice(uint32_t kind, int32_t id, uintptr_t oldValue, FXFont* font) {
  notices = new FXChangeNotice{kind, id, oldValue, font, notices};
}

bool FXAppCore::deliverChangeNotices() {
  if (notices == nullptr) return false;
  if (rootWindow != nullptr) fxsendtoroot(rootWindow, fxsel(MsgChangeList, 0), notices);
  freeChangeNotices();
  return true;
}

void FXAppCore::freeChangeNotices() {
  while (notices != nullptr) delete std::exchange(notices, notices->next);
}

void fxrefreshnoticecolour(const FXChangeNotice* notice, int32_t id, uint32_t& colour) {
  if (notice == nullptr || notice->kind != FXNoticeColour || notice->id != id) return;
  if ((colour >> 24) != 0xFE) return;
  const FXAppCore* core = FXAppCore::current();
  if (core == nullptr) return;
  colour = (core->getColor(id).getColor() & 0x00FFFFFF) | 0xFE000000;
}
