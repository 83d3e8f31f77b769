#include "diskadmin/da_browser.h"

#include <array>

#include "appframe/velmora_app.h"
#include "disk/da_ids.h"
#include "diskadmin/da_app.h"
#include "diskadmin/da_browser_art.h"
#include "diskadmin/da_items.h"
#include "operations/engine_seam.h"
#include "toolkit/core/message_types.h"
#include "toolkit/draw/icon.h"
#include "toolkit/io/registry.h"

namespace {

struct SharedColor {
  const char16_t* key;
  uint32_t defaultColour;
};
constexpr std::array<SharedColor, FXVDaBrowser::ColorCount> kColorKeys{{
    {u"COLOR_PRIMARY", 0xff00ccff},
    {u"COLOR_LOGICAL", 0xffcc6666},
    {u"COLOR_UNALLOC", 0xff33cc66},
    {u"COLOR_UNSUPPORTED", 0xff666666},
    {u"COLOR_VOLUME", 0xff3366cc},
}};

// Process-wide, counted by the live browsers.
int32_t liveBrowserCount = 0;
std::array<uint32_t, FXVDaBrowser::ColorCount> sharedColors{0xff00ccff, 0xffcc6666, 0xff33cc66,
                                                            0xff666666, 0xff3366cc};
std::array<FXIcon*, FXVDaBrowser::SharedIconCount> sharedIcons{};
// The application the shared icons were loaded through.
FXApp* iconOwner = nullptr;

constexpr int32_t kFilterKinds[] = {1, 2, 3, 4, 6, FXVDaBrowser::PartitionKinds};
using Kinds = FXVDaBrowserItem;
constexpr uint32_t kModeAddsToSelection = FXVBrowser::ModeToggle | FXVBrowser::ModeExtended;

}  // namespace

constexpr FXMapEntry FXVDaBrowserMap[] = {
    fxmapentry<&FXVDaBrowser::onCmdCurrentItem>(MsgChanged, 0),
};
FX_REGISTER_CLASS(FXVDaBrowser, FXVBrowser, FXVDaBrowserMap);

FXVDaBrowser::FXVDaBrowser() = default;

FXVDaBrowser::FXVDaBrowser(FXVelmoraApp* application, FXObject* target, uint32_t messageId)
    : FXVBrowser(application) {
  if (++liveBrowserCount == 1) readSharedColors(application);
  setTarget(target, messageId);
  root = makeDaItem(DaProcessor::Engine().Query(da_qry::kCurrentComputer), 0, 0);
  if (root != nullptr) location = root->clone();
  changeKindSet(disabledKinds, 5, false);
  changeKindSet(hiddenKinds, 5, false);
}

bool FXVDaBrowser::rootAtCurrentComputer() {
  if (root != nullptr) return true;
  root = makeDaItem(DaProcessor::Engine().Query(da_qry::kCurrentComputer), 0, 0);
  if (root == nullptr) return false;
  delete location;
  location = root->clone();
  refresh();
  return true;
}

FXVDaBrowser::~FXVDaBrowser() {
  if (app == nullptr) return;
  if (--liveBrowserCount == 0) releaseSharedIcons();
}

void FXVDaBrowser::readSharedColors(FXVelmoraApp* application) {
  FXRegistry* settings = application ? application->getRegistry() : nullptr;
  for (size_t index = 0; index < kColorKeys.size(); ++index) {
    const SharedColor& entry = kColorKeys[index];
    sharedColors[index] = settings ? settings->readColorEntry(
                                         FXUnicodeString::fromUtf16(u"SETTINGS"),
                                         FXUnicodeString::fromUtf16(entry.key), entry.defaultColour)
                                   : entry.defaultColour;
  }
}

void FXVDaBrowser::releaseSharedIcons() {
  for (FXIcon*& icon : sharedIcons) {
    if (icon != nullptr && iconOwner != nullptr) iconOwner->releaseObject(icon);
    icon = nullptr;
  }
  iconOwner = nullptr;
}

int32_t FXVDaBrowser::getLiveBrowserCount() { return liveBrowserCount; }

uint32_t FXVDaBrowser::getDaColor(int32_t index) {
  return index >= 0 && index < ColorCount ? sharedColors[size_t(index)] : 0;
}

void FXVDaBrowser::setDaColor(int32_t index, uint32_t colour) {
  if (index < 0 || index >= ColorCount || sharedColors[size_t(index)] == colour) return;
  sharedColors[size_t(index)] = colour;
  FXVBrowser::broadcastChange(ChangeGlobal);
}

