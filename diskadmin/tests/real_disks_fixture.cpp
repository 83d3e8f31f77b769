#include "diskadmin/tests/real_disks_fixture.h"

#include <iterator>

#include "disk/da_engine.h"
#include "disk/da_ids.h"
#include "disk/fs_kind.h"
#include "disk/tests/apply_fixture.h"
#include "disk/tests/disk_fixture.h"
#include "diskadmin/da_items.h"
#include "testing/checker.h"
#include "testing/machine_needs.h"
#include "testing/temp_dir.h"

namespace datest {
namespace {

constexpr int32_t kPrimary = FXVDaBrowserItem::KindPrimary;
constexpr int32_t kLogical = FXVDaBrowserItem::KindLogical;
constexpr int32_t kFree = FXVDaBrowserItem::KindUnallocated;

// The primary that mkfs.fat formats, in sectors.
constexpr uint32_t kFatStart = 63;
constexpr uint32_t kFatSize = 33201;

// The images of the three disks, made when the first test asks and removed at the program's end.
class SharedImages {
 public:
  SharedImages() {
    for (size_t index = 0; index < realDisks().size(); ++index) {
      const RealDisk& disk = realDisks()[index];
      paths.push_back(dtest::MakeImage(folder, "shared" + std::to_string(index) + ".img",
                                       disk.sectors, disk.table));
    }
    const std::string label(std::begin(kRealLabel), std::end(kRealLabel) - 1);
    const vtest::CheckerResult made =
        vtest::RunChecker({"mkfs.fat", "--offset=" + std::to_string(kFatStart), "-F", "16", "-n",
                           label, paths[0], std::to_string(kFatSize / 2)});
    EXPECT_EQ(made.exit_code, 0) << made.out << made.err;
  }

  vtest::TempDir folder;
  std::vector<std::string> paths;
};

const SharedImages& sharedImages() {
  static const SharedImages images;
  return images;
}

}  // namespace

const std::vector<RealDisk>& realDisks() {
  // Partitions start on a track and end on a cylinder of the engine's geometry for these sizes
  // (16 heads of 63 sectors), as a DOS-era table has them, so free regions span whole gaps.
  static const std::vector<RealDisk> disks = {
      {131072,
       "label: dos\n"
       "start=63, size=33201, type=6\n"
       "start=33264, size=97808, type=5\n"
       "start=33327, size=40257, type=83\n"
       "start=73647, size=57425, type=7\n",
       {{kPrimary, kFatStart, kFatSize}, {kLogical, 33327, 40257}, {kLogical, 73647, 57425}}},
      // Sector 0 is kept for a table.
      {65520, "", {{kFree, 1, 65519}}},
      {98784,
       "label: dos\n"
       "start=63, size=16065, type=83\n"
       "start=40320, size=20160, type=83\n",
       {{kPrimary, 63, 16065},
        {kFree, 16128, 24192},
        {kPrimary, 40320, 20160},
        {kFree, 60480, 38304}}},
  };
  return disks;
}

// The engine over a computer of image disks, as the commit tests drive it.
class RealDisksTest::Engine : public dtest::ApplyTest {
 public:
  using ApplyTest::CopyDisk;
  using ApplyTest::Image;
  using ApplyTest::SetUp;
  using ApplyTest::TearDown;
  void TestBody() override {}
  // The file systems loaded as the application's start loads them: labels and free space known.
  int InitFlags() const override { return ApplyTest::InitFlags() & ~kInitScanWithoutLocks; }
  intptr_t computerHandle() const { return computer_->handle; }
};

RealDisksTest::RealDisksTest() : engine(std::make_unique<Engine>()) {}
RealDisksTest::~RealDisksTest() = default;

void RealDisksTest::SetUp() {
  resizeRulesBefore = resize_enabled;
  engine->SetUp();
  if (IsSkipped()) return;
  if (!vtest::HaveTool("mkfs.fat")) return vtest::MachineLacks("mkfs.fat");
  for (const std::string& path : sharedImages().paths) {
    disks.push_back(engine->CopyDisk(path));
    ASSERT_NE(disks.back(), nullptr);
  }
  selectComputer();
  appStartsEngine = false;
  applicationUp = true;
  ViewsScreenTest::SetUp();
}

void RealDisksTest::TearDown() {
  if (applicationUp) ViewsScreenTest::TearDown();
  engine->TearDown();
  // Registering the processors turns on the type-byte rules of the resizable kinds, which the
  // scripted views' texts are made without.
  resize_enabled = resizeRulesBefore;
}

std::string RealDisksTest::image(size_t index) const { return engine->Image(int(index)); }

void RealDisksTest::selectComputer() {
  da_command(da_cmd::kSelectComputer, engine->computerHandle());
}

}  // namespace datest
