#include "wizards/tests/safehold/safehold_fixture.h"

#include <set>

#include "core/message_catalogue.h"
#include "operations/engine_seam.h"
#include "operations/user_operation.h"

namespace safeholdtest {

int installerAnswer = 1;
std::vector<InstallCall> installCalls;

int recordingInstaller(uint32_t flags, Processor::Progress* progress, Processor::Messenger* errors,
                       const Processor::String& markerText) {
  installCalls.push_back({flags, progress != nullptr, errors != nullptr,
                          std::u16string(markerText.getBuffer(), size_t(markerText.length()))});
  return installerAnswer;
}

JournalModel::JournalModel(ScriptedEngine& engine) {
  wizards::setJournal(this);
  engine.command_effects[da_cmd::kStepMark] = [this](intptr_t value) { groups.push_back({value, {}}); };
  engine.command_effects[da_cmd::kSetUserWord] = [this](intptr_t id) {
    queued.push_back(id);
    if (!groups.empty()) groups.back().operations.push_back(id);
  };
  engine.command_effects[DaProcessor::testing::kUndoToMark] = [this](intptr_t) {
    if (!groups.empty()) groups.pop_back();
  };
}

JournalModel::~JournalModel() { wizards::setJournal(nullptr); }

intptr_t JournalModel::lastMarkValue() { return groups.empty() ? 0 : groups.back().mark; }

intptr_t JournalModel::undoPosition() { return intptr_t(groups.size()); }

std::vector<std::u16string> JournalModel::marks() const {
  std::vector<std::u16string> texts;
  for (const Group& group : groups) {
    if (group.mark == wizards::markValue(wizards::kActivateMark))
      texts.emplace_back(wizards::kActivateMark);
    else if (group.mark == wizards::markValue(wizards::kSizeMark))
      texts.emplace_back(wizards::kSizeMark);
    else
      texts.push_back(u"#" + std::u16string(1, char16_t(u'0' + group.mark)));
  }
  return texts;
}

std::vector<intptr_t> JournalModel::operations() const {
  std::vector<intptr_t> ids;
  for (const Group& group : groups) ids.insert(ids.end(), group.operations.begin(), group.operations.end());
  return ids;
}

bool MarkingOperation::Prepare() {
  DaProcessor::Engine().Command(da_cmd::kJournalOff, 0);
  DaProcessor::Engine().Command(da_cmd::kStepMark, wizards::markValue(wizards::kSizeMark));
  planned_ = accept ? 1 : 0;
  if (!accept) DaProcessor::Engine().UndoToMark();
  DaProcessor::Engine().Command(da_cmd::kJournalOff, 1);
  return accept;
}

SafeholdTest::SafeholdTest() {
  installerAnswer = 1;
  installCalls.clear();
  EXPECT_TRUE(LoadMessageCatalogFile(VELMORA_MESSAGE_CATALOGUE));
}

SafeholdTest::~SafeholdTest() {
  // Every activation a test queued, whether its journal entry survived or not.
  std::set<intptr_t> ids(journal.queued.begin(), journal.queued.end());
  for (intptr_t id : ids) {
    auto found = DaProcessor::FindUserOperation(int32_t(id));
    if (found != DaProcessor::UserOperationsEnd()) delete *found;
  }
}

std::vector<Sent> SafeholdTest::take() {
  std::vector<Sent> sent = engine.Commands();
  engine.ClearCommands();
  return sent;
}

}  // namespace safeholdtest
