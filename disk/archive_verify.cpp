#include "disk/archive_verify.h"

#include <algorithm>

#include "disk/api_message.h"
#include "disk/archive_computer.h"
#include "disk/da_command_parts.h"
#include "disk/da_engine.h"
#include "disk/da_journal.h"
#include "disk/engine_hooks.h"
#include "disk/stddisk.h"

namespace {

constexpr int kVerifyCode = 3;
constexpr uint32_t kNoDiskSpeed = 1000;

}  // namespace

uint32_t verify_weight(da_computer* computer) {
  archive_reader* reader = archive_reader_of(computer);
  if (!reader) return 0;
  const uint32_t speed = computer->first_disk ? computer->first_disk->speed : kNoDiskSpeed;
  const uint64_t weight = reader->GetArchiveSize() * 1000 / std::max<uint32_t>(speed, 1);
  return uint32_t(std::min<uint64_t>(weight, UINT32_MAX));
}

void verify_archive_computer() {
  da_computer* computer = current_computer_object();
  archive_reader* reader = archive_reader_of(computer);
  if (!reader) {
    da_engine.last_error = kDaNoComputer;
    return;
  }
  if (da_engine.replay_mode) {
    auto* item = new da_item;
    item->code = kVerifyCode;
    item->weight = verify_weight(computer);
    da_items_append(item);
  }
  if (!da_engine.committing) return;
  call_hook_status(kVerifyCode);
  ProgressHook progress = get_hook_progress() ? call_hook_progress : nullptr;
  report_api_message(reader->VerifyArchive(&da_engine.cancel_flag, progress), 0, 0, kVerifyCode,
                     kDaExecutionFailed);
}
