#include "imaging/backup/backup_image_reader.h"

#include "files/file_object.h"
#include "fsproc/generic/memory_guard.h"
#include "imaging/backup/backup_image_reader_imp.h"
#include "imaging/backup/file_error_message.h"

resizer::ErrorText OpenBackupImageReader(std::unique_ptr<ri_file> input,
                                         std::unique_ptr<BackupImageReader>& reader) {
  return resizer::RunGuarded([&] {
    if (!input) throw resizer::Error(resizer::kReadError);
    if (const int32_t error = input->last_error) {
      input->last_error = fe_none;
      throw resizer::Error(resizer::FileErrorMessage(error, resizer::kReadError));
    }
    auto opened = std::make_unique<resizer::BackupImageReaderImp>(std::move(input));
    opened->Open();
    reader = std::move(opened);
  });
}
