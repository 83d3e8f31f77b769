#include "imaging/backup/backup_image_builder.h"

#include "files/file_object.h"
#include "fsproc/generic/memory_guard.h"
#include "imaging/backup/backup_image_builder_imp.h"
#include "imaging/backup/file_error_message.h"

PasswordProtected::~PasswordProtected() = default;

resizer::ErrorText CreateBackupImageBuilder(std::unique_ptr<o_file> output,
                                            std::unique_ptr<BackupImageBuilder>& builder) {
  return resizer::RunGuarded([&] {
    if (!output) throw resizer::Error(resizer::kWriteError);
    if (const int32_t error = output->last_error) {
      output->last_error = fe_none;
      throw resizer::Error(resizer::FileErrorMessage(error, resizer::kWriteError));
    }
    auto created = std::make_unique<resizer::BackupImageBuilderImp>(std::move(output));
    created->ThrowPendingStreamError();
    builder = std::move(created);
  });
}
