// The create-image file page's check of the target against the backup's sources, over a scripted
// engine: command 47 selects the partition that holds the chosen folder; a partition picked for
// the backup refuses (751) or asks (2541, when query 271 says so), a volume disk asks (2542).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/files/file_browser.h"
#include "diskadmin/da_browser.h"
#include "diskadmin/da_items.h"
#include "operations/tests/scripted_engine.h"
#include "wizards/tests/imagefile/file_page_fixture.h"

namespace VELMORA_TEST_FILE {

using wizardtest::Text;

// A new archive with the check against the sources.
constexpr uint32_t kCheckedTargetOptions = 0x10605;
constexpr uint32_t kCentred = 5;
constexpr intptr_t kSourcePartition = 77;
constexpr intptr_t kOtherPartition = 55;

class TargetCheckTest : public filepagetest::ArchiveFilePageTest {
 protected:
  DaProcessor::testing::ScriptedEngine engine;
};

TEST_F(TargetCheckTest, ArchiveOnABackedUpPartitionOrVolumeDisk) {
  struct Case {
    const char* what;
    intptr_t partition;    // query 51 after command 47
    intptr_t volumeByte;   // query 271
    intptr_t volumeDisk;   // query 14
    int answer;            // key for the box, 0: no box expected
    bool goesOn;
  };
  const Case cases[] = {
      {"on no partition the engine knows", 0, 0, 0, 0, true},
      {"on a partition not backed up", kOtherPartition, 0, 0, 0, true},
      {"on a backed-up partition: refused", kSourcePartition, 0, 0, msgtest::kReturn, false},
      {"on a backed-up partition, asked: yes", kSourcePartition, 1, 0, msgtest::kReturn, true},
      {"on a backed-up partition, asked: no", kSourcePartition, 1, 0, msgtest::kEscape, false},
      {"on a volume disk, asked: yes", kOtherPartition, 0, 1, msgtest::kReturn, true},
      {"on a volume disk, asked: no", kOtherPartition, 0, 1, msgtest::kEscape, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine.ClearCommands();
    engine.queries = {{51, c.partition}, {271, c.volumeByte}, {14, c.volumeDisk}};
    FXVDaBrowser sources(&*app, nullptr, 0);
    FXVDaHolder picked(nullptr);
    picked.kind = FXVDaBrowserItem::KindPrimary;
    picked.partition = kSourcePartition;
    sources.setItemState(sources.getActivationSet(), &picked, true, false);
    makeWizard(kCheckedTargetOptions, &FXVBackupFilePage::classSlot, &sources);
    boxes = 0;
    const std::u16string typed = pathOf(filepagetest::ArchiveFile("monday"));
    std::vector<msgtest::Step> steps = {
        [this, &typed](FXWindow&) { page()->selectPath(Text(typed.c_str())); }, clickNext()};
    if (c.answer != 0) steps.push_back(answerBox(c.answer));
    // A page that stayed ends the wizard with 0; else the last page's Next ends it with 1.
    steps.push_back([this](FXWindow&) {
      if (wizard->getCurrentPageId() == 0)
        app->stopModal(wizard, 0);
      else
        mouseClick(wizard->getNextButton());
    });
    script(std::move(steps));
    const int32_t result = wizard->execute(kCentred);
    EXPECT_EQ(result != 0, c.goesOn);
    EXPECT_EQ(boxes, c.answer != 0 ? 1 : 0);
    // Command 47 went to the engine with the chosen file's folder.
    bool selected = false;
    for (const auto& [code, value] : engine.Commands())
      if (code == 47 && value != 0) selected = true;
    EXPECT_TRUE(selected);
    dropWizard();
    newBrowser();
  }
}

}  // namespace VELMORA_TEST_FILE
