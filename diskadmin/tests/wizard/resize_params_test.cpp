// The resize parameters panel.

#include <gtest/gtest.h>

#include "diskadmin/wizard/resize_params_fs.h"

namespace VELMORA_TEST_FILE {
namespace {

TEST(ResizeParamsFS, KindsWithoutTextsHaveNoSlots) {
  EXPECT_EQ(FXVResizeParamsFS::captionSlot(7), 0);
  EXPECT_EQ(FXVResizeParamsFS::descriptionSlot(7), 0);
}

}  // namespace
}  // namespace VELMORA_TEST_FILE
