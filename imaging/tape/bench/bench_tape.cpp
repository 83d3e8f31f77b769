// Tape archives on the drive emulation over a file: a 1 GiB stream written from memory through
// the tape writer onto a blank tape and read back through the tape reader, beside dd copying the
// same bytes from a file (in the page cache) to another file 16 KiB at a time, as a tape copy with
// dd does. Both sides read 1 GiB and write 1 GiB; dd has no drive to drive, so the figures show
// what the writer, the reader and the emulation's record keeping cost over plain file I/O.
// Neither side makes its output durable: the emulation does not sync its file, so dd does not
// either. The sides run in alternation (side_by_side.h), each timed whole; the files live in a
// work directory beside this program.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "core/system_root.h"
#include "imaging/bench/bench_support.h"
#include "core/bench/side_by_side.h"
#include "imaging/tape/tape_archive_reader.h"
#include "imaging/tape/tape_archive_writer.h"
#include "imaging/tape/tests/emulated_tape_device.h"

namespace {

constexpr uint64_t kStreamBytes = uint64_t(1) << 30;
constexpr uint32_t kPiece = 1 << 20;
constexpr unsigned kRounds = 3;

std::filesystem::path workDirectory;

// One MiB of random bytes, repeated: a stream that does not compress.
const std::vector<uint8_t>& Piece() {
  static const std::vector<uint8_t> piece = [] {
    std::vector<uint8_t> bytes(kPiece);
    std::mt19937 random(1);
    for (uint8_t& b : bytes) b = uint8_t(random());
    return bytes;
  }();
  return piece;
}

std::string WriteStream(const backupmedia::RecorderInfo& record) {
  auto writer = backupmedia::CreateTapeArchiveWriter(record, nullptr);
  for (uint64_t at = 0; writer && at < kStreamBytes && writer->last_error == fe_none;
       at += kPiece) {
    uint32_t done = 0;
    writer->write(Piece().data(), kPiece, done);
  }
  if (writer) writer->flush();
  return writer && writer->last_error == fe_none ? "" : "the writer failed";
}

std::string ReadStream(const backupmedia::RecorderInfo& record) {
  int32_t error = 0;
  auto reader = backupmedia::CreateTapeArchiveReader(record, nullptr, error);
  std::vector<uint8_t> buffer(kPiece);
  uint64_t read = 0;
  while (reader && read < kStreamBytes) {
    uint32_t done = 0;
    reader->read(buffer.data(), kPiece, done);
    if (done == 0) break;
    read += done;
  }
  return read == kStreamBytes && reader && reader->last_error == fe_none ? "" : "the reader failed";
}

bool WriteStreamFile(const std::filesystem::path& path) {
  FILE* file = std::fopen(path.c_str(), "wb");
  for (uint64_t at = 0; file && at < kStreamBytes; at += kPiece)
    std::fwrite(Piece().data(), 1, kPiece, file);
  return file && std::fclose(file) == 0;
}

void TapeBesideDd(benchmark::State& state) {
  bench::WorkDirectory work(workDirectory, "bench_tape");
  const std::filesystem::path stream = work.path() / "stream";
  const std::filesystem::path copy = work.path() / "copy";
  if (work.path().empty() || !WriteStreamFile(stream)) {
    state.SkipWithError("cannot write the stream");
    return;
  }
  std::filesystem::create_directories(work.path() / "dev/tapes/d0");
  Processor::SetSystemRoot(work.path().string());
  vtest::EmulatedTapeDevice device;
  backupmedia::TapeDevice* previous = backupmedia::ReplaceTapeDevice(&device);
  backupmedia::RecorderInfo record{};
  record.kind = backupmedia::kTapeDrive;
  std::string("/dev/tapes/d0/mtn").copy(record.device.data(), record.device.size() - 1);
  const std::string node = (work.path() / "dev/tapes/d0/mtn").string();
  const std::string dd =
      "dd bs=16k status=none if=" + bench::Quoted(stream) + " of=" + bench::Quoted(copy);
  const bench::SideBySide result =
      bench::RunSideBySide(kRounds,
                           {[&] {
                              tapeemu::CreateBlankTape(node);
                              return std::string();
                            },
                            [&] {
                              std::string failure = WriteStream(record);
                              return failure.empty() ? ReadStream(record) : failure;
                            }},
                           {[&] { return bench::ShellStep("rm -f " + bench::Quoted(copy), "rm"); },
                            [&] { return bench::ShellStep(dd, "dd"); }});
  backupmedia::ReplaceTapeDevice(previous);
  Processor::SetSystemRoot("/");
  bench::ReportSideBySide(state,
                          {"1 GiB stream written and read back", kStreamBytes / 1e6,
                           "tape writer and reader", "dd bs=16k file to file"},
                          result);
}
BENCHMARK(TapeBesideDd)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) { return bench::RunBenchmarks(argc, argv, workDirectory); }
