#pragma once
// The item model of the shell window's category view: each item stands for one verb record of
// the window, named by verb and record id. Texts and icons come from the window's verb queries,
// or, for a record the window links to an item of its delegate browser, from that browser; the
// current item and the state sets are mirrored into the delegate browser. GUI thread.

#include <cstdint>
#include <string>

#include "appframe/browser/browser.h"

class FXVShellWindow;

class FXVShellBrowserItem : public FXVBrowserItem {
  FX_CLASS(FXVShellBrowserItem)

 public:
  FXVShellBrowserItem() = default;
  FXVShellBrowserItem(const std::string& verb, int32_t recordId) : verb(verb), recordId(recordId) {}

  // Same for equal ids and byte-equal verb names.
  int32_t relation(const FXVBrowserItem* other) const override;
  FXVBrowserItem* clone() const override;

  const std::string& getVerb() const { return verb; }
  int32_t getRecordId() const { return recordId; }

 private:
  std::string verb;
  int32_t recordId = 0;
};

class FXVShellBrowser : public FXVBrowser {
  FX_CLASS(FXVShellBrowser)

 public:
  FXVShellBrowser() = default;
  FXVShellBrowser(FXVelmoraApp* application, FXVShellWindow* window);

  void changed(uint32_t mask) override;
  FXIcon* getItemIcon(const FXVBrowserItem* item, int32_t sizeKind) override;
  FXIcon* getItemOpenIcon(const FXVBrowserItem* item, int32_t sizeKind) override;
  int32_t getItemOverlayCount(const FXVBrowserItem* item) override;
  FXIcon* getItemOverlayIcon(const FXVBrowserItem* item, int32_t index, int32_t sizeKind) override;
  FXUnicodeString getItemText(const FXVBrowserItem* item) override;
  FXUnicodeString getItemLongText(const FXVBrowserItem* item) override;
  FXUnicodeString getItemDescription(const FXVBrowserItem* item) override;
  FXUnicodeString getItemTipText(const FXVBrowserItem* item) override;
  FXVBrowserItem* changeCurrentItem(const FXVBrowserItem* item, bool notify,
                                    uint32_t mask) override;
  uint32_t changeItemState(int32_t set, const FXVBrowserItem* item, bool on,
                           bool notify) override;

  FXVShellWindow* getShellWindow() const { return window; }

 private:
  // The delegate browser's item for a shell item whose record the window links, else null.
  FXVBrowserItem* linkedItem(const FXVBrowserItem* item) const;
  using DelegateText = FXUnicodeString (FXVBrowser::*)(const FXVBrowserItem*);
  using VerbText = FXUnicodeString (FXVShellWindow::*)(const std::string&, int32_t);
  // A text query: the delegate browser's answer for a linked item, else the window's.
  FXUnicodeString textOf(const FXVBrowserItem* item, DelegateText delegateQuery,
                         VerbText verbQuery);
  // The window's icon size index for a view's size kind: 0, 1, 2 -> 0, 2, 3.
  static int32_t sizeIndexOf(int32_t sizeKind);

  FXVShellWindow* window = nullptr;
};

// The shell item behind a browser item, or null for items of other kinds.
const FXVShellBrowserItem* fxvshellitemof(const FXVBrowserItem* item);
