// fsproc: the partition interface over image files, so that shell tests can check the
// processors' work with the real file-system tools.
//
//   fsproc info IMAGE [--type T|--probe T] [--quick]
//   fsproc bitmap IMAGE [--type T|--probe T] [--dump] [--for-image]
//   fsproc format IMAGE --type T [--label L] [--block-sectors N] [--minimal]
//               [--fs-options B --fs-mask M] [--bytes-per-inode N]
//   fsproc copy SRC DST [--type T] [--src-start S] [--src-count N] [--dst-start S]
//               [--dst-count N] [--src-sector-size N] [--dst-sector-size N] [--block-sectors N]
//               [--minimal] [--keep-grid] [--fs-options B --fs-mask M] [--bytes-per-inode N]
//               [--label L]
//   fsproc merge FIRST SECOND TARGET --folder NAME [--type T] [--block-sectors N] [--first-start S]
//               [--first-count N] [--second-start S] [--second-count N] [--target-start S]
//               [--target-count N]
//   fsproc label IMAGE LABEL [--type T|--probe T]
//   fsproc backup IMAGE ARCHIVE [--type T|--probe T] [--sector-copy] [--workers N]
//               [--method M] [--chunk-size B] [--volume-size B]
//   fsproc restore ARCHIVE ITEM TARGET_IMAGE [--type T] [--block-sectors N]
//   fsproc verify ARCHIVE
//
// Commands on one image take --sector-size N (default 512; restore: the item's) and
// --start S --count N to place the partition inside it (default: the whole image). backup
// --volume-size splits the archive into volumes of at most B bytes named after ARCHIVE; restore
// and verify take such a set by any of its volumes or by ARCHIVE. Results are "key: value" lines
// on stdout; a failure prints its message on stderr and exits with 1.

#include <cstdio>
#include <exception>
#include <map>
#include <string>
#include <vector>

#include "fsproc/ext2/ext2_processor.h"
#include "fsproc/fat/fat_processor.h"
#include "fsproc/fsnone/no_fs_processor.h"
#include "fsproc/generic/error.h"
#include "fsproc/hpfs/hpfs_processor.h"
#include "fsproc/jfs/jfs_processor.h"
#include "fsproc/ntfs/ntfs_processor.h"
#include "fsproc/reiserfs/reiserfs_processor.h"
#include "fsproc/swap/linux_swap_processor.h"
#include "fsproc/xfs/xfs_processor.h"
#include "tools/fsproc/tool_commands.h"

namespace fsproc_tool {

namespace {

// Every processor the tool can use; each file-system's registrar joins here.
void RegisterProcessors() {
  resizer::RegisterNoFSProcessor();
  resizer::RegisterFATProcessors();
  resizer::RegisterNTFSProcessor();
  resizer::RegisterExt2fsProcessor();
  resizer::RegisterExt3fsProcessor();
  resizer::RegisterReiserFSProcessor();
  resizer::RegisterHPFSProcessor();
  resizer::RegisterLinuxSwapProcessor();
  resizer::RegisterJFSProcessor();
  resizer::RegisterXFSProcessor();
}

using Command = void (*)(const Arguments&);

const std::map<std::string, Command>& Commands() {
  static const std::map<std::string, Command> commands{
      {"info", RunInfo},   {"bitmap", RunBitmap}, {"format", RunFormat},   {"copy", RunCopy},
      {"label", RunLabel}, {"backup", RunBackup}, {"restore", RunRestore}, {"merge", RunMerge},
      {"verify", RunVerify},
  };
  return commands;
}

int Run(int argc, char** argv) {
  const std::string usage = "usage: fsproc info|bitmap|format|copy|merge|label|backup|restore|verify ...";
  if (argc < 2) throw ToolError(usage);
  const auto command = Commands().find(argv[1]);
  if (command == Commands().end()) throw ToolError(usage);
  RegisterProcessors();
  command->second(Arguments(std::vector<std::string>(argv + 2, argv + argc)));
  return 0;
}

}  // namespace

}  // namespace fsproc_tool

int main(int argc, char** argv) {
  try {
    return fsproc_tool::Run(argc, argv);
  } catch (const std::exception& error) {
    std::fflush(stdout);
    std::fprintf(stderr, "%s\n", error.what());
  } catch (const resizer::Error& error) {
    std::fflush(stdout);
    std::fprintf(stderr, "%s\n", resizer::ErrorDescription(error.Message()));
  }
  return 1;
}
