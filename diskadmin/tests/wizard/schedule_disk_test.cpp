// The schedule sub-item over the real engine's three file-backed disks: the pending operations'
// descriptions in journal order, shown verbatim, and the description list empty afterwards.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "disk/da_engine.h"
#include "disk/da_ids.h"
#include "disk/stddisk.h"
#include "diskadmin/tests/real_disks_fixture.h"
#include "diskadmin/wizard/da_schedule.h"
#include "operations/description_list.h"
#include "widgets/richtext/text_view.h"

namespace VELMORA_TEST_FILE {
namespace {

constexpr int32_t kFat16 = 8;
// The free region between the gaps disk's primaries.
constexpr uint32_t kFreeStart = 16128;
constexpr uint32_t kFreeSize = 24192;

class ScheduleDiskTest : public datest::RealDisksTest {
 protected:
  // Journals the removal of the disk's first partition, as the delete operation does.
  void queueDelete(size_t diskIndex) {
    const auto command = [this](int code, intptr_t value) {
      da().runEngineCommand(code, int32_t(value));
    };
    command(da_cmd::kJournalOff, 0);
    command(da_cmd::kStepMark, 0);
    command(da_cmd::kSelectDisk, disk(diskIndex)->handle);
    command(da_cmd::kSelectPartitionByNumber, 1);
    command(da_cmd::kRemovePartition, 0);
    command(da_cmd::kJournalOff, 1);
  }
  // The text the schedule shows, without its markup.
  std::u16string shownText(FXVWizardDASchedule& schedule) {
    auto* view = static_cast<FXVTextView*>(schedule.widget);
    return datest::text(view->getLayout()->getText());
  }
  static std::vector<std::u16string> lines(const std::u16string& text) {
    std::vector<std::u16string> found;
    size_t from = 0;
    for (size_t end = text.find(u'\n'); end != std::u16string::npos;
         from = end + 1, end = text.find(u'\n', from))
      found.push_back(text.substr(from, end - from));
    return found;
  }
};

TEST_F(ScheduleDiskTest, ACreateAndADeleteInJournalOrderThenTheListIsEmpty) {
  if (IsSkipped()) return;
  datest::queuePrimary(da(), disk(2)->handle, kFreeStart, kFreeSize, kFat16);
  queueDelete(0);
  FXVWizardDASchedule schedule(0x3C00, 0);
  schedule.createWidget(makeShell(400, 300), nullptr, 0);
  showShell();
  schedule.writeValue(0);
  // Each description starts "n/count: " with its title and may go on over several lines.
  std::vector<std::u16string> starts;
  for (const std::u16string& line : lines(shownText(schedule)))
    if (line.size() > 5 && line[1] == u'/' && line[3] == u':') starts.push_back(line);
  ASSERT_EQ(starts.size(), 2u);
  EXPECT_EQ(starts[0].rfind(u"1/2: ", 0), 0u);
  EXPECT_EQ(starts[1].rfind(u"2/2: ", 0), 0u);
  EXPECT_NE(starts[0].find(datest::catalogueText(1678)), std::u16string::npos) << "create first";
  EXPECT_NE(starts[1].find(datest::catalogueText(1679)), std::u16string::npos) << "delete second";
  EXPECT_EQ(DaProcessor::FirstDescription(), nullptr);
  EXPECT_EQ(DaProcessor::DescriptionCount(), 0u);
}

TEST_F(ScheduleDiskTest, NothingPendingShowsAnEmptyText) {
  if (IsSkipped()) return;
  FXVWizardDASchedule schedule(0, 0);
  schedule.createWidget(makeShell(400, 300), nullptr, 0);
  showShell();
  schedule.writeValue(0);
  EXPECT_TRUE(shownText(schedule).empty());
  EXPECT_EQ(schedule.readValue(nullptr), 0);
}

TEST_F(ScheduleDiskTest, ADescriptionQuotingMarkupIsShownAsItIs) {
  if (IsSkipped()) return;
  // A label read from a disk may hold anything, markup included.
  const std::u16string quoted = u"Label: <b>DATA</b> <image file=x.png>";
  DaProcessor::SetDescriptionFlag(0);
  DaProcessor::AddDescription(Processor::String(quoted.data(), int32_t(quoted.size())), 1);
  FXVWizardDASchedule schedule(0, 0);
  schedule.createWidget(makeShell(400, 300), nullptr, 0);
  showShell();
  schedule.writeValue(0);
  EXPECT_EQ(shownText(schedule), quoted + u"\n");
  EXPECT_EQ(DaProcessor::FirstDescription(), nullptr);
}

}  // namespace
}  // namespace VELMORA_TEST_FILE
