#pragma once
// The disk lists' and the legend's model: the application on the 32-bit headless screen over a
// model of the engine (items_fixture.h) whose computer steps through its disks, with two disks:
// disk A with a primary D:, a logical C:, a free region and a primary without a letter, and
// disk B (layout letter 'T') with a small primary E:. Lists made here live in a shell of their own.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "diskadmin/da_browser.h"
#include "diskadmin/tests/da_fixture.h"
#include "diskadmin/tests/items_fixture.h"

class FXShell;
class FXVIconItem;
class FXVIconList;

namespace datest {

class ListsTest : public DaAppTest {
 protected:
  static constexpr intptr_t kComputer = 0x100;
  static constexpr intptr_t kDiskA = 0x200;
  static constexpr intptr_t kDiskB = 0x210;

  const grtest::HeadlessMode& screenMode() const override { return grtest::kHeadless32; }
  void SetUp() override;
  void TearDown() override;

  // A new browser over the model, deleted by the fixture.
  FXVDaBrowser* makeBrowser();
  // A shell of the size holding nothing yet, at (x, y); created and shown by show.
  FXShell* makeShell(int32_t x, int32_t y, int32_t width, int32_t height);
  // Creates and shows the shell, fills its list (when it has one) and lets every pending
  // change, chore and update run.
  void show(FXShell* shell, FXVIconList* list);
  void settle();

 public:
  // The keys of the list's shown columns, in order.
  static std::vector<std::u16string> shownColumns(FXVIconList* list);
  // The rows of every group in view order.
  static std::vector<FXVIconItem*> rows(FXVIconList* list);
  static std::u16string cell(FXVIconItem* row, int32_t column);

 protected:
  ModelEngine engine;
  std::vector<std::unique_ptr<FXVDaBrowser>> browsers;
  std::vector<FXShell*> shells;
};

}  // namespace datest
