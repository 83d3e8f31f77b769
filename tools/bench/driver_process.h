#pragma once
// The drivers' side of a tree transfer run as a whole process, as the Debian tool's side is: the
// benchmark program started again with kDriverOption put|get IMAGE HOST mounts the image through
// the probe chain, puts the host folder's tree into its root (or gets the root's tree into the
// host folder), unmounts and exits. Both sides are then timed from outside alike (wall time, the
// children's CPU time) and made durable by the same shell step.

#include <cstdio>
#include <exception>
#include <stdexcept>
#include <filesystem>
#include <string>

#include "files/file_error.h"
#include "fsdrivers/volume_openers.h"
#include "tools/bench/bench_volume.h"
#include "tools/fsdrv/fsdrv_tree.h"

namespace bench {

inline constexpr char kDriverOption[] = "--driver-side";

// When argv asks for the driver side: runs it and gives the exit status; else -1.
inline int RunDriverSideIfAsked(int argc, char** argv) {
  if (argc != 5 || std::string(argv[1]) != kDriverOption) return -1;
  const std::string mode = argv[2];
  ImageVolume volume{std::filesystem::path(argv[3])};
  try {
    fsdrivers::RegisterProbes();
    auto root = fsdrivers::OpenProbedVolume(&volume, 0, volume.volume_sector_count());
    if (!root) throw std::runtime_error(std::string("no driver mounts ") + argv[3]);
    if (mode == "put") {
      fsdrv::PutTree(*root, argv[4], u"");
    } else {
      fsdrv::GetTree(*root, argv[4]);
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  } catch (file_error code) {
    std::fprintf(stderr, "file_error %d\n", int(code));
    return 1;
  }
  return 0;
}

// The shell command of the driver side: this program run again on image and host.
inline std::string DriverSideCommand(bool put, const std::filesystem::path& image,
                                     const std::filesystem::path& host) {
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
  return Quoted(self) + " " + kDriverOption + (put ? " put " : " get ") + Quoted(image) + " " +
         Quoted(host);
}

}  // namespace bench
