#pragma once
// The dialog that picks which detail columns of an icon list are shown and in what order: one
// checked row per listed column of the header, rows moved up and down, and on OK the header
// reordered and its columns shown or hidden as the rows say. The header is not owned and must
// outlive the dialog; the caller runs and deletes the dialog. GUI thread only.

#include <cstdint>
#include <vector>

#include "toolkit/windows/dialog_box.h"
#include "widgets/elements/column_info.h"

class FXVHeader;
class FXVIconItem;
class FXVSimpleList;

class FXVChooseDetailsDialog : public FXDialogBox {
  FX_CLASS(FXVChooseDetailsDialog)

 public:
  enum : uint32_t {
    IdColumnList = 69,
    IdMoveUp = 70,
    IdMoveDown = 71,
  };
  static constexpr int32_t MinWidth = 300;
  static constexpr int32_t MinHeight = 350;

  FXVChooseDetailsDialog() = default;
  FXVChooseDetailsDialog(FXWindow* owner, FXVHeader* header);
  ~FXVChooseDetailsDialog() override;

  int32_t getMinWidth() override;
  int32_t getMinHeight() override;

  FXVSimpleList* getColumnList() const { return columnList; }
  // The column a row stands for.
  const FXVColumnInfo& columnOfRow(const FXVIconItem* row) const;
  // Reorders the header and shows or hides its columns as the rows say.
  void applyToHeader();

  int32_t onCmdMoveUp(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdMoveDown(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdAccept(FXObject* sender, uint32_t selector, void* data);

 private:
  void fillColumnList();
  // Moves the current row one place towards `up` or down; nothing at either end.
  void moveCurrentRow(bool up);
  // Exchanges everything two rows show: column, text, check mark and enabled state.
  void exchangeRows(FXVIconItem* a, FXVIconItem* b);
  FXVColumnInfo& rowColumn(const FXVIconItem* row);

  FXVHeader* header = nullptr;
  FXVSimpleList* columnList = nullptr;
  // The rows' columns by row number - 1.
  std::vector<FXVColumnInfo> rowColumns;
};
