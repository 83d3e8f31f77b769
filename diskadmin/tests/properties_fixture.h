#pragma once
// The properties view over the real engine's model of one file-backed disk of four primaries
// formatted by the file systems' own makers (FAT16, FAT32, ext3, NTFS), made once per program and
// copied for each test, with the engine the screens drive watched for its examinations. Only
// image files of the test's own are opened. GUI thread, except the examination's worker.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "disk/tests/apply_fixture.h"
#include "diskadmin/da_property_view.h"
#include "diskadmin/tests/views_fixture.h"
#include "operations/engine_seam.h"
#include "operations/tests/forwarding_engine.h"

class stddisk;

namespace datest {

struct Volume {
  const char* name;
  uint32_t start;
  uint32_t size;
  int32_t fsKind;
};
inline constexpr Volume kFat16{"FAT16", 2048, 40960, 8};
inline constexpr Volume kFat32{"FAT32", 43008, 141312, 9};
inline constexpr Volume kExt3{"ext3", 184320, 32768, 3};
inline constexpr Volume kNtfs{"NTFS", 217088, 32768, 6};

// Runs a tool that must succeed.
bool runTool(const std::vector<std::string>& argv);
// The sectors of the volume as a file of its own, for the checkers without an offset.
std::string cutOut(const std::string& image, const Volume& volume, const std::string& path);
// mkfs.fat of the bits ("16", "32") over the volume's sectors of the image.
void makeFat(const std::string& image, const Volume& volume, const char* bits);
std::string ascii(const std::u16string& text);
std::string ascii(const FXUnicodeString& text);
// The size text of the bytes as the pages write sizes.
std::string sizeText(uint64_t bytes);
std::string catalogueAscii(int slot);

// The engine the screens drive, counting the examinations and cancels asked of it and running a
// step of the test's own just before the first examination.
class WatchedEngine : public DaProcessor::testing::ForwardingEngine {
 public:
  using ForwardingEngine::ForwardingEngine;
  int Command(int code, intptr_t value) override;

  int examinations = 0;
  int cancels = 0;
  std::function<void()> beforeExamination;
};

class PropertiesDiskTest : public ViewsScreenTest {
 protected:
  class Engine : public dtest::ApplyTest {
   public:
    using ApplyTest::CopyDisk;
    using ApplyTest::Disk;
    using ApplyTest::Image;
    using ApplyTest::SetUp;
    using ApplyTest::TearDown;
    void TestBody() override {}
    // Loaded as the application's start loads them: labels and free space known.
    int InitFlags() const override;
    intptr_t computerHandle() const { return computer_->handle; }
  };

  void SetUp() override;
  void TearDown() override;

  // A copy of the four volumes' disk, attached to the test's computer.
  stddisk* attachOffGui(const std::function<stddisk*()>& attach);
  stddisk* attachFourVolumes();
  void selectComputer();
  // Makes the holder at the start sector the browser's current item.
  void pick(stddisk* disk, uint32_t start);
  // The view in a shown shell, built by the first update pass from the browser's current item.
  FXVDaPropertyView* openView();
  // The rows of a partition page as it shows now: caption and value.
  std::vector<std::pair<std::string, std::string>> rows(int32_t type);
  // The row whose caption is field `index` of the page's captions text.
  std::string row(int32_t type, int captions, int32_t index);

  Engine engine;
  bool ready = false;
  std::unique_ptr<WatchedEngine> watched;
  FXVDaPropertyView* view = nullptr;
};

}  // namespace datest
