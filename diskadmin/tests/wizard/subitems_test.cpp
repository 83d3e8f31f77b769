// The disk-administration subitems of a wizard page.

#include <gtest/gtest.h>

#include "diskadmin/wizard/da_wizard_label.h"
#include "diskadmin/wizard/da_wizard_numbers.h"
#include "diskadmin/wizard/da_wizard_resizer.h"
#include "diskadmin/wizard/da_wizard_views.h"

namespace VELMORA_TEST_FILE {
namespace {

TEST(DaWizardSubitems, ReadNothingBeforeTheirWidgetsExist) {
  int32_t itemValue = 7;
  FXVWizardDANumber number(93, 93, FXUnicodeString(), 0, 12);
  FXVWizardDaResizer resizer(0);
  FXVWizardDaGraphView graph(nullptr, 0);
  EXPECT_EQ(number.readValue(&itemValue), 0);
  EXPECT_EQ(resizer.readValue(&itemValue), 0);
  EXPECT_EQ(graph.readValue(&itemValue), 0);
  EXPECT_EQ(itemValue, 7);
}

}  // namespace
}  // namespace VELMORA_TEST_FILE
