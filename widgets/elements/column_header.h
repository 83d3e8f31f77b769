#pragma once
// The column header of the icon list's details mode: the toolkit header whose items each carry a
// column description. Columns can be hidden (they keep their place and size but take no width),
// are found by id and by key, and a right click offers a menu that shows and hides them. Owns its
// items and its last menu. GUI thread only.

#include <cstdint>

#include "toolkit/controls/header.h"
#include "widgets/elements/column_info.h"

class FXMenuPane;

class FXVHeaderItem : public FXHeaderItem {
  FX_CLASS(FXVHeaderItem)

 public:
  FXVHeaderItem() = default;
  // Caption, icon, size and data word from the description, no arrow; keeps a copy of it.
  explicit FXVHeaderItem(const FXVColumnInfo& info);

  FXVColumnInfo& getInfo() { return info; }
  const FXVColumnInfo& getInfo() const { return info; }

 protected:
  FXVColumnInfo info;
};

class FXVHeader : public FXHeader {
  FX_CLASS(FXVHeader)

 public:
  // Menu commands: the column menu, showing or hiding column (id - IdColumnFirst), and the notice
  // that the columns changed as a whole.
  static constexpr uint32_t IdColumnMenu = 40;
  static constexpr uint32_t IdColumnFirst = 63;
  static constexpr uint32_t IdColumnLast = 1063;
  static constexpr uint32_t IdColumnsChanged = 1064;

  FXVHeader() = default;
  FXVHeader(FXComposite* parent, FXObject* target, uint32_t selector, uint32_t options, int32_t x,
            int32_t y, int32_t width, int32_t height, int32_t padLeft, int32_t padRight,
            int32_t padTop, int32_t padBottom);
  ~FXVHeader() override;

  void create() override;
  void destroy() override;
  // Ignores text, icon and size: data is the column description.
  FXHeaderItem* createItem(const FXUnicodeString& text, FXIcon* icon, int32_t size,
                           void* data) override;
  bool isItemShown(int32_t index) const override;
  virtual FXVHeaderItem* createColumnItem(const FXVColumnInfo& info);
  // One entry per column listed in the menu; true when there is at least one.
  virtual bool fillColumnMenu(FXMenuPane* pane);

  // The description of the column at an index; none outside the columns.
  FXVColumnInfo* getColumnInfo(int32_t index) const;
  int32_t findColumn(int32_t id) const;
  int32_t findColumnByKey(const FXUnicodeString& key) const;
  // What the caption and icon need, with paddings and border; 0 outside the columns.
  int32_t naturalWidth(int32_t index) const;
  // 0 while hidden, else the stored size.
  int32_t columnWidth(int32_t index) const;
  void showColumn(int32_t index, bool notify);
  void hideColumn(int32_t index, bool notify);
  void insertColumn(int32_t index, const FXVColumnInfo& info, bool notify);
  void appendColumn(const FXVColumnInfo& info, bool notify);
  FXMenuPane* getMenu() const { return menu; }

  int32_t onRightButtonPress(FXObject* sender, uint32_t selector, void* data);
  int32_t onRightButtonRelease(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdColumnMenu(FXObject* sender, uint32_t selector, void* data);
  int32_t onUpdColumn(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdColumn(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdColumnsChanged(FXObject* sender, uint32_t selector, void* data);

 protected:
  FXMenuPane* menu = nullptr;

 private:
  // Sets or clears the hidden flag; with notify, tells the target (42 shown, 44 hidden).
  void setColumnHidden(int32_t index, bool hidden, bool notify);
};
