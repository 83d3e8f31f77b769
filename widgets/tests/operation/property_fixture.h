#pragma once
// The property sheet tests' items and sheet: items that record what the sheet asks of them, one
// whose page holds a text field that must hold a number (it refuses to be left otherwise, telling
// the user in a message box) and marks the sheet modified when edited; a sheet on a top window of
// the application. GUI thread.

#include <string>
#include <vector>

#include "widgets/dialogs/property_item.h"
#include "widgets/tests/operation/operation_fixture.h"

class FXMainWindow;
class FXTextField;
class FXVMessageBoxImpl;
class FXVPropertyView;

namespace proptest {

// What the items were asked, in order: "attach A", "page A", "leave A", "apply A".
using Journal = std::vector<std::string>;

class RecordingItem : public FXVPropertyItem {
 public:
  RecordingItem(Journal& journal, const std::string& name, bool applies = true);
  ~RecordingItem() override;
  void attach(FXComposite* pageArea) override;
  void createPage(FXComposite* parent) override;
  bool canLeave() override;
  bool apply() override;

  Journal& journal;
  std::string name;
  bool applies;
  // Children of the page area when attach was called.
  int32_t childrenAtAttach = -1;
  // Counts the items deleted.
  static int deleted;
};

class NumberItem : public RecordingItem {
 public:
  static constexpr uint32_t IdField = 1;
  NumberItem(Journal& journal, const std::string& name, FXVPropertyView* view);
  void createPage(FXComposite* parent) override;
  // A page whose field does not hold a number tells the user and keeps them there.
  bool canLeave() override;
  // The field's edits mark the sheet modified.
  int32_t handleUnmapped(FXObject* sender, uint32_t selector, void* data) override;

  FXVPropertyView* view;
  FXTextField* field = nullptr;
  std::u16string value = u"1";
  int refusals = 0;
};

using optest::BoxAnswer;

class PropertyTest : public optest::OperationTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // A sheet with `options` filling a created top window of 500 x 300.
  FXVPropertyView* makeView(uint32_t options);
  void layoutWindow();
  // Destroys and deletes the sheet, as its window's end does.
  void dropView();

  Journal journal;
  FXMainWindow* window = nullptr;
  FXVPropertyView* view = nullptr;
};

// The items of the tree's rows in row order, collapsed rows included.
std::vector<FXVPropertyItem*> rowItems(const FXVPropertyView& view);

}  // namespace proptest
