// The recovery loader's file copy: copyLoaderFiles writing the loader folder (a 32 MiB
// "kernel.dat" and five small files) from a host folder into a fresh FAT32 image through the FAT
// driver, beside the fsdrv tool's tree write (fsdrv::PutTree) of the same files laid out as the
// safehold holds them. Each iteration formats the image outside the timing, mounts it, copies,
// closes the volume and fsyncs the image. Compare the CPU medians of the two (goal: the loader's
// copy at least 0.9 times as fast as the tree write).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "core/message_catalogue.h"
#include "files/posix_dir.h"
#include "fsdrivers/volume_openers.h"
#include "imaging/bench/bench_support.h"
#include "tools/bench/bench_volume.h"
#include "tools/fsdrv/fsdrv_tree.h"
#include "wizards/loader/loader_files.h"

namespace {

namespace fs = std::filesystem;

fs::path workDirectory = ".";

constexpr uint64_t kImageBytes = uint64_t(96) << 20;
constexpr uint64_t kKernelBytes = uint64_t(32) << 20;

void WriteHostFile(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
}

// The medium's loader folder, and the same files as the safehold holds them for the tree write.
struct Sources {
  bench::WorkDirectory directory{workDirectory, "bench_loader_copy"};
  fs::path medium;
  fs::path tree;
  fs::path image;
  std::string failure;

  Sources() {
    failure = bench::SourceFailure(directory, "mkfs.fat");
    if (!failure.empty()) return;
    medium = fs::absolute(directory.path() / "medium");
    tree = fs::absolute(directory.path() / "tree");
    image = fs::absolute(directory.path() / "safehold.img");
    std::string kernel(kKernelBytes, '\0');
    std::mt19937_64 random(101);
    for (size_t i = 0; i + 8 <= kernel.size(); i += 8) {
      const uint64_t word = random();
      std::memcpy(&kernel[i], &word, 8);
    }
    for (const wizards::LoaderFile& file : wizards::kLoaderFiles) {
      const std::string source = fs::path(file.source).string();
      const std::string bytes = source == "kernel.dat" ? kernel : "loader file " + source + "\n";
      WriteHostFile(medium / source, bytes);
      const fs::path target = fs::path(file.target);
      WriteHostFile(file.folder ? tree / fs::path(file.folder) / target : tree / target, bytes);
    }
  }
};

const Sources* SourcesOrSkip(benchmark::State& state) {
  return bench::SourceOrSkip<Sources>(state);
}

bool FreshImage(const fs::path& image) {
  return bench::Run(bench::EmptyImageCommand(image, kImageBytes)) &&
         bench::Run(std::string(bench::kToolPath) + "mkfs.fat -F 32 -s 1 " + bench::Quoted(image) +
                    " >/dev/null");
}

// Formats outside the timing, then mounts, copies, closes and syncs inside it.
template <class Copy>
void TimeCopies(benchmark::State& state, Copy copy) {
  const Sources* sources = SourcesOrSkip(state);
  if (!sources) return;
  for (auto _ : state) {
    state.PauseTiming();
    if (!FreshImage(sources->image)) {
      state.SkipWithError("cannot make the FAT32 image");
      return;
    }
    state.ResumeTiming();
    bench::ImageVolume volume(sources->image);
    uint32_t sectors = volume.volume_sector_count();
    std::unique_ptr<rio_dir> root = fsdrivers::OpenFatVolume(&volume, 0, sectors);
    if (!root || !copy(*root, *sources)) {
      state.SkipWithError("the copy failed");
      return;
    }
    root.reset();
    volume.Flush();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kKernelBytes));
}

void CopyLoaderFiles(benchmark::State& state) {
  TimeCopies(state, [](rio_dir& root, const Sources& sources) {
    posix_dir medium(sources.medium.string());
    return wizards::copyLoaderFiles(root, medium);
  });
}
BENCHMARK(CopyLoaderFiles)->Unit(benchmark::kMillisecond);

void FsdrvTreeWrite(benchmark::State& state) {
  TimeCopies(state, [](rio_dir& root, const Sources& sources) {
    fsdrv::PutTree(root, sources.tree, u"");
    return true;
  });
}
BENCHMARK(FsdrvTreeWrite)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // The disk-name converter's code page comes with the catalogue.
  LoadMessageCatalogFile(VELMORA_MESSAGE_CATALOGUE);
  return bench::RunBenchmarks(argc, argv, workDirectory);
}
