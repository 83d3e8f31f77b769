#pragma once
// A local directory whose files together hold at most a given number of bytes: a write that
// would pass the quota comes up short, without an error, as on a full partition. Directories
// opened from it share its quota.

#include <cstdint>
#include <memory>
#include <string>

#include "files/posix_dir.h"

namespace vtest {

class QuotaDir : public posix_dir {
 public:
  QuotaDir(std::string path, uint64_t capacity);

  std::unique_ptr<i_dir> open_dir(const char16_t* name) override;
  std::unique_ptr<i_dir> open_path(const char16_t** path) override;
  std::unique_ptr<o_file> create_file(const char16_t* name, bool share, const creation* c) override;

  // What the directory's files may still take.
  uint64_t Room() const;

 private:
  QuotaDir(std::string path, std::shared_ptr<const uint64_t> capacity);
  std::unique_ptr<i_dir> Wrap(std::unique_ptr<i_dir> opened);

  std::shared_ptr<const uint64_t> capacity_;
};

}  // namespace vtest
