#pragma once
// A ready-made details list for dialogs that show rows of text: an icon list over a private,
// empty browser, whose rows are added directly as view items named by their number. The list
// never rebuilds them from the browser; the caller adds columns and rows and reads and changes
// selection, checks and enabled state through it. Owns its browser reference and its rows.
// GUI thread only.

#include <cstdint>
#include <memory>

#include "widgets/elements/icon_list.h"

// A row's item: the row's number, 1 for the first row added. Rows are the same item when their
// numbers are; the class answers with the browser item's record.
class FXVSimpleBrowserItem : public FXVBrowserItem {
 public:
  explicit FXVSimpleBrowserItem(int32_t index) : index(index) {}

  int32_t relation(const FXVBrowserItem* other) const override;
  FXVBrowserItem* clone() const override;
  uint64_t identityKey() const override { return uint64_t(uint32_t(index)); }

  int32_t index = 0;

 protected:
  FXVSimpleBrowserItem(const FXVSimpleBrowserItem&) = default;
};

class FXVSimpleList : public FXVIconList {
  FX_CLASS(FXVSimpleList)

 public:
  FXVSimpleList() = default;
  // In DETAILS mode; the browser tells `target` of current-item changes with `messageId`.
  FXVSimpleList(FXComposite* parent, uint32_t options, FXObject* target, uint32_t messageId);
  ~FXVSimpleList() override;

  // Rows come only from addItem: the rebuild and refill bits are dropped.
  using FXVIconList::update;
  void update(uint32_t flags) override;
  using FXVIconList::selectItem;

  // Appends a column; id 0 takes the next automatic id. Returns the id the column got.
  int32_t addColumn(const FXUnicodeString& caption, uint32_t flags, int32_t id);
  // Appends a row whose column 0 shows `text`; the first row becomes current and selected.
  FXVIconItem* addItem(const FXUnicodeString& text);
  // Rows in view order; nextItem before any firstItem answers none.
  FXVIconItem* firstItem();
  FXVIconItem* nextItem();
  // The first row whose column 0 text equals `text` ignoring case, or none.
  FXVIconItem* findItemByText(const FXUnicodeString& text) const;
  // Removes that row; the row after it (else the one before) becomes current.
  bool removeItemByText(const FXUnicodeString& text);

  void setItemSelected(FXVIconItem* row, bool on, bool notify);
  void setItemChecked(FXVIconItem* row, bool on, bool notify);
  void setItemEnabled(FXVIconItem* row, bool enable, bool notify);
  void setCurrentItem(FXVIconItem* row, bool notify);
  void selectItem(FXVIconItem* row, bool notify);
  void setMode(uint32_t mode);
  uint32_t getMode() const;
  // The current element when it is a row, else none.
  FXVIconItem* getCurrentItem() const;

  // The row's number, 0 for none.
  static int32_t rowIndex(const FXVIconItem* row);

 private:
  // The view's current element follows the browser's current item at once: a browser without an
  // application delivers no notices.
  void followCurrentItem();

  int32_t nextColumnId = 0;
  int32_t itemCount = 0;
  std::unique_ptr<Position> iterator;
};
