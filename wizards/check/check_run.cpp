#include "wizards/check/check_run.h"

#include <algorithm>
#include <memory>
#include <string>

#include "app/bridge/archive_session.h"
#include "app/program/stowline_app.h"
#include "appframe/message_box_params.h"
#include "core/string.h"
#include "disk/da_ids.h"
#include "diskadmin/backup_app.h"
#include "diskadmin/da_texts.h"
#include "imaging/servpart/service_partition_archives.h"
#include "imaging/servpart/service_partition_name.h"
#include "operations/engine_seam.h"
#include "operations/partition_texts.h"
#include "wizards/archive/wizard_box.h"

namespace checkimage {
namespace {

enum : int {
  kFileChecked = 156,
  kWrongPassword = 2052,
  kSafeholdChecked = 2222,
  kSafeholdNotChecked = 2223,
  kSafeholdNothingMounted = 2224,
  kSafeholdLeftOut = 2225,
};
enum : uint32_t { kErrorBox = 1, kInformationBox = 2 };

// The archive callback raised the flag: the user has seen what stopped the run and answered.
bool takeArchiveEvent(FXVDaApp& application) {
  auto* stowline = dynamic_cast<StowlineApp*>(&application);
  if (stowline == nullptr || !stowline->getArchiveEventFlag()) return false;
  stowline->setArchiveEventFlag(false);
  return true;
}

void clearArchiveEvent(FXVDaApp& application) {
  if (auto* stowline = dynamic_cast<StowlineApp*>(&application))
    stowline->setArchiveEventFlag(false);
}

FXUnicodeString successText(const CheckOutcome& outcome) {
  if (!outcome.safehold) return diskadmin::catalogue(kFileChecked);
  FXUnicodeString text = diskadmin::catalogue(kSafeholdChecked);
  if (outcome.skipped > 0) {
    text += FXUnicodeString::fromUtf16(u" ");
    text += diskadmin::pattern(kSafeholdLeftOut, {MessageArg(int(outcome.skipped))});
  }
  return text;
}

}  // namespace

uint32_t showCheckMessage(FXWindow* parent, uint32_t kind, const FXUnicodeString& text) {
  FXVMessageBoxParams request;
  request.parent = parent;
  request.kind = kind;
  request.text = text;
  return showWizardBox(request);
}

std::vector<FXUnicodeString> safeholdArchiveNames(i_dir& root) {
  backupmedia::ServicePartitionArchivesHold state(
      backupmedia::ServicePartitionArchives::ForListing());
  std::vector<std::u16string> names;
  if (backupmedia::ScanServicePartition(*state, &root)) {
    for (const auto& [index, volumes] : state->archives) {
      uint32_t first = 0;
      uint32_t open = 0;
      if (!backupmedia::ServicePartitionFirstVolume(volumes, first, open)) continue;
      names.push_back(backupmedia::MakeServicePartitionName(
          index, backupmedia::ServicePartitionListedVolume(first, open)));
    }
  }
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  std::vector<FXUnicodeString> texts;
  texts.reserve(names.size());
  for (const std::u16string& name : names)
    texts.push_back(FXUnicodeString::fromUtf16(name.c_str()));
  return texts;
}

SafeholdCheck checkSafeholdArchives(FXVBackupApp& application, i_dir& root,
                                    const std::vector<FXUnicodeString>& names) {
  SafeholdCheck check;
  std::vector<std::unique_ptr<ArchiveSession>> sessions;
  for (const FXUnicodeString& name : names) {
    ++check.archives;
    auto session = std::make_unique<ArchiveSession>(&application);
    session->openFile(root, name);
    // An archive that needs a password fails the empty one and is detached again.
    if (session->mount(FXUnicodeString(), false) == 0 && session->isAttached()) ++check.mounted;
    sessions.push_back(std::move(session));
  }
  if (check.mounted > 0) check.result = application.commitBackup(nullptr);
  for (auto& session : sessions) session->close();
  return check;
}

FXUnicodeString engineErrorText(FXVDaApp* application, int32_t result) {
  using DaProcessor::Engine;
  const auto code = int(Engine().Query(da_qry::kProbeCode));
  if (code != 0) {
    Processor::String text;
    DaProcessor::ErrorText(text, code,
                           reinterpret_cast<const char*>(Engine().Query(da_qry::kProbeText)));
    if (text.length() != 0) return diskadmin::fromProcessorString(text);
  }
  // A verification reports through the commit's error callback, not the probe.
  if (application == nullptr || result == 0) return FXUnicodeString();
  return application->errorText(result, nullptr);
}

int32_t reportCheck(FXVDaApp& application, FXWindow* parent, const CheckOutcome& outcome) {
  if (takeArchiveEvent(application)) return CheckFailed;
  if (outcome.opened && outcome.safehold && outcome.nothingMounted) {
    showCheckMessage(parent, kErrorBox, diskadmin::catalogue(kSafeholdNothingMounted));
    return CheckFailed;
  }
  if (outcome.opened && outcome.result == 0) {
    showCheckMessage(parent, kInformationBox, successText(outcome));
    return CheckSucceeded;
  }
  if (outcome.opened && outcome.result == ArchiveSession::WrongPassword) {
    showCheckMessage(parent, kErrorBox,
                     diskadmin::catalogue(outcome.safehold ? kSafeholdNotChecked : kWrongPassword));
    return CheckFailed;
  }
  const FXUnicodeString text =
      engineErrorText(outcome.opened ? &application : nullptr, outcome.result);
  if (!text.empty()) showCheckMessage(parent, kErrorBox, text);
  clearArchiveEvent(application);
  return CheckFailed;
}

}  // namespace checkimage
