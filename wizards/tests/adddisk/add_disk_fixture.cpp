#include "wizards/tests/adddisk/add_disk_fixture.h"

#include "appframe/message_box_params.h"
#include "appframe/wizard/wizard_button.h"
#include "appframe/wizard/wizard_item.h"
#include "appframe/wizard/wizard_item_info.h"
#include "appframe/wizard/wizard_subitem.h"
#include "appframe/wizard/wizard_subitem_choose.h"
#include "disk/da_engine.h"
#include "disk/da_ids.h"
#include "disk/fs_kind.h"
#include "disk/tests/apply_fixture.h"
#include "diskadmin/da_spinner.h"
#include "diskadmin/wizard/da_wizard_numbers.h"
#include "graphics/event_wait.h"
#include "graphics/testing/headless_screen.h"
#include "graphics/input_event.h"
#include "graphics/window.h"
#include "operations/engine_seam.h"
#include "testing/checker.h"
#include "testing/machine_needs.h"
#include "toolkit/controls/text_field.h"
#include "toolkit/core/key_codes.h"
#include "toolkit/tests/open_display.h"
#include "toolkit/windows/root_window.h"
#include "toolkit/windows/top_window.h"
#include "wizards/adddisk/add_disk_wizard.h"

namespace adddisktest {
namespace {

void post(int code, int16_t x, int16_t y, uint32_t keysym, char16_t character) {
  grtest::PostHeadlessInput(code, x, y, keysym, character);
}

}  // namespace

bool AddDiskApp::openComputer(uint32_t) {
  DaProcessor::Engine().Command(da_cmd::kSelectComputer, computer);
  return DaProcessor::Engine().Query(da_qry::kCurrentComputer) != 0;
}

// The engine over a computer of image disks, as the commit tests drive it.
class AddDiskTest::Engine : public dtest::ApplyTest {
 public:
  using ApplyTest::Disk;
  using ApplyTest::Image;
  using ApplyTest::Partitions;
  using ApplyTest::Region;
  using ApplyTest::SetUp;
  using ApplyTest::TearDown;
  void TestBody() override {}
  // The file systems loaded as the application's start loads them: labels and free space known.
  int InitFlags() const override { return ApplyTest::InitFlags() & ~kInitScanWithoutLocks; }
  intptr_t computerHandle() const { return computer_->handle; }
};

AddDiskTest::AddDiskTest() : engine(std::make_unique<Engine>()) {}
AddDiskTest::~AddDiskTest() = default;

void AddDiskTest::SetUp() {
  resizeRulesBefore = resize_enabled;
  engine->SetUp();
}

void AddDiskTest::TearDown() {
  closeWizard();
  if (applicationUp) {
    application_->destroy();
    application_.reset();
    AppTest::TearDown();
  }
  engine->TearDown();
  resize_enabled = resizeRulesBefore;
}

stddisk* AddDiskTest::addDisk(uint32_t sectors, const std::string& table,
                              const std::function<void(const std::string&)>& prepare) {
  return engine->Disk(table, sectors, prepare);
}

void AddDiskTest::startApplication() {
  da_command(da_cmd::kSelectComputer, engine->computerHandle());
  AppTest::SetUp();
  // One application per process: the base's gives way to the disk-administration one.
  app.reset();
  application_.emplace(resources / "settings.ini");
  application_->computer = engine->computerHandle();
  openDisplayWithDefaults(*application_);
  fxvWidgetCreators().messageBox = [this](const FXVMessageBoxParams& params) {
    datest::AskedBox box{params.kind, datest::text(params.text), params.buttons,
                         datest::text(params.settingKey)};
    boxes_.push_back(box);
    return answerBox ? answerBox(box) : 2u;
  };
  application_->startsEngine = false;
  application_->create();
  applicationUp = true;
}

std::string AddDiskTest::image(int index) const { return engine->Image(index); }

std::vector<holder*> AddDiskTest::partitionsOf(stddisk* disk) { return Engine::Partitions(disk); }

std::string AddDiskTest::region(int index, uint32_t start, uint32_t size) {
  return engine->Region(index, start, size);
}

FXVAddDiskWizard& AddDiskTest::openWizard() {
  return static_cast<FXVAddDiskWizard&>(openMover(new FXVAddDiskWizard(da().getRootWindow())));
}

FXVAddDiskWizard& AddDiskTest::wizard() { return static_cast<FXVAddDiskWizard&>(*wizard_); }

FXVMoverWizard& AddDiskTest::openMover(FXVMoverWizard* made) {
  closeWizard();
  wizard_ = made;
  wizard_->create();
  wizard_->showPlaced(FXTopWindow::PlaceAsIs);
  wizard_->layout();
  turn();
  return *wizard_;
}

void AddDiskTest::closeWizard() {
  if (wizard_ == nullptr) return;
  wizard_->destroy();
  delete wizard_;
  wizard_ = nullptr;
  turn();
}

int32_t AddDiskTest::step() const { return wizard_->getCurrentPageId(); }

bool AddDiskTest::nextEnabled() const {
  FXVWizardButton* button = wizard_->getNextButton();
  return button != nullptr && button->isEnabled();
}

void AddDiskTest::turn() {
  while (GrEventPending()) da().runOneEvent();
  da().runWhileEvents(nullptr);
}

void AddDiskTest::click(const FXWindow* window) {
  auto x = int16_t(window->getWidth() / 2);
  auto y = int16_t(window->getHeight() / 2);
  window->translateToScreen(x, y);
  post(GrEventMotion, x, y, 0, 0);
  post(GrEventLeftPress, x, y, 0, 0);
  post(GrEventLeftRelease, x, y, 0, 0);
  turn();
}

void AddDiskTest::key(uint32_t keysym) {
  const char16_t character = keysym > 0 && keysym < 0x7F ? char16_t(keysym) : 0;
  post(GrEventKeyPress, 0, 0, keysym, character);
  post(GrEventKeyRelease, 0, 0, keysym, character);
  turn();
}

void AddDiskTest::type(const std::u16string& text) {
  for (char16_t unit : text) key(unit);
}

void AddDiskTest::next() {
  turn();
  click(wizard_->getNextButton());
}

void AddDiskTest::back() {
  turn();
  click(wizard_->getBackButton());
}

FXVWizardBaseSubitem* AddDiskTest::findSubitem(
    const std::function<bool(FXVWizardBaseSubitem&)>& match) {
  FXVWizardItemInfo* page = wizard_->findPage(step());
  if (page == nullptr) return nullptr;
  for (FXVWizardBaseItem* item = page->items; item != nullptr; item = item->next)
    for (FXVWizardBaseSubitem* subitem = item->firstSubitem; subitem != nullptr;
         subitem = subitem->next)
      if (match(*subitem)) return subitem;
  return nullptr;
}

void AddDiskTest::chooseRadio(int32_t value) {
  FXVWizardBaseSubitem* radio = findSubitem([value](FXVWizardBaseSubitem& subitem) {
    return subitem.index == value && subitem.widget != nullptr &&
           dynamic_cast<FXVWizardRadio*>(&subitem) != nullptr;
  });
  ASSERT_NE(radio, nullptr) << "radio " << value << " on step " << step();
  click(radio->widget);
}

void AddDiskTest::setSizeBytes(int64_t bytes) {
  FXVWizardBaseSubitem* found = findSubitem([](FXVWizardBaseSubitem& subitem) {
    auto* number = dynamic_cast<FXVWizardDANumber*>(&subitem);
    return number != nullptr && number->command == da_cmd::kRequestedSize;
  });
  auto* size = dynamic_cast<FXVWizardDANumber*>(found);
  ASSERT_NE(size, nullptr) << "no size field on step " << step();
  size->spinner()->setValue(bytes);
  turn();
}

void AddDiskTest::typeLabel(const std::u16string& label) {
  FXVWizardBaseSubitem* field = findSubitem([](FXVWizardBaseSubitem& subitem) {
    return dynamic_cast<FXTextField*>(subitem.widget) != nullptr;
  });
  ASSERT_NE(field, nullptr) << "no label field on step " << step();
  auto* text = static_cast<FXTextField*>(field->widget);
  click(text);
  // The field shows the previous pass's label: typed over.
  text->selectWholeText();
  type(label);
}

std::vector<datest::AskedBox> AddDiskTest::boxes() { return boxes_; }

bool haveTools(const std::vector<const char*>& tools) {
  for (const char* tool : tools) {
    if (!vtest::HaveTool(tool)) {
      vtest::MachineLacks(tool);
      return false;
    }
  }
  return true;
}

}  // namespace adddisktest