FXIcon* FXVDaBrowser::peekSharedIcon(int32_t index) {
  return index >= 0 && index < SharedIconCount ? sharedIcons[size_t(index)] : nullptr;
}

FXIcon* FXVDaBrowser::getSharedIcon(int32_t index, uint32_t options) {
  if (index < 0 || index >= SharedIconCount || app == nullptr) return nullptr;
  FXIcon*& slot = sharedIcons[size_t(index)];
  if (slot == nullptr) {
    const FXEmbeddedArt& picture = diskadmin::browserIconArt(index);
    slot = app->loadIcon(picture.bytes, picture.size, options, 0xff000000, 0);
    iconOwner = app;
  }
  return slot;
}

void FXVDaBrowser::changeKindSet(std::set<int32_t>& kinds, int32_t kind, bool remove) {
  const int32_t last = kind == PartitionKinds ? Kinds::KindVolume : kind;
  for (int32_t each = kind; each <= last; ++each) {
    if (remove) {
      kinds.erase(each);
    } else {
      kinds.insert(each);
    }
  }
}

void FXVDaBrowser::tellKindSetChanged(bool notify) {
  if (notify) notifyListeners(KindSetChange, reinterpret_cast<void*>(uintptr_t(16)));
}

void FXVDaBrowser::setKindInFilter(int32_t kind, bool remove, bool notify) {
  changeKindSet(disabledKinds, kind, remove);
  tellKindSetChanged(notify);
}

void FXVDaBrowser::setKindInSecondSet(int32_t kind, bool remove, bool notify) {
  changeKindSet(hiddenKinds, kind, remove);
  tellKindSetChanged(notify);
}

void FXVDaBrowser::resetSet(int32_t stateSet, std::set<int32_t>& kinds, bool remove, bool notify) {
  clearItemState(stateSet, false);
  for (int32_t kind : kFilterKinds) {
    changeKindSet(kinds, kind, remove);
    tellKindSetChanged(notify);
  }
}

void FXVDaBrowser::resetKindFilter(bool remove, bool notify) {
  resetSet(SetDisabled, disabledKinds, remove, notify);
}

void FXVDaBrowser::resetSecondKindSet(bool remove, bool notify) {
  resetSet(SetHidden, hiddenKinds, remove, notify);
}

bool FXVDaBrowser::isEnabled(const FXVBrowserItem* item) {
  return FXVBrowser::isEnabled(item) && disabledKinds.count(item->getKind()) == 0;
}

bool FXVDaBrowser::isKindHidden(const FXVBrowserItem* item) {
  return !sets[SetHidden]->contains(item) && hiddenKinds.count(item->getKind()) != 0;
}

uint32_t FXVDaBrowser::getItemColor(const FXVBrowserItem* item) {
  switch (item->getKind()) {
    case Kinds::KindVolume:
      return sharedColors[ColorVolume];
    case Kinds::KindPrimary:
      return sharedColors[ColorPrimary];
    case Kinds::KindLogical:
      return sharedColors[ColorLogical];
    case Kinds::KindUnallocated:
      return sharedColors[ColorUnallocated];
    default:
      return sharedColors[ColorUnsupported];
  }
}

void FXVDaBrowser::changed(uint32_t mask) {
  if ((mask & ChangeCurrentData) != 0 && current != nullptr) current->invalidate();
  FXVBrowser::changed(mask);
}

void FXVDaBrowser::locateCurrentObject(bool makeLocation) {
  FXVBrowserItem* item = findDaItemForEngineSelection();
  if (item == nullptr) return;
  if (activationSet == SetChecked) {
    checkItem(item, 0, true);
  } else {
    selectItem(item, 0, 0, true);
  }
  if (makeLocation && item->isContainer()) setLocation(item, true);
  delete item;
}

void FXVDaBrowser::attachToApplication() {
  if (auto* application = dynamic_cast<FXVDaApp*>(app)) application->registerObject(this);
  DaProcessor::Engine().Command(da_cmd::kEnableNotices, 1);
}

void FXVDaBrowser::detachFromApplication() {
  DaProcessor::Engine().Command(da_cmd::kEnableNotices, 0);
  if (auto* application = dynamic_cast<FXVDaApp*>(app)) application->unregisterObject(this);
}

int32_t FXVDaBrowser::onCmdCurrentItem(FXObject*, uint32_t, void* data) {
  auto* item = static_cast<const FXVBrowserItem*>(data);
  if (item == nullptr) return 1;
  if (current != nullptr && current->relation(item) == FXVBrowserItem::Same) return 1;
  setCurrentItem(item, true);
  if ((mode & kModeAddsToSelection) != 0) setItemState(SetSelected, item, true, true);
  return 1;
}
